#pragma once
// A desktop of the test program's own: an X server (Xvfb) on a free display and an XEmbed system tray (trayer) in
// it, started before the application so that it runs on the xcb platform there. Both end with the program, also
// when it is killed.
#include <QString>

namespace desk {
// Whether the X server runs; the display's name (":N").
bool Running();
QString Display();
// Starts the tray again / ends it (for a desktop without one); each waits until the application sees the change.
bool StartTray();
void StopTray();
// Whether the tray program runs.
bool TrayRunning();
// The root window's picture, saved as PNG (for a look at what the test drew).
bool SaveScreen(const QString& file);
}  // namespace desk
