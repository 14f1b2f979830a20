#include "online/connect.h"

#include "online/online.h"
#include "shell/notbuilt.h"

// not built yet: each records its call
void ConnectAsHost() { NoteNotBuilt(QStringLiteral("ConnectAsHost")); }
void ConnectAsGuest() { NoteNotBuilt(QStringLiteral("ConnectAsGuest")); }
void ClickOnlineDirectConnect() { NoteNotBuilt(QStringLiteral("ClickOnlineDirectConnect")); }
void ClickOnlineDirectGuest() { NoteNotBuilt(QStringLiteral("ClickOnlineDirectGuest")); }
