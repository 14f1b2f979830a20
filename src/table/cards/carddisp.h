#pragma once
// Card display: the display state of the hands, with the identity of a card code (suit, value, points, names).
#include <QString>

#include "game/cardcodes.h"
#include "platform/checked.h"

// The display state of the table's cards.
struct CardDisplayState {
    int SplitSlot = -999;  // first slot of the split hand's gap; -999 not split
    int GapSlots = 0;      // empty slots that form the gap
    int DragSlot = 0;      // slot of the card pressed or carried; 0 none
    int TableLeft = 0, TableTop = 0, TableWidth = 640, TableHeight = 400;
    int PlayerAreaLeft = 0, PlayerAreaTop = 0, OppAreaLeft = 0, OppAreaTop = 0;
    bool PlayerAreaShown = false, OppAreaShown = false;
    int PlayerAreaCard = 0, OppAreaCard = 0;  // the card a hand area shows alone (a cut card), 0 none
    int DeckLeft = 0, DeckTop = 0;
    int PlayerLeft = 0, PlayerWidth = 0, PlayerSpacing = 0;
    int OppLeft = 0, OppWidth = 0, OppSpacing = 0;
    bool PlayerCleared = false;
    bool TableShown = true;
    // The meld mat, the pile and the hand's stagger as the player's moves use them.
    bool ShowingTableCards = false;  // all 52 cards are laid out on the table
    Checked<int, 0, 4> SuitStagger;  // top edge of each suit's cards while the hand is staggered
    double MeldSpacing = 80.0;       // x step between meld columns
    int MeldRowStep = 18;            // y step between the cards of a column
    int MeldSplitAt = 6;             // card count from which a meld column is drawn as slices
    int DiscardSpread = 14;          // x step between pile cards
    int MeldAreaLeft = 0, MeldAreaTop = 0, MeldAreaHeight = 400;
    int DiscardAreaLeft = 0, DiscardAreaTop = 0;
    Checked<bool, 0, 70> DiscardHilite;  // highlighted discard-pile positions
    // The strip cell SetImageCoords found last.
    int ImageSrcX = 0, ImageSrcY = 0;
    // Rounded corners allowed on the meld mat (cleared while meld cards are drawn as overlapping slices).
    bool TrueCornersActive = true;
};
extern CardDisplayState carddisp;

// The table initialisation of every deal: waits for the Start button between rounds, then resets the stock
// pointer, the mats, the meld records and the selection.
void InitializeGame();
// Zeroes every meld record and MeldCount.
void ResetMeldArray();
// Turns Deck(StockPtr) onto the discard pile: 700 the up-card of the deal.
void DeckToDiscard(int selector);
void ShowPlayer(bool redraw);
void ShowOpponent(bool relayout);
// The top stock card into a new last slot of the opponent's hand.
void DeckToOpponent();
// The discard pile's display: shortened to n - 1 cards; one card drawn (highlighted per DiscardHilite); the new top.
void RemoveDiscards(int n);
void PutImageDiscard(int card, int position);
void AddToDiscardDisplay();
void RefreshDiscardArea();
// Redraws a meld on the mat.
void UpdateMeldDisplay(int meld);
// The first table meld holding a card of that identity, 0 when none.
int MeldContaining(int card);
void ShowDeckBack(int rasterOp);
void ShowDeckNone();
// The card spacing of the player's row for that many cards (sets GapSlots too).
void SetHorizontalOffset(int cards);

// The hand, the pile and the melds as the player's moves redraw them.
void UpdatePlayer(int slot, bool a, bool b);
void RefreshPlayer();
void AdjustPlayerDisplay();
void AdjustPlayerWidth();
void CheckPlayerSplit();
void RemoveDiscards(int n);
void AddToDiscardDisplay();
void UpdateMeldDisplay(int meld);
void ShowCardsOnTable(bool show, int selector);
void SelectedCardOnTable(double x, double y);
// Deselects every hand card.
void ClearPlayerHilites();
// False when every held card is selected, or every one but the card just taken from the pile.
bool CheckSomeRemain();
// Repaint the discard mat and the hand areas with their background.
void ClearDiscard(bool refresh);
void ClearPlayer(bool refresh);
void ClearOpponent();
// The pile's top card, the opponent's row geometry, the meld columns' spacing and all melds (800 redraw).
void ShowDiscard();
void AdjustOpponentDisplay();
void CheckMeldOverlaps();
void ShowAllMelds(int selector);
