#pragma once
// The scoresheet beside the table and the hand counters, as the deal uses them.

// Recomputes the sheet's columns and redraws it; 800 the whole sheet.
void RedrawScoresheet(int selector);
// Clears the scoresheet for a new game.
void ClearScoresheet();
// The points of the player's hand: each card's value, at most 10; emptied slots skipped.
int PointsinPlayerHand();
// The same over the opponent's hand.
int PointsInOpponentHand();
// Redraws the two hand counters of the status bar; changes no data.
void ResetGameTotals();
// Redraw the status bar's hand-points and card-count fields.
void ShowPointsInHand();
void ShowPlayerHandCounts();
