#pragma once
// The state of the module of tray.h, apart from its procedures.
#include <QList>

struct TrayState {
    bool InTray = false;      // the program sleeps in the tray or hidden
    QList<int> notices;       // notifications handed to CheckTrayIcon, in order
};
extern TrayState tray;
