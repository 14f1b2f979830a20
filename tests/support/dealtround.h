#pragma once
// A plain dealt round on `game`: cards 1..52 in deck order, ten to each side in turn, the 21st on the pile, the
// player to take a card in turn 1. Other state is left as it is.
#include <vector>

#include "game/gamestate.h"
#include "prefs/prefs.h"

namespace fx {
// The default preferences, with rounds that deal and start at once, without animation or reminders.
inline void UnattendedPrefs() {
    prefs = DefaultPrefs();
    prefs.AutoStart = true;
    prefs.NoAnimation = true;
    prefs.QuickDeal = true;
    prefs.NoStartReminder = true;
}

// The pack in the given order of card identities (52 of them), dealt as above.
inline void DealPack(const std::vector<int>& ids) {
    game.StockSize = 52;
    for (int p = 1; p <= 52; ++p) game.Deck[p] = ids[p - 1] * 10;
    for (int i = 1; i <= 10; ++i) {
        game.PlayerHand[i] = game.Deck[2 * i - 1];
        game.OppHand[i] = game.Deck[2 * i];
    }
    game.PlayerSlots = game.PlayerHeld = game.OppSlots = game.OppHeld = 10;
    game.DiscardPile[1] = game.Deck[21];
    game.DiscardTop = 1;
    game.StockPtr = 22;
    game.RoundIdle = false;
}

inline void DealPlainRound() {
    std::vector<int> ids(52);
    for (int i = 0; i < 52; ++i) ids[i] = i + 1;
    DealPack(ids);
    game.PlayStatus = 2;
    game.TurnNo = 1;
}
}  // namespace fx
