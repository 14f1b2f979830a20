#pragma once
// Sleeping instead of ending, minimising into the tray, and waking: the tray icon with its tip and menu, the
// taskbar button, the toolbar and the music as the window goes and comes back. Where the desktop has no tray,
// whatever would go into the tray is minimised to the taskbar instead, so the window is always reachable.
#include <QString>

#include "shell/traystate.h"

class QSystemTrayIcon;

// The tip's title and the tips of the two states.
inline const QString kTrayTitle = QStringLiteral("Rev Orari");
inline const QString kTipMinimized = QStringLiteral(" (Minimized)");
inline const QString kTipSleeping = QStringLiteral(" (Sleeping)");

// Fills the icon's record: the program's icon and the tip "Rev Orari".
void SetTrayNID();
// Whether the desktop has a tray to put the icon in.
bool TrayAvailable();
// The tray icon (made on first use), for the tests and screenshots; nullptr without an application.
QSystemTrayIcon* TrayIcon();
// Adds the icon with the record's tip (an icon already shown keeps the tip it was added with); removes it.
void AddTrayIcon();
void RemoveTrayIcon();

// Whether Exit or the window's close puts the program to sleep instead of ending it (ExitMode 1 or 2, or a silent
// start, and the user agreed); prepares the sleep: the music stops, a pending switch greys the window.
bool SleepExit();
// Puts the program to sleep: saves the scoreboard and the game (AutoRestore), minimises the window into the tray
// (ExitMode 1 or a silent start) or out of sight (ExitMode 2) and hides it; without a tray it stays minimised on
// the taskbar.
void ExittoTaskbar();
// The tray and taskbar part of the main window's resize handling: the tip, the taskbar button, the tray icon,
// the toolbar and the music after sleep follow the window's state.
void ResizeCheck();
// Gives the main window its taskbar button or takes it away.
void SetShowInTaskbar(bool show);
// A notification of the tray icon: 514 and 515 (left release, left double-click) restore the window, 517
// (right release) shows the tray menu; anything else does nothing.
void CheckTrayIcon(int message);
// Wakes the program, or brings the minimised window back: the state it had, the taskbar button, the music;
// after a silent start the window comes back on screen and the player is greeted.
void RestoreFromTray();
// A second start of the program asks for the window: a minimised or sleeping window wakes, a shown one comes to
// the front.
void WakeWindow();
