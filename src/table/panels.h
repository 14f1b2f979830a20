#pragma once
// The panels beside the mat as the table paints them: the scoresheet, the caption and the banners, the rules and
// score panels. The sheet is composed by the rules (scoring/scoresheet); the caption, the banners and the rules
// panel (table/rulespanel) are composed from the state alone.
#include <QList>
#include <QString>

#include "platform/canvas.h"

inline constexpr int kDarkRed = 128;           // the banners' names
inline constexpr int kBrightBlue = 255 * 65536;  // the banners' games
inline const QString kWindowTitle = QStringLiteral("Rev Orari by Velmorand Games");

// The measure of the sheet's canvases: the box measure, with the layout's answer whether the sheet's font may be
// reduced.
const TextMeasure& ScoresheetMeasure();
// The window caption for the options, the tournament and the games won.
QString CaptionText();
// Composes banner 0 (the player's) or 1 (the opponent's) on a canvas in the banner's font: the name in the
// main font and the games won in the status bar's font.
void ComposeBanner(Canvas& banner, int index, const QString& mainFont, const QString& statusFont,
                   double statusSize);

// Recomputes the sheet's columns and redraws it; 800 the whole sheet. Without a window only what the sheet
// publishes is worked out (columns, scores, measures): its items wait for ScoresheetItems.
void RedrawScoresheet(int selector);
// Widens the scoresheet (taking the width from the mat) for three-column scoring, narrows it back otherwise;
// 800 redraws both hands afterwards, 803 leaves them to the caller.
void CheckScoresheetWidth(int selector);
// Sets the caption, shows or hides and draws the banners, and redraws the scoresheet.
void CheckScoremasts();
// The rules panel (or the score panel) beside the mat.
void ShowRules();
void ShowScorePanel();
