/*
 * Moves the mouse pointer to places on the table and switches its busy shape. CheckMousePosition
 * picks a target from the state of play, and the AutoMouseTo methods turn a box's rectangle into a
 * point for MovePointer. The table targets share message.LastAutoMouseTarget, which keeps the
 * pointer from being sent to the same place twice running. The start button has its own, looser
 * test.
 */
#include "table/pointer.h"

#include "game/ai/autoplaystate.h"
#include "platform/errors.h"
#include "game/gamestate.h"
#include "game/moves/movesstate.h"
#include "game/scoring/playersstate.h"
#include "game/seats.h"
#include "online/linkstate.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/messagestate.h"
#include "shell/pointers.h"
#include "table/cards/carddispstate.h"
#include "table/layoutstate.h"
#include "table/statusbarstate.h"
#include "table/tableboxes.h"
#include "game/cardcodes.h"

#include <cmath>

// Only the pointer's shape: the callers set and clear MouseInhibited themselves.
void MouseInhibit(bool on) {
    Guard(
        "Mouseact:MouseInhibit",
        [&] {
            if (autoPlay.AutoPlayActive) return;
            if (on) {
                SetMousePointer(ptBusy);
            } else {
                // The flag is raised just for this one call and is false afterwards, whatever it
                // held before.
                pointers.PointerBusy = true;
                SetMousePointer(ptNormal);
                pointers.PointerBusy = false;
            }
        },
        on);
}

namespace {
// The table targets: AutoMouse on, no automatic play, no game question open, and not the target of the last move.
bool TableTargetAllowed(int code) {
    return prefs.AutoMouse && !autoPlay.AutoPlayActive && !shell.DialogOpen && message.LastAutoMouseTarget != code;
}

void MovePointer(double x, double y, int code) {
    // The target is remembered only when the move succeeded, so a failed move can be tried again.
    if (PointerToWindow(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))))
        message.LastAutoMouseTarget = code;
}
}  // namespace

void AutoMouseToDeck() {
    Guard("Mouseact:AutoMouseToDeck", [] {
        if (!TableTargetAllowed(1)) return;
        const BoxRect deck = TableBoxRect(boxDeck);
        MovePointer(deck.left + deck.width / 2.0, deck.top + deck.height / 2.0, 1);
    });
}

void AutoMouseToDiscard(int position) {
    Guard(
        "Mouseact:AutoMouseToDiscard",
        [] {
            if (!TableTargetAllowed(6)) return;
            const BoxRect pile = TableBoxRect(boxDiscard);
            MovePointer(pile.left + layout.CardWidth / 2.0, pile.top + pile.height / 2.0, 6);
        },
        position);
}

void AutoMouseToPlayer() {
    Guard("Mouseact:AutoMouseToPlayer", [] {
        if (!TableTargetAllowed(2)) return;
        const BoxRect hand = TableBoxRect(boxPlayer);
        const int slot = moves.LastActionSlot;
        // Slots count from 1 and the point is the middle of the slot's visible strip: with
        // PlayerLeft 10, spacing 20 and slot 3 it lies 10 + 40 + 10 = 60 right of the hand box.
        const double x = hand.left + carddisp.PlayerLeft + (slot - 1) * carddisp.PlayerSpacing +
                         carddisp.PlayerSpacing / 2.0;
        double y = hand.top + hand.height / 2.0;
        // The slot is tested before it is used as an index, and an empty slot has no suit to look
        // up a stagger for.
        if (prefs.StaggerActive && slot > 0 && game.PlayerHand[slot] != EmptySlot)
            y += carddisp.SuitStagger[SuitOf(game.PlayerHand[slot])] - 20;
        MovePointer(x, y, 2);
    });
}

void AutoMouseToTable() {
    Guard("Mouseact:AutoMouseToTable", [] {
        if (!TableTargetAllowed(3)) return;
        const BoxRect meld = TableBoxRect(boxMeld);
        const BoxRect table = TableBoxRect(boxTable);
        // Halfway along the mat's width left over by the melds: meld box at 100 and 200 wide,
        // table 500 wide, gives 300 + 150 = 450.
        MovePointer(meld.left + meld.width + (table.width - meld.width) / 2.0, meld.top + meld.height / 2.0, 3);
    });
}

void AutoMouseToStart() {
    Guard("Mouseact:AutoMouseToStart", [] {
        // AutoMouse, an open question and the last target are not asked about here. The move still
        // records code 4, which frees the table targets for their next use.
        if (autoPlay.AutoPlayActive || players.PointToStartPending) return;
        const BoxRect bar = TableBoxRect(boxStatusBar);
        MovePointer(bar.left + statusbar.ButtonsLeft + (5 * statusbar.ButtonSize + 8) / 2.0,
                    bar.top + statusbar.ButtonSize / 2.0, 4);
    });
}

void CheckMousePosition() {
    Guard("Mouseact:CheckMousePosition", [] {
        if (onlineLink.Receiving || onlineLink.Transmitting) return;
        if (game.StartButtonArmed) {
            AutoMouseToStart();
            return;
        }
        if (!prefs.AutoDialog) return;
        if (game.PlayStatus == psMustTake || game.PlayStatus == psDealing || game.TurnOwner == SeatOpponent) {
            if (game.OppTurnDone)
                AutoMouseToDiscard(1);
            else
                AutoMouseToDeck();
        } else if (game.PlayStatus == psHoldsExtra) {
            AutoMouseToPlayer();
        }
    });
}

void AfterDragRefresh() {
    Guard("Mouseact:AfterDragRefresh", [] { RefreshTableBoxes(); });
}
