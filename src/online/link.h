#pragma once
// The online link as the shell sees it, with the least bodies until online play is built.
#include <functional>

struct OnlineLinkState {
    bool OnlineGame = false;   // a game against an online peer is in progress
    bool LinkDropped = false;  // the link was dropped
    int LinkCloseState = -998; // -998 none, 1 own drop prepared, 2 closed by the peer
    int DropPending = 0;       // 0 none, 1 own drop, 2 by the peer, -1 "Disconnect" pressed
    int disconnects = 0;       // calls of IPLinkDisconnect
};
extern OnlineLinkState onlineLink;

// Closes the link; shows "You are no longer online." only with showNotice.
void IPLinkDisconnect(bool showNotice);
// One tick of the link service that runs while a box is open: the pending link work. Returns false when the
// link was found dropped. Tests replace it.
using LinkServiceTick = std::function<bool()>;
LinkServiceTick SetLinkServiceTick(LinkServiceTick tick);
bool RunLinkServiceTick();
