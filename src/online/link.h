#pragma once
// The online link as the shell sees it, with the least bodies until online play is built.
#include <QString>

#include <functional>

#include "online/linkstate.h"

// Closes the link; shows "You are no longer online." only with showNotice.
void IPLinkDisconnect(bool showNotice);
// One tick of the link service that runs while a box is open: the pending link work. Returns false when the
// link was found dropped. Tests replace it.
using LinkServiceTick = std::function<bool()>;
LinkServiceTick SetLinkServiceTick(LinkServiceTick tick);
bool RunLinkServiceTick();


// What the link offers the game: send one packet, service the link once (true: drop pending or link gone),
// wait while spinning the event loop. The online module supplies the real link; tests supply a peer.
struct LinkPort {
    std::function<void(const QString& code, const QString& data)> send;
    std::function<bool()> service;
    std::function<void(int mode, int ms)> wait;
};
LinkPort SetLinkPort(LinkPort port);
void IPSend(const QString& code, const QString& data);
bool DoIPActionsAndDropPending();
void IPWaitAMoment(int mode, int ms);
void ClickOnlineChat();
// Ends the online game or the wait as host.
void ClickOnlineDisconnect();
