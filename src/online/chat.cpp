#include "online/online.h"

#include "online/linkstate.h"
#include "shell/notbuilt.h"

// not built yet: each records its call
void ChatUpdate(int direction, const QString& text) {
    NoteNotBuilt(QStringLiteral("ChatUpdate (") + QString::number(direction) + QStringLiteral(", ") + text + QStringLiteral(")"));
}
void ChatShow() { NoteNotBuilt(QStringLiteral("ChatShow")); }
void ClickOnlineChat() { onlineLink.ChatPending = false; }  // not built yet: the chat window
