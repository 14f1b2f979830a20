#pragma once
// The state of the module of link.h, apart from its procedures.
#include <QString>
#include <functional>

struct OnlineLinkState {
    bool OnlineGame = false;   // a game against an online peer is in progress
    QString PeerSheetText;     // the peer's heading over the opponent's cells; "" gives "Online"
    bool Hosting = false;      // waiting for a guest as host
    int HostWaitingTag = 1;    // the host-waiting timer's tag: 1 and -1 by turns
    bool HostWaitingTimerEnabled = false;
    bool DropMessagePending = false;  // the deferred own drop ends with the notice that the player is offline
    bool LinkDropped = false;  // the link was dropped
    int LinkCloseState = -998; // -998 none, 1 own drop prepared, 2 closed by the peer
    int DropPending = 0;       // 0 none, 1 own drop, 2 by the peer, -1 "Disconnect" pressed
    int disconnects = 0;       // calls of IPLinkDisconnect
    // The deal's part of the link: the seed exchange and the two meetings of every deal.
    int OnlineSide = 0;            // 1 host, 2 guest
    int LinkLevel = 0;             // protocol level 0..4
    int SeedExchangeMode = 0;      // 0 normal, 1 host's first deal, 2 guest's first deal
    double SharedSeed = 0;         // the exchanged shuffle seed, 0 none yet
    bool AwaitingReply = false;    // a sent packet waits for the peer's acknowledgement
    bool PeerDealRequest = false;  // the peer's "Dr" arrived
    bool PeerDealDone = false;     // the peer's "Dp" arrived
    bool PeerWaitingForMove = false;
    bool InputProcessing = false;      // a received packet is being handled
    bool PartialPacketPending = false; // a packet has arrived only in part
    bool AwaitingReceipt = false;      // a sent packet waits for the peer's read receipt
    bool AwaitingConfirm = false;      // a sent packet waits for the peer's confirmation
    bool Receiving = false;
    bool Transmitting = false;
    bool ChatPending = false;
    // The player's turn on its way to the peer.
    bool DataArrived = false;   // data arrived during a wait
    QString OutgoingMoveText;   // the move text being sent
};
extern OnlineLinkState onlineLink;
