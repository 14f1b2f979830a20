#pragma once
// The state of the module of link.h, apart from its procedures.
#include <QString>
#include <QtGlobal>
#include <functional>

#include "platform/checked.h"

// One entry of the developer mode's link trace.
struct LinkTraceEntry {
    QString direction;  // "In:", "Out:" or "" for an entry never filled
    QString sequence;
    QString code;
    QString data;
    int repeats = 0;    // further times the same entry was recorded in a row
};

struct OnlineLinkState {
    bool OnlineGame = false;   // a game against an online peer is in progress
    QString PeerSheetText;     // the peer's heading over the opponent's cells; "" gives "Online"
    bool Hosting = false;      // waiting for a guest as host
    int HostWaitingTag = 1;    // the host-waiting timer's tag: 1 and -1 by turns
    bool HostWaitingTimerEnabled = false;
    bool DropMessagePending = false;  // the deferred own drop ends with the notice that the player is offline
    bool LinkDropped = false;  // the link was given up: its socket events are ignored
    int LinkCloseState = -998; // -998 none, 1 this side sent "EX", 2 a drop noticed while a box was open
    int DropPending = 0;       // 0 none, 1 own drop, 2 by the peer, -1 "Disconnect" pressed; waits for the action
    QString BoxDropCode;       // how the peer left while a box was open ("EX", "DE", "WG" and its magic)
    bool DropNoticeShown = false;  // the notice that the peer is gone was shown for this link (kept by a reset)
    int disconnects = 0;       // tear-downs of the link (IPLinkDisconnect)
    int TearDownDepth = 0;     // tear-downs running now (one may run inside another's waits)
    // The player's own hurrying options while a deferred drop forces them on (kept by a reset).
    bool HurryKept = false;
    bool KeptQuickDisplay = false;
    bool KeptNoAnimation = false;
    bool KeptQuickDeal = false;
    // The deal's part of the link: the seed exchange and the two meetings of every deal.
    int OnlineSide = 0;            // 1 host, 2 guest
    int LinkLevel = 0;             // delivery level 0..4
    int SeedExchangeMode = 0;      // 0 normal, 1 host's first deal, 2 guest's first deal
    double SharedSeed = 0;         // the exchanged shuffle seed, 0 none yet
    bool AwaitingReply = false;    // a sent packet waits for the peer's acknowledgement
    bool PeerDealRequest = false;  // the peer's "Dr" arrived
    bool PeerDealDone = false;     // the peer's "Dp" arrived
    bool PeerDealAck = false;      // the guest's AK "DEAL" arrived
    bool DealConfirmed = false;    // the first deal's wait for the guest may end
    int AgreedRuleMask = 0;        // the rule word both sides play under, fixed by the handshake
    QString PeerOnlineName;        // the peer's online name (display text)
    bool PeerWaitingForMove = false;
    bool WaitingForPeerMove = false;
    bool InputProcessing = false;      // a received packet is being handled
    int DispatchDepth = 0;             // received packets in the dispatcher now (it can be entered again)
    bool ConfirmingPacket = false;     // a received packet waits for its receipt's confirmation to be handled
    bool PartialPacketPending = false; // a packet has arrived only in part
    bool AwaitingReceipt = false;      // a sent packet waits for the peer's read receipt
    bool AwaitingConfirm = false;      // a sent receipt waits for the peer's confirmation
    bool Receiving = false;
    bool Transmitting = false;
    bool ChatPending = false;
    // The chat's history of the last twelve lines, line 1 the oldest; emptied when the link is dropped.
    Checked<QString, 0, 20> ChatText;
    Checked<int, 0, 20> ChatDirection;  // 1 sent by this player, 2 received from the peer
    Checked<bool, 0, 20> ChatUnsent;    // a line of this player's that could not go out
    int ChatCount = 0;
    int ChatLinesAdded = 0;             // lines recorded since the start, to find a line again
    bool HandshakeDone = false;
    bool ConnectRefused = false;
    bool CommFormCancelled = false;
    int OnlineRoundEnded = 0;
    // The player's turn on its way to the peer, and the peer's on its way here.
    bool DataArrived = false;   // the peer has received this copy's move
    QString OutgoingMoveText;   // the move text being sent
    QString ReceivedMoveText;   // the peer's move waiting to be replayed
    QString LastMoveText;

    // ---- Packets and delivery levels ----
    int PeerLinkLevel = 0;      // the level the peer's "xL" offered
    int OutPacketSeq = 0;       // digit of the last data packet sent (1..9, 0 after a reset)
    int InPacketSeq = 0;        // digit of the last data packet accepted
    QString PacketTerminator;   // "" or CR LF
    bool FramingGrace = false;  // the first deal at level 3 or 4: data without a terminator is taken whole
    QString PacketCarryOver;    // received text kept for the next arrival
    qint64 PartialSinceMs = 0;  // when PartialPacketPending was set
    Checked<QString, 0, 10> ResendCodes;  // code and data of each data packet sent, by digit; kept by a reset
    Checked<QString, 0, 10> ResendData;
    qint64 DataSentTick = 0;    // when the last data packet was sent; 0 once measured; kept by a reset
    qint64 RoundTripMs = 0;     // the last measured round trip; kept across links
    qint64 MinRoundTripMs = -1; // the shortest since the last reset; -1 none
    QString ReceivedCode;       // the packet being dispatched
    QString ReceivedData;
    QString LastSentCode;       // code of the last packet written to the socket
    int LinkPort = 0;           // the port listened on
    // The waits of the link: 0 idle, else the intervals begun. Kept by a reset.
    int ReceiptWaitCount = 0;
    int ConfirmWaitCount = 0;
    // Guards against a peer that floods: packets counted in the current second.
    qint64 FloodWindowStart = 0;
    int FloodCount = 0;
    QString ProtocolFault;      // why the link was last dropped for a peer's bad data ("" none)
    qint64 PeerHeardMs = 0;     // when data last came from the peer
    int LinkEpoch = 0;          // counts the resets: what was received for a link before one is not handled
    // The socket's close or failure that came while an arrival's packets were being handled waits for them, so
    // the packets the peer sent before it went are handled first.
    int ArrivalDepth = 0;
    std::function<void()> PutOffEnd;

    // ---- Developer mode ----
    Checked<LinkTraceEntry, 1, 30> LinkTrace;  // entry 1 the newest; kept by a reset
    int ArrivalCounter = 0;     // data arrivals at level 4 in developer mode
    int DroppedArrivals = 0;    // arrivals developer mode threw away
};
extern OnlineLinkState onlineLink;
