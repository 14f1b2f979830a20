#pragma once
// The tray icon while the program sleeps: its state and its notifications.
#include <QList>

struct TrayState {
    bool InTray = false;      // the program sleeps in the tray or hidden
    QList<int> notices;       // notifications handed to CheckTrayIcon, in order
};
extern TrayState tray;

// A notification of the tray icon: 514 and 515 (left release, left double-click) restore the window, 517
// (right release) shows the tray menu; anything else does nothing.
void CheckTrayIcon(int message);
