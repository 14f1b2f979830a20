#include "game/ai/helpasst.h"

#include "game/ai/oppnent.h"
#include "game/gamestate.h"
#include "platform/errors.h"

namespace {

// Rewrites every cell whose code lies in [lo, hi] through convert.
template <class F>
void Scan(int lo, int hi, F convert) {
    for (int s = 1; s <= 4; ++s)
        for (int v = 1; v <= 14; ++v) {
            int& cell = oppnent.CardGrid[s][v];
            if (cell >= lo && cell <= hi) cell = convert(cell);
        }
}

}  // namespace

void LoadCardMap(int selector) {
    Guard("Helpasst:LoadCardMap", [&] {
        const bool playerView = selector == 100;

        // The discard pile, with the tag digit of each card (who put it there).
        if (InitMeldabilityTest(200, 1) > 0)
            Scan(1, 9999, [](int position) { return MapDiscardPile + game.DiscardPile[position] % 10; });

        // Cards the other side took from the pile.
        if (InitMeldabilityTest(playerView ? 600 : 500, 803) > 0) Scan(1, 9999, [](int) { return MapOtherShown; });

        // The viewing side's own hand: its shown cards, then the rest. Either load may be the only one that
        // marked cards (a hand of nothing but taken cards), so the scan follows either.
        const int shown = InitMeldabilityTest(playerView ? 500 : 600, 803);
        const int unshown = InitMeldabilityTest(playerView ? 550 : 650, 803);
        if (shown > 0 || unshown > 0)
            Scan(1, 9999, [playerView](int slot) {
                const int code = playerView ? game.PlayerHand[slot] : game.OppHand[slot];
                return MapOwnHand + code % 10;
            });

        // The melds on the table: 100 x meld + position.
        if (InitMeldabilityTest(300, 803) > 0)
            Scan(1, 9999, [](int entry) {
                const int code = game.MeldTable[entry / 100].Cards[entry % 100];
                return code % 10 == 1 ? MapMeldOpponent : MapMeldPlayer;
            });
    }, selector);
}

HelpState help;

// not built yet: the help window; the topic is recorded
void ShowHelp(int topic) { help.shown.append(QString::number(topic)); }
void ShowHelp(const QString& page) { help.shown.append(page); }
