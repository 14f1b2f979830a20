#pragma once
// What tests/support/gamepeer adds to its copy of the game: its options, a first deal arranged for a kind of
// turn, and a player that plays its side as a person does (no AutoPilot), through the table's own procedures.
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "game/moves/mouseact.h"
#include "game/moves/moves.h"
#include "game/moves/movesstate.h"
#include "game/moves/tableinputstate.h"
#include "game/onlinegamestate.h"
#include "game/seats.h"
#include "online/linkstate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "table/cards/carddispstate.h"
#include "ui/menus.h"

namespace gamepeer {
inline void Print(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toLatin1().constData(), stdout);
    std::fflush(stdout);
}

// The options after ROUNDS: "seed S" runs the online session on a seed clock fixed at S (the deals and every
// decision follow from it), "games G" ends the session once G games have ended, "rounds R" plays R rounds
// instead of ROUNDS, "hand" plays this side by hand instead of with the AutoPilot, "deal KIND" arranges the
// first online deal for a kind of turn (both copies must be given the same).
struct Options {
    double seed = 0;
    int games = 0;
    int rounds = 0;
    bool hand = false;
    QString deal;
    int rules = -1;  // the agreed rule word; -1: the default rules
    bool animate = false;  // cards fly as in the window: the AutoPilot lays a new meld card by card
    int points = 0;        // the points of a game (a setting the link does not agree: both sides give the same)
    bool leave = false;    // past its games it leaves the link at once, without waiting for the peer
};
inline Options ReadOptions(int argc, char** argv, int first) {
    Options o;
    for (int i = first; i < argc; ++i) {
        const QByteArray a(argv[i]);
        const bool valued = i + 1 < argc;
        if (a == "hand") o.hand = true;
        else if (a == "animate") o.animate = true;
        else if (a == "seed" && valued) o.seed = QByteArray(argv[++i]).toDouble();
        else if (a == "games" && valued) o.games = QByteArray(argv[++i]).toInt();
        else if (a == "rounds" && valued) o.rounds = QByteArray(argv[++i]).toInt();
        else if (a == "deal" && valued) o.deal = QString::fromLatin1(argv[++i]);
        else if (a == "rules" && valued) o.rules = QByteArray(argv[++i]).toInt();
        else if (a == "points" && valued) o.points = QByteArray(argv[++i]).toInt();
        else if (a == "leave") o.leave = true;
    }
    return o;
}

// Card identities: clubs 1..13, diamonds 14..26, spades 27..39, hearts 40..52, ace to king.
inline int C(int v) { return v; }
inline int D(int v) { return 13 + v; }
inline int S(int v) { return 26 + v; }
inline int H(int v) { return 39 + v; }

// The first deal arranged for a kind of turn: the cards named are put in their places of the shuffled deck
// (the host is dealt places 1, 3 .. 19, the guest 2, 4 .. 20, the up-card is 21, the stock begins at 22), the
// rest stay shuffled. The guest starts the first round.
//   gin: the guest holds three melds of all ten cards and goes gin; the up-card makes a run of the host's,
//     which takes it when the guest offers it.
//   knock: the guest holds nine cards in melds and an ace and knocks; the host, for which the up-card is of no
//     use, declines it and lays off four cards onto the guest's melds.
//   long: the guest holds no two cards that meld together, and the up-card is of no use to it: it offers the
//     up-card and has a long way to its knock.
template <class Deck>
inline bool ArrangeDeal(const QString& kind, Deck& deck, int size) {
    std::vector<int> host, guest, upcard;
    if (kind == QLatin1String("gin")) {
        guest = {C(1), C(2), C(3), C(4), D(5), D(6), D(7), S(8), S(9), S(10)};
        host = {H(11), H(12), C(9), C(6), D(2), D(13), S(3), S(12), H(5), C(13)};
        upcard = {H(13)};
    } else if (kind == QLatin1String("knock")) {
        guest = {C(5), C(6), C(7), D(9), D(10), D(11), S(8), S(9), S(10), H(1)};
        host = {C(4), C(8), D(8), D(12), D(2), S(2), H(3), H(6), H(10), S(6)};
        upcard = {H(13), C(13)};
    } else if (kind == QLatin1String("long")) {
        guest = {C(1), C(5), C(9), D(3), D(7), D(11), S(2), S(6), S(10), H(4)};
        upcard = {H(13)};
    } else {
        return false;
    }
    std::vector<std::pair<int, int>> places;  // place, identity
    for (size_t i = 0; i < host.size(); ++i) places.emplace_back(2 * static_cast<int>(i) + 1, host[i]);
    for (size_t i = 0; i < guest.size(); ++i) places.emplace_back(2 * static_cast<int>(i) + 2, guest[i]);
    for (size_t i = 0; i < upcard.size(); ++i) places.emplace_back(21 + static_cast<int>(i), upcard[i]);
    for (const auto& [place, id] : places) {
        for (int q = 1; q <= size; ++q) {
            if (deck[q] / 10 != id) continue;
            std::swap(deck[place], deck[q]);
            break;
        }
    }
    return true;
}

