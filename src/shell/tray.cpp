#include "shell/tray.h"

#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/message.h"
#include "shell/notbuilt.h"

TrayState tray;

// not built yet: sleep and wake; the notification is recorded
void CheckTrayIcon(int message) { tray.notices.append(message); }

bool SleepExit() {
    // not built yet: the question and the tray icon
    NoteNotBuilt(QStringLiteral("SleepExit"));
    if (prefs.ExitMode != 1 && prefs.ExitMode != 2 && !shell.SilentStart) return false;
    if (prefs.NoRUSure || shell.SilentStart) return true;
    return ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                       QStringLiteral("Exit and Sleep")) == 1;
}

void ExittoTaskbar() {
    NoteNotBuilt(QStringLiteral("ExittoTaskbar"));  // not built yet: the window stays
}
