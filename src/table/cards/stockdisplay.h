#pragma once
// The stock and the discard pile on the mat: the stock's looks (back, selected back, face, empty, none) and its
// count, the pile's top card, and the two movements that start at the stock: the turn onto the pile and the
// opponent's draw.

// Caller codes of DeckToDiscard.
inline constexpr int UpcardTurn = 700;   // the up-card of the deal
inline constexpr int PlayerDropTurn = 100;  // the player dropped the stock card on the pile: the turn ends

void ShowDeck();
// The back in use (SRCCOPY or NOTSRCCOPY), or the empty-stock card once the stock is used up; 999 draws plain
// and never shows a hidden mat.
void ShowDeckBack(int rasterOp);
// The next stock card face up.
void ShowDeckFace();
// Puts the stock box at (x, y) at once; the rules' mirror of its place follows.
void PlaceDeckBox(int x, int y);
// The no-stock look; hides the stock box.
void ShowDeckNone();
// The cards left in the stock.
int StockCount();
// One pile card into the pile box (the position picks its highlight flag); no refresh.
void PutImageDiscard(int card, int position);
// The pile's top card; no refresh.
void ShowDiscard();
// Shows a card just added to the pile.
void AddToDiscardDisplay();
// The pile after the cards from position on were taken (DiscardTop already lowered).
void RemoveDiscards(int position);
void RefreshDiscardArea();
// The pile box as wide as the pile's top card, that card drawn on a cleared box (the bare mat when the pile is
// empty), shown and refreshed.
void RedrawDiscardPile();
// Turns the stock card onto the pile: UpcardTurn or PlayerDropTurn (which then runs the opponent's turn).
void DeckToDiscard(int caller);
// The opponent draws the stock card.
void DeckToOpponent();
