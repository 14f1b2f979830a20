#pragma once
// The scoresheet beside the table and the hand counters, as the deal uses them.

// Recomputes the sheet's columns and redraws it; 800 the whole sheet.
void RedrawScoresheet(int selector);
// The points of the player's hand: each card's value, at most 10; emptied slots skipped.
int PointsinPlayerHand();
// The same over the opponent's hand.
int PointsInOpponentHand();
// Redraws the two hand counters of the status bar; changes no data.
void ResetGameTotals();
// Redraw the status bar's hand-points and card-count fields.
void ShowPointsInHand();
void ShowPlayerHandCounts();
// The window's caption and the two name banners with the names and games won.
void CheckScoremasts();
// Widens the scoresheet (taking the width from the mat) for three-column scoring, narrows it back otherwise.
void CheckScoresheetWidth(int selector);
