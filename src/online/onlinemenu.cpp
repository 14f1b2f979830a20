#include "online/online.h"

#include "online/link.h"
#include "online/linksocket.h"
#include "shell/notbuilt.h"

// not built yet: each records its call
void ClickOnlinePrefs() { NoteNotBuilt(QStringLiteral("ClickOnlinePrefs")); }
void ClickOnlineFind() { NoteNotBuilt(QStringLiteral("ClickOnlineFind")); }
void ClickOnlineStatus() { NoteNotBuilt(QStringLiteral("ClickOnlineStatus")); }
void ClickOnlineDisconnect() {
    // not built yet: the Disconnect command's questions
    if (onlineLink.OnlineGame || GameSocket().State() == sckConnected) IPLinkPrepareDrop(true);
}
