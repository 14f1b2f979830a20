#pragma once
// The panels beside the mat as the table paints them: the scoresheet, the caption and the banners, the rules and
// score panels. What they show is composed by the rules (scoring/scoresheet, rulespanel).
#include <QList>

#include "platform/canvas.h"

// Recomputes the sheet's columns and redraws it; 800 the whole sheet. Without a window only what the sheet
// publishes is worked out (columns, scores, measures): its items wait for ScoresheetItems.
void RedrawScoresheet(int selector);
// The items of the sheet composed last; a sheet redrawn without a window is drawn here from the inputs it was
// composed from, changing nothing else (while those inputs last: after they change the list stays empty).
const QList<CanvasItem>& ScoresheetItems();
// Widens the scoresheet (taking the width from the mat) for three-column scoring, narrows it back otherwise;
// 800 redraws both hands afterwards, 803 leaves them to the caller.
void CheckScoresheetWidth(int selector);
// Sets the caption, shows or hides and draws the banners, and redraws the scoresheet.
void CheckScoremasts();
// The rules panel (or the score panel) beside the mat.
void ShowRules();
void ShowScorePanel();
