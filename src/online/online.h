#pragma once
#include <QString>

#include <functional>
// Online play: what the game's round control uses of it.

struct OnlineState {
    bool OnlineGame = false;  // an online game is in progress
    int DropPending = 0;      // 0 none, 1 own drop, 2 by the peer, -1 "Disconnect" pressed
    // The deal's part of the link: the seed exchange and the two meetings of every deal.
    int OnlineSide = 0;            // 1 host, 2 guest
    int LinkLevel = 0;             // protocol level 0..4
    int SeedExchangeMode = 0;      // 0 normal, 1 host's first deal, 2 guest's first deal
    double SharedSeed = 0;         // the exchanged shuffle seed, 0 none yet
    bool AwaitingReply = false;    // a sent packet waits for the peer's acknowledgement
    bool PeerDealRequest = false;  // the peer's "Dr" arrived
    bool PeerDealDone = false;     // the peer's "Dp" arrived
    bool PeerWaitingForMove = false;
    bool InputProcessing = false;
    bool Receiving = false;
    bool Transmitting = false;
    bool ChatPending = false;
};
extern OnlineState online;

// Speaks "Disconnecting" and drops the game link (or defers the drop while input is busy).
void IPLinkPrepareDrop(bool flag);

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
