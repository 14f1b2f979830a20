/*
 * Passes calls to the online commands, the auto loop and the chat on to NoteNotBuilt, with their
 * arguments written into the text where there are some, and changes no online state itself.
 * IPLinkPrepareDrop differs: it hands its flag to the link.
 */
#include "online/online.h"

#include "online/link.h"
#include "shell/notbuilt.h"

// not built yet: each records its call
void ClickOnlinePrefs() { NoteNotBuilt(QStringLiteral("ClickOnlinePrefs")); }
void ClickOnlineDirectConnect() { NoteNotBuilt(QStringLiteral("ClickOnlineDirectConnect")); }
void ClickOnlineDirectGuest() { NoteNotBuilt(QStringLiteral("ClickOnlineDirectGuest")); }
void ClickOnlineFind() { NoteNotBuilt(QStringLiteral("ClickOnlineFind")); }
void ClickOnlineStatus() { NoteNotBuilt(QStringLiteral("ClickOnlineStatus")); }
void OnlineAutoLoop(bool start) {
    NoteNotBuilt(QStringLiteral("OnlineAutoLoop (%1)").arg(start ? QStringLiteral("True") : QStringLiteral("False")));
}

// Callers set the link's state first, as ClickOnlineDisconnect does, because nothing is prepared
// here.
void IPLinkPrepareDrop(bool flag) {
    IPLinkDisconnect(flag);  // not built yet: "EX" to the peer, the deferred drop
}

void IPFirstDealOffered(const QString& data) { NoteNotBuilt(QStringLiteral("IPFirstDealOffered (") + data + QStringLiteral(")")); }
void ChatUpdate(int direction, const QString& text) {
    NoteNotBuilt(QStringLiteral("ChatUpdate (") + QString::number(direction) + QStringLiteral(", ") + text + QStringLiteral(")"));
}
void ChatShow() { NoteNotBuilt(QStringLiteral("ChatShow")); }
