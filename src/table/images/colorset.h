#pragma once
// The table's plain colours: the table, mat and scoresheet colours put on their boxes, the repaint after a
// colour change, the colour chooser with its sixteen custom colours kept for all players, and the number of
// colours the display shows.
#include <QColor>
#include <QList>

#include <functional>

// Back colours of the boxes from the preferences (no redraw).
void ShowColors();
// ShowColors and a repaint of the whole table.
void RedisplayColors();
// The colour chooser starting from colour (flags 1: start from it, 2: custom colours shown); returns the chosen
// colour, or the one given when cancelled. The custom colours are read before and written after a confirmed choice.
int GetNewColor(int colour, int flags);
// 2 to the bits per pixel of the display.
double GetSysColors();

// Tests answer the colour chooser: the responder gets the starting colour and the sixteen custom colours (it may
// change them) and returns whether the choice was confirmed; an empty function restores the real dialog.
using ColorDialogResponder = std::function<bool(QColor& colour, QList<QColor>& custom)>;
void SetColorDialogResponder(ColorDialogResponder responder);
