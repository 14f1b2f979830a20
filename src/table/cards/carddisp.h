#pragma once
// Card display: the identity of a card code (suit, value, points, names) and the display state of the hands.
#include <QString>

// Suits as card codes number them: 1 Clubs, 2 Diamonds, 3 Spades, 4 Hearts (0 none). The card-image strip
// orders its rows differently; map with the strip's own table, never with these numbers.
int SuitOf(int code);
// 1 ace .. 13 king, 14 joker.
int ValueOf(int code);
// Deadwood points: the value, at most 10.
int GetCardPoints(int code);
QString DescribeSuit(int code);
QString DescribeValue(int code);
// "Ace of Clubs" .. "King of Hearts"; "Joker" for identities above 52.
QString DescribeCard(int code);

// The display state of the table's cards.
struct CardDisplayState {
    int SplitSlot = -999;  // first slot of the split hand's gap; -999 not split
    int GapSlots = 0;      // empty slots that form the gap
    int DragSlot = 0;      // slot of the card pressed or carried; 0 none
    int CardWidth = 71, CardHeight = 96;
    int TableLeft = 0, TableTop = 0, TableWidth = 640, TableHeight = 400;
    int PlayerAreaLeft = 0, PlayerAreaTop = 0, OppAreaLeft = 0, OppAreaTop = 0;
    int DeckLeft = 0, DeckTop = 0;
    int PlayerLeft = 0, PlayerWidth = 0, PlayerSpacing = 0;
    int OppLeft = 0, OppWidth = 0, OppSpacing = 0;
    bool PlayerCleared = false;
    bool TableShown = true;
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
void ShowDeckBack(int rasterOp);
void ShowDeckNone();
// The card spacing of the player's row for that many cards (sets GapSlots too).
void SetHorizontalOffset(int cards);
