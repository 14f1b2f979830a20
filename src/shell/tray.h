#pragma once
// The tray icon while the program sleeps: its state and its notifications; sleeping instead of ending.
#include <QList>

#include "shell/traystate.h"

// A notification of the tray icon: 514 and 515 (left release, left double-click) restore the window, 517
// (right release) shows the tray menu; anything else does nothing.
void CheckTrayIcon(int message);

// Whether Exit puts the program to sleep: true only with ExitMode 1 or 2 or after a silent start, and then only
// when the user agreed.
bool SleepExit();
// Hides the window into the tray (ExitMode 1) or the background.
void ExittoTaskbar();
