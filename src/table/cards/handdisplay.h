#pragma once
// The two hands on the table: the geometry of the rows (spacing, slices, left edge, width, the suit stagger of
// the player's row), the drawing of every slot (face, back, selected, hint, bare table), and the arrangement of
// the player's hand (moves within the row, the split, the sort lock, the selection).
// The geometry lives in carddisp; drawing happens only while a main window exists, so the rules run without one.

class PictureBox;

// Drawing modes of PutImagePlayer / PutImageOpponent besides SRCCOPY (the face).
inline constexpr int HandClearOnly = 2;  // clear the slot's strip
inline constexpr int HandBack = 1;       // the back in use

// HandSlices, GapSlots, the meld split number and the meld row step for the card size and options in force.
void SetSlices();
// Spacing and slices for a row of n slots in a box of that width (hand boxes use HandSlices, others 4).
void SetHorizontalOffset(int boxWidth, bool handBox, int n, int& spacing, int& slices);
// The player's row for that many slots: PlayerSpacing and GapSlots.
void SetHorizontalOffset(int cards);
// The stagger of the suit groups at percent (0 flat .. 100 full).
void SetPlayerStagger(int percent);
void AdjustPlayerDisplay();
void AdjustOpponentDisplay();
// Takes empty slots at the end of a one- or two-slot hand off PlayerWidth.
void AdjustPlayerWidth();
void ShowPlayer(bool showBox);
// Any non-zero relayout (true, 800) lays the row out again first.
void ShowOpponent(int relayout);
void PutImagePlayer(int slot, int width, int mode);
void PutImageOpponent(int slot, int width, int mode);
// Redraws one slot (with the empty slots it covers), or the whole row when cards overlap whole.
void UpdatePlayer(int slot, bool clear, bool redraw);
void ClearPlayer(bool refresh);
void ClearOpponent();
void RefreshPlayer();
void RefreshOpponent();
// The hand boxes' widths (the window's boxes, or the table's extent without a window).
int PlayerAreaWidth();
int OpponentAreaWidth();
// A side's hand box (SeatPlayer or SeatOpponent): moved and sized, shown or hidden; the rules' mirror of its
// place in carddisp follows. The cut shows its card in the box moved beside the stock.
void PlaceHandArea(int seat, int left, int top, int width, int height);
void ShowHandArea(int seat, bool visible);
// Draws the card's face into the side's card-sized hand box, corners blended as the box's cards are.
void ShowCutCardInHandArea(int seat, int card);

// Moves the card of slot `from` after slot `to` (0 in front); to -1 splits it off behind a gap.
void ShiftPlayerCards(const int& from, const int& to);
// Ends the split when one side of the gap holds no card.
void CheckPlayerSplit();
// After the sort button toggled the sort lock.
void SetPlayerSort();
// Deselects every hand card (no redraw).
void ClearPlayerHilites();
// False when every held card is selected, or every one but the card just taken from the pile.
bool CheckSomeRemain();
