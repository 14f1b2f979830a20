#pragma once
// The meld mat: every meld on the table as one column of cards, highest on top. The mat grows by a column per
// meld, squeezes its columns when it would grow wider than the table, and cuts a column that reaches the mat's
// bottom into two meld records (joined and cut again for the mat's height before every full redraw).
#include <QString>

// The mat's size (the window's MeldArea, or the mirrors in carddisp without a window).
int MeldAreaWidth();
int MeldAreaHeight();
void SetMeldAreaWidth(double width);
// The whole mat painted over with the mat colour; hiding the mat; its drawing copied to the screen.
void PaintMeldMat();
void HideMeldMat();
void RefreshMeldMat();

// Draws column m after its meld was laid or extended (all columns after a split or a squeeze).
void ShowMeld(int m);
// Card j of meld i; with clearBelow the mat's background below it is restored.
void PutImageMeld(int i, int j, bool clearBelow);
// Splits meld m in two records when its column reaches the mat's bottom; True when it split.
bool CheckMeldHeight(int m);
// Joins run records that continue each other, cuts tall ones again; returns MeldCount.
int ConsolidateMelds();
void CheckMeldOverlaps();
void CheckMeldWidth();
void ResetMeldOverlap();
// 800: clear, join, cut and show every column; 803: draw every card as stored.
void ShowAllMelds(int mode);
// After cards were added to meld m.
void UpdateMeldDisplay(int m);
// The first meld holding a card of that identity, 0 when none.
int MeldContaining(int card);
// Empties the meld table.
void ResetMeldArray();
// The tip over the mat at (x, y) of the mat.
void ShowMeldDesc(const QString& text, double x, double y);
