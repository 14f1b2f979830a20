#pragma once
// Grey-out and the windows of linked programs: while a switch waits for another of the maker's games to start, the
// main window turns grey, refuses input and shows the busy pointer; the linked program's window is found by its
// title among the desktop's windows.
#include <QString>
#include <QtGlobal>

#include "shell/monochromestate.h"

class PictureBox;

// The texts a switch target's window title holds, 1 to 8 (2 is this game); "" for any other number.
QString SwitchTitle(int target);
// Greys the main window out (true) or gives it its colours, controls and input back (false); a call for the state
// the window is already in does nothing.
void GoGray(bool mode);
// Greys one picture box on the screen, or gives it its colours; the box's own picture stays as it is.
void SetMono(PictureBox* box, bool mode);
// The window of the program SwitchTarget names, also left in LinkedWindow; 0 when none is found.
qint64 LinkedProgActive();
// The search's test of one window: a title that holds the search text and "Velmorand" ends the search with it.
// Returns whether the search goes on.
bool LinkedWindowsProc(qint64 window, const QString& title);
// Whether the linked program's window shows.
bool LinkedWindowVisible();
