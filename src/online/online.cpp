#include "online/online.h"

OnlineState online;

void IPLinkPrepareDrop(bool) {
    online.OnlineGame = false;  // not built yet: the game link
}

namespace {
LinkPort& Port() {
    static LinkPort port;
    return port;
}
}  // namespace

LinkPort SetLinkPort(LinkPort port) {
    LinkPort previous = std::move(Port());
    Port() = std::move(port);
    return previous;
}

void IPSend(const QString& code, const QString& data) {
    if (Port().send) Port().send(code, data);  // not built yet: the game socket
}

bool DoIPActionsAndDropPending() {
    if (Port().service) return Port().service();
    return true;  // not built yet: no link, so the link counts as gone
}

void IPWaitAMoment(int mode, int ms) {
    if (Port().wait) Port().wait(mode, ms);  // not built yet
}

void ClickOnlineChat() { online.ChatPending = false; }  // not built yet: the chat window
