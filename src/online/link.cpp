#include "online/link.h"

OnlineLinkState onlineLink;

namespace {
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