// The slot of the highest card that may be discarded (not the card just taken from the pile).
inline int HighestDiscard() {
    int best = 0, bestPoints = -1;
    for (int s = 1; s <= game.PlayerSlots; ++s) {
        const int c = game.PlayerHand[s];
        if (c == EmptySlot || c <= 0) continue;
        if (game.TakenDiscard != 0 && c / 10 == game.TakenDiscard / 10) continue;
        if (GetCardPoints(c) > bestPoints) {
            best = s;
            bestPoints = GetCardPoints(c);
        }
    }
    return best;
}

// Plays this side until `stop` says so or the online game ends, as a person at the table: every take a press
// and release on the stock (which at the first turn offers the up-card to the peer); the up-card the peer
// declines accepted, then taken every other time and else given back with the lead ("REVERT game round"
// printed); once a round a take from the pile undone again ("UNDO game round"); the highest card discarded; no
// knock; the table tapped after the peer's knock.
inline void PlayByHand(const std::function<bool()>& stop) {
    MessageResponder boxes = SetMessageResponder({});
    SetMessageResponder([boxes](const MessageRequest& r) {
        return r.title == QLatin1String("Opponent Doesn't Want Discard") ? 1 : boxes(r);
    });
    int undoneInDeal = -1, acceptedUpcards = 0;
    while (onlineLink.OnlineGame && !stop()) {
        const bool ours = onlineGame.ParkedGame && onlineLink.LinkLevel > 0 && !game.StartButtonArmed &&
                          !game.RoundIdle && !tableInput.MouseInhibited && game.TurnOwner == SeatPlayer;
        if (!ours || (game.PlayStatus != psMustTake && game.PlayStatus != psHoldsExtra)) {
            SleepInEvents(5);
            continue;
        }
        if (game.PlayStatus == psHoldsExtra && game.Knocker == SeatOpponent) {
            TableMouseUp(1, carddisp.TableWidth, carddisp.TableHeight);
        } else if (game.PlayStatus == psHoldsExtra) {
            moves.SelSlot = HighestDiscard();
            PlayerDiscard();
        } else if (game.TurnNo > 2 && game.DiscardTop > 0 && undoneInDeal != game.DealsMade && !game.OppTurnDone) {
            undoneInDeal = game.DealsMade;
            game.TakenPileIndex = game.DiscardTop;
            MouseOnDiscard(1, 1, 1);
            if (game.PlayStatus == psHoldsExtra) {
                ClickmenuPlayerUndo(0);
                if (game.PlayStatus == psMustTake) Print(QStringLiteral("UNDO %1 %2").arg(game.GameNo).arg(game.RoundNo));
            }
        } else if (game.OppTurnDone && ++acceptedUpcards % 2 == 0) {
            game.TakenPileIndex = game.DiscardTop;
            MouseOnDiscard(1, 1, 1);
        } else {
            const bool revert = game.OppTurnDone;
            const int gameNo = game.GameNo, roundNo = game.RoundNo;
            DeckMouseDown(1, 0, 1, 1);
            DeckMouseUp(1, 0, 1, 1);
            if (revert && !game.OppTurnDone) Print(QStringLiteral("REVERT %1 %2").arg(gameNo).arg(roundNo));
        }
    }
    SetMessageResponder(boxes);
}
}  // namespace gamepeer
