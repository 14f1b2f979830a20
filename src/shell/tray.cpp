#include "shell/tray.h"

TrayState tray;

// not built yet: sleep and wake; the notification is recorded
void CheckTrayIcon(int message) { tray.notices.append(message); }
