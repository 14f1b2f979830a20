#include "online/link.h"

OnlineLinkState onlineLink;

namespace {
// test hook: SetLinkServiceTick
LinkServiceTick tickHook;
}

void IPLinkDisconnect(bool) {
    // not built yet
    ++onlineLink.disconnects;
    onlineLink.OnlineGame = false;
}

LinkServiceTick SetLinkServiceTick(LinkServiceTick tick) {
    LinkServiceTick previous = std::move(tickHook);
    tickHook = std::move(tick);
    return previous;
}

bool RunLinkServiceTick() { return tickHook ? tickHook() : true; }  // not built yet: no link work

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

void ClickOnlineChat() { onlineLink.ChatPending = false; }  // not built yet: the chat window
void ClickOnlineDisconnect() {}  // not built yet: the link's disconnect
