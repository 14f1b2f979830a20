#pragma once
// The state of the module of tray.h, apart from its procedures.
#include <QList>
#include <QString>
#include <QStringList>

struct TrayState {
    bool InTray = false;                // the tray icon is shown
    QString Tip;                        // the icon's tip, taken at the next add
    bool ToolbarHiddenForTray = false;  // the toolbar was shown when the window went into the tray
    bool RestoringFromTray = false;     // a wake is under way
    bool MusicStoppedForSleep = false;  // the sleep stopped the music; the next restore starts it again
    bool TaskbarSwitchBusy = false;     // the taskbar button is being given or taken
    bool OffTaskbar = false;            // the window has no taskbar button
    QList<int> notices;                 // notifications handed to CheckTrayIcon, in order
    QStringList calls;                  // the sleep's entries reached ("SleepExit", "ExittoTaskbar"), in order
    int iconsAdded = 0;                 // adds and removals of the tray icon
    int iconsRemoved = 0;
};
extern TrayState tray;
