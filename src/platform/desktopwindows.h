#pragma once
// The desktop's windows as the X11 server knows them: the top-level windows of every program with their titles,
// and the hint that keeps a window off the taskbar. Elsewhere (Wayland, the offscreen platform) there is no such
// view: the list is empty and the hint is not given.
#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

class QWidget;

struct DesktopWindow {
    quint32 id = 0;  // the X window
    QString title;
};

// Whether the program runs on an X11 server (the xcb platform).
bool X11Desktop();
// The top-level windows with a title, topmost first: the window manager's client list when there is one, else
// the root window's children (and their children, for frames without a title).
QList<DesktopWindow> DesktopWindows();
// Keeps the window off the taskbar and the pager, or puts it back (_NET_WM_STATE_SKIP_TASKBAR). False when the
// desktop cannot be told.
bool SetSkipTaskbar(QWidget* window, bool skip);
// Whether the window carries the skip-taskbar state, as the window manager keeps it.
bool SkipsTaskbar(QWidget* window);
// Whether a window of the list is mapped and viewable.
bool DesktopWindowShown(quint32 id);
// Restores the window, raises it and asks the window manager to make it the active window. False off X11.
bool ActivateDesktopWindow(quint32 id);
// The window's place on the screen (root coordinates); empty when it is not known.
QRect DesktopWindowPlace(quint32 id);
// Whether an XEmbed system tray holds the screen's tray selection now (true off X11: the desktop's own answer
// holds there).
bool X11TrayPresent();
