#pragma once
// The state of the module of carddisp.h, apart from its procedures.
#include <QString>

#include "platform/checked.h"

// The display state of the table's cards.
struct CardDisplayState {
    int SplitSlot = -999;  // first slot of the split hand's gap; -999 not split
    int GapSlots = 4;      // player slots that span a card width; the empty slots of a split gap
    int DragSlot = 0;      // slot of the card pressed or carried; 0 none
    // Mirrors of the boxes' places (the rules read them without a window).
    int TableLeft = 0, TableTop = 0, TableWidth = 640, TableHeight = 400;
    int PlayerAreaLeft = 0, PlayerAreaTop = 0, OppAreaLeft = 0, OppAreaTop = 0;
    bool PlayerAreaShown = false, OppAreaShown = false;
    int PlayerAreaCard = 0, OppAreaCard = 0;  // the card a hand area shows alone (a cut card), 0 none
    int DeckLeft = 0, DeckTop = 0;
    // The rows of the two hands.
    int HandSlices = 4;  // spacings in one card size: 4, or 2 with DoubleSpread
    int PlayerLeft = 0, PlayerWidth = 0, PlayerSpacing = 0;
    int OppLeft = 0, OppWidth = 0, OppSpacing = 0;
    int OppGapSlots = 4;  // opponent slots that span a card width
    bool PlayerCleared = false;
    bool TableShown = true;
    bool ShowingTableCards = false;  // all 52 cards are laid out on the table
    // Before the all-cards view opened.
    bool SavedDiscardVisible = false, SavedTableEnabled = false, SavedMeldVisible = false;
    Checked<int, 0, 4> SuitStagger;  // y offset of each suit's cards while the hand is staggered (by SuitOf)
    // The meld mat.
    double MeldSpacing = 80.0;  // x step between meld columns: a whole number, at most CardWidth
    int MeldRowStep = 18;       // y step between the cards of a column
    int MeldSplitAt = 6;        // divisor of the card height in the row step
    bool MeldOverlap = false;   // columns squeezed closer than a card width
    int NextColumnBottom = 0;   // y below the last card of the column right of the one being drawn
    int DiscardSpread = 0;      // x step between pile cards: 0, the pile is drawn as one stack
    int MeldAreaLeft = 0, MeldAreaTop = 0, MeldAreaHeight = 400, MeldAreaWidth = 0;
    int DiscardAreaLeft = 0, DiscardAreaTop = 0;
    Checked<bool, 0, 70> DiscardHilite;  // highlighted discard-pile positions
    // The strip cell SetImageCoords found last.
    int ImageSrcX = 0, ImageSrcY = 0;
    // Rounded corners allowed on the meld mat (cleared while meld cards are drawn as overlapping slices).
    bool TrueCornersActive = true;
};
extern CardDisplayState carddisp;
