#pragma once
// The state of the module of moves.h, apart from its procedures.
#include <QString>

#include "platform/checked.h"

// One record of the turn action list: 20 numbers, [0] the action code, [1] the card count, [2] the suit,
// [4]..[7] card codes, [18] the target card of a lay-off, [19] the points.
using ActionRecord = Checked<int, 0, 19>;

// Action codes of the turn action list.
enum ActionCode : int {
    actOfferUpcard = 0,
    actTakeStock = 1,
    actTakeDiscard = 2,
    actNewSet = 3,
    actNewLowRun = 4,
    actNewRun = 5,
    actLayOff = 6,
    actDiscard = 7,
    actTapTable = 8,
    actWentOut = 9,
};

struct MovesState {
    // Selection of hand cards.
    // (the flags PlayerHiliteFlags and their count HiliteCount are part of the game state)
    bool HiliteByClick = false;              // a range is applied as one batch
    int RangeDirection = 0;                  // 1 rightward, -1 leftward, 0 none
    int AutoHiliteSuppressed = 0;            // far end of the last range of this press
    int LastActionSlot = 0;                  // slot of the player's last card action
    int DrawnCard = 0;                       // the card the player drew from the stock this turn, 0 none

    // Table input: the last hit test and the pointer record of the requests.
    int SelSlot = 0;
    int PointerX = 0;
    int PointerY = 0;
    int PointerButton = 0;
    int LastActionKind = 0;  // non-zero while a hand-card action of the release handler runs
    int LastRefusal = 0;     // the numbered refusal these requests showed last (0 none since cleared)

    // Test meld and meld scratch.
    Checked<int, 0, 14> TestMeld;
    int TestMeldCount = 0;
    int NewMeldKind = 0;
    int NewMeldHigh = 0;
    int NewMeldLow = 0;
    int NewMeldSuit = 0;
    int LayoffTargetCard = 0;
    bool MeldCandidate = false;  // the test meld is to form a new meld

    // The transfer to the table.
    int MeldIndex = 0;     // meld being built or extended
    int NewMeldCount = 0;  // cards added by the current transfer, counted in by SortMeld
    bool AutoMeldDone = false;

    // The turn action list.
    Checked<ActionRecord, 0, 25> TurnActions;
    int TurnActionCount = 0;
    int PendingCardCount = 0;  // cards written into the pending record TurnActionCount + 1
};

extern MovesState moves;
