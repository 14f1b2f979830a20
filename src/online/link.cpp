#include "online/link.h"

#include <QDialog>
#include <QTimer>

#include <algorithm>

#include <vector>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "media/soundstate.h"
#include "online/commform.h"
#include "online/connect.h"
#include "online/forum.h"
#include "online/forumstate.h"
#include "online/linkpacket.h"
#include "online/linksocket.h"
#include "online/online.h"
#include "online/onlineprefs.h"
#include "online/wirecodes.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "shell/busygate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "table/pointer.h"
#include "game/moves/tableinputstate.h"
#include "shell/pointers.h"

OnlineLinkState onlineLink;
// handle: the calls the menus install, kept for the program's life.
LinkHooks linkHooks;

namespace {
LinkPort& Port() {
    // test hook: the port the link listens and calls on.
    static LinkPort port;
    return port;
}

bool SocketOpen() {
    const int s = GameSocket().State();
    return s != sckClosed && s != sckClosing;
}
bool Connected() { return GameSocket().State() == sckConnected; }
QString Digit(int n) { return QString::number(n); }

// The codes the dispatcher knows; a packet with any other code is ignored.
bool KnownCode(const QString& code) {
    return wcAllCodes.contains(code);
}

// A packet that moved nothing on (skipped, ignored, or any packet below level 4, where nothing paces the
// peer): more than the flood limit of them within one second drops the link.
bool CountTowardsFlood() {
    OnlineLinkState& l = onlineLink;
    const qint64 now = ProgramMs();
    if (now - l.FloodWindowStart >= 1000 || now < l.FloodWindowStart) {
        l.FloodWindowStart = now;
        l.FloodCount = 0;
    }
    if (++l.FloodCount <= kFloodLimit) return true;
    IPProtocolError(QStringLiteral("too many packets at once"));
    return false;
}

// test hook: SetLinkPacketWatch
LinkPacketWatch packetWatch;

bool WriteToSocket(const QString& text) { return GameSocket().SendData(text); }

// Receiving, step 9: the peer's drop that waited for this copy to be free.
void CompletePeerDrop() {
    if (onlineLink.DropPending == 2) {
        if (!GameActionRunning()) ClearMustWait();  // else the action's end does it
        onlineLink.InputProcessing = false;
    }
}

// Receiving, steps 6 to 8, for the text of one arrival (levels below 3) or one terminated packet. False when
// the text was left for later.
bool HandleText(const QString& text, bool remembered) {
    OnlineLinkState& l = onlineLink;
    const int epoch = onlineLink.LinkEpoch;
    if (text.isEmpty()) {  // an empty line: nothing to hand on
        if (CountTowardsFlood()) l.InputProcessing = false;
        return true;
    }
    if (!text.startsWith(kLinkMagic)) {
        if (l.OnlineGame) {
            // A peer in the game that sends what is no packet of ours breaks the protocol.
            if (!(text.startsWith(QLatin1String("~K")) && text.size() > 3 && text[3] == QLatin1Char('/'))) {
                IPProtocolError(QStringLiteral("data that is no packet"));
                return true;
            }
        } else if (l.OnlineSide == 1) {
            // A stranger of another game (or none) on the host's port: tell it whose host this is, listen again.
            if (text.startsWith(QLatin1String("~K"))) IPSend(wcWrongGame, kLinkMagic);
            l.AwaitingReply = false;
            ListenAgainAsHost();
            l.InputProcessing = false;
            return true;
        }
        if (text.isEmpty() || !text.startsWith(QLatin1String("~K"))) {
            l.InputProcessing = false;
            return true;
        }
    }
    std::vector<ReceivedPacket> packets;
    if (const QString why = SplitPackets(text, packets); !why.isEmpty()) {
        IPProtocolError(why);
        return true;
    }
    for (const ReceivedPacket& p : packets) {
        if (p.foreign && p.code != wcWrongGame) {
            IPProtocolError(QStringLiteral("a packet of another game"));
            return true;
        }
        if (const QString why = PeerDataFault(p.code, p.data); !why.isEmpty()) {
            IPProtocolError(why);
            return true;
        }
        if (l.LinkLevel == 0 && p.sequenced) l.LinkLevel = p.hadCrLf ? 3 : 2;
        SeqResult result = SeqResult::Dispatch;
        if (l.LinkLevel >= 2 && p.sequenced)
            result = IPSequenceCheck(p.code, p.digit, l.InPacketSeq, l.OutPacketSeq, l.AwaitingReceipt,
                                     l.AwaitingConfirm);
        if (result == SeqResult::ReceiptProved) {
            // The peer's next packet came before the confirmation of the last one's receipt (the confirmation may
            // still come behind it): it proves the receipt arrived, and it is handled next, in its order, rather
            // than left for the peer to send again.
            l.AwaitingConfirm = false;
            if (shell.DevMode) AddToCommStack(QStringLiteral("In:"), Digit(l.OutPacketSeq), wcConfirm, QStringLiteral("0"));
            result = SeqResult::Dispatch;
        }
        const bool paced = l.LinkLevel >= 4 && (result == SeqResult::Dispatch || result == SeqResult::ConfirmSettled) &&
                           KnownCode(p.code);
        // The next data packet waits in the carry-over until the one waiting for its receipt's confirmation
        // has been handled: packets are handled in the order they came.
        if (result == SeqResult::Dispatch && l.ConfirmingPacket && IsDataCode(p.code) && &p == &packets.front())
            return false;
        if (!paced && !CountTowardsFlood()) return true;
        switch (result) {
        case SeqResult::ConfirmSettled:
            l.AwaitingConfirm = false;
            if (shell.DevMode) AddToCommStack(QStringLiteral("In:"), Digit(l.OutPacketSeq), wcConfirm, Digit(l.OutPacketSeq));
            break;
        case SeqResult::Dispatch:
            if (l.LinkLevel >= 2 && p.sequenced && IsDataCode(p.code)) l.InPacketSeq = p.digit;
            break;
        default: break;
        }
        if (result == SeqResult::Dispatch) {
            l.ReceivedCode = p.code;
            l.ReceivedData = p.data;
            l.InputProcessing = true;
            ++l.DispatchDepth;
            IPDataReceived();
            --l.DispatchDepth;
        } else {
            l.InputProcessing = remembered;
            if (result == SeqResult::SkipRepeatReceipt) IPSend(wcReceipt, Digit(l.InPacketSeq));
            if (result == SeqResult::SkipConfirm) IPSend(wcConfirm, Digit(l.OutPacketSeq));
        }
        // The packets the peer sent before it closed are handled; those of a link given up are not.
        if (epoch != onlineLink.LinkEpoch || l.LinkDropped) return true;
    }
    return true;
}

// Levels below 3 take the arrival's text whole, except that a packet ends where the next one's magic begins (no
// data holds the magic: the host's seed, unterminated, can come in one arrival with the first packet of the level
// fixed after it), and a last packet whose head has not come in full yet (no "=" after its magic) waits for the
// rest.
QString TakeUnterminated(QString& carry) {
    if (const qsizetype next = carry.indexOf(kLinkMagic, 1); next > 0 && carry.startsWith(kLinkMagic)) {
        const QString text = carry.left(next);
        carry = carry.mid(next);
        return text;
    }
    const qsizetype last = carry.lastIndexOf(kLinkMagic);
    if (last >= 0 && carry.size() - last < 10 && carry.indexOf(QLatin1Char('='), last) < 0) {
        const QString text = carry.left(last);
        carry = carry.mid(last);
        return text;
    }
    return std::exchange(carry, QString());
}

bool CarryHoldsPacket() {
    const OnlineLinkState& l = onlineLink;
    if (l.PacketCarryOver.isEmpty()) return false;
    if (l.LinkLevel < 3 || l.PacketTerminator.isEmpty()) return true;
    return l.PacketCarryOver.contains(l.PacketTerminator);
}

void DataArrival();

void ArrivalThenEnd() {
    struct Depth {
        Depth() { ++onlineLink.ArrivalDepth; }
        ~Depth() { --onlineLink.ArrivalDepth; }
    };
    {
        Depth depth;
        DataArrival();
    }
    if (onlineLink.ArrivalDepth == 0 && onlineLink.PutOffEnd) std::exchange(onlineLink.PutOffEnd, {})();
}

void DataArrival() {
    OnlineLinkState& l = onlineLink;
    LinkSocket& socket = GameSocket();
    // Developer mode: every fifteenth arrival at level 4 is lost, for the resending to bring it again.
    if (shell.DevMode && l.LinkLevel > 3 && socket.BytesAvailable() > 0) {
        if (++l.ArrivalCounter > 14) {
            socket.GetData();
            l.ArrivalCounter = 0;
            ++l.DroppedArrivals;
            return;
        }
    }
    if (!SocketOpen() && l.PacketCarryOver.isEmpty()) {
        CompletePeerDrop();
        return;
    }
    const int epoch = onlineLink.LinkEpoch;
    const QString arrived = socket.GetData();
    if (!arrived.isEmpty()) l.PeerHeardMs = ProgramMs();
    l.PacketCarryOver += arrived;
    if (l.PacketCarryOver.size() > kMaxBacklog) {
        IPProtocolError(QStringLiteral("more data at once than any game needs"));
        return;
    }
    for (int taken = 0;; ++taken) {
        if (epoch != onlineLink.LinkEpoch || l.LinkDropped) break;
        // Data that comes while a packet is handled waits in the carry-over until that packet is done.
        if (SocketInputDiscarded()) break;
        if (taken == kPacketsPerPass) {
            // The event loop gets its turn; the rest is taken on the next pass.
            QMetaObject::invokeMethod(&socket, [] { Winsock_DataArrival(); }, Qt::QueuedConnection);
            break;
        }
        if (l.PacketCarryOver.isEmpty()) break;
        QString text;
        QString all = l.PacketCarryOver;
        bool terminated = false;  // the text was cut at a terminator
        if (l.LinkLevel >= 3) {
            if (l.LinkLevel == 4) all = IPDupStrip(all, l.PacketTerminator);
            Frame f = TakeFrame(all, l.PacketTerminator, l.FramingGrace);
            terminated = f.taken && f.text.size() + f.carryOver.size() < all.size();
            // A packet with its terminator shows that the peer frames from now on: the first deal's grace for a
            // peer still at level 0 ends with it, whenever this copy reads it.
            if (terminated) l.FramingGrace = false;
            l.PacketCarryOver = f.carryOver;
            if (!f.taken) {
                if (!l.PartialPacketPending) l.PartialSinceMs = ProgramMs();
                l.PartialPacketPending = true;
                if (l.PacketCarryOver.size() > kMaxPacketLength) IPProtocolError(QStringLiteral("an oversized packet"));
                break;
            }
            text = f.text;
        } else {
            text = TakeUnterminated(l.PacketCarryOver);
            if (text.isEmpty()) {
                if (l.PacketCarryOver.size() > kMaxPacketLength) IPProtocolError(QStringLiteral("an oversized packet"));
                break;
            }
        }
        // One packet at a time: the rest goes back in front of the carry-over, so a packet read inside this
        // one's handling (in one of its waits) is the one the peer sent next, never one sent after the rest.
        if (const qsizetype next = text.indexOf(kLinkMagic, kLinkMagic.size()); next > 0) {
            l.PacketCarryOver = text.mid(next) + (terminated ? l.PacketTerminator : QString()) + l.PacketCarryOver;
            text.truncate(next);
        }
        l.PartialPacketPending = false;
        if (text.size() > kMaxPacketLength && l.LinkLevel >= 3) {
            IPProtocolError(QStringLiteral("an oversized packet"));
            break;
        }
        bool remembered = false;
        if (l.LinkLevel >= 2) {
            remembered = l.InputProcessing;
            l.InputProcessing = true;
        }
        if (!HandleText(text, remembered)) {
            l.PacketCarryOver = all;
            l.InputProcessing = remembered;
            break;
        }
    }
    CompletePeerDrop();
}
}  // namespace

// ---------------------------------------------------------------- the socket

LinkSocket& GameSocket() {
    // Made after the application and never deleted: the program's end takes the connection down with it.
    // handle: the one connection of the process.
    static LinkSocket* link = [] {
        auto* s = new LinkSocket;
        s->onArrival = [] { Winsock_DataArrival(); };
        s->onClose = [] { Winsock_Close(); };
        s->onConnect = [] { Winsock_Connect(); };
        s->onConnectionRequest = [] { return Winsock_ConnectionRequest(); };
        s->onError = [](int number, const QString& description) { Winsock_Error(number, description); };
        return s;
    }();
    return *link;
}

// ---------------------------------------------------------------- sending

bool IPSend(const QString& code, const QString& data) {
    if (Port().send) {
        Port().send(code, data);
        return true;
    }
    return GuardOr("Commcode:IPSend", false, [&] {
        OnlineLinkState& l = onlineLink;
        // Data that would start a packet of its own or end this one early never travels.
        if (!UnsendableData(code, data).isEmpty()) return false;
        const int epoch = l.LinkEpoch;
        if (l.LinkLevel == 4 && l.ConfirmWaitCount == 0) {
            if (l.AwaitingReceipt) IPAwaitingReceipt();
            if (l.AwaitingConfirm) IPAwaitingConfirm();
        }
        if (code == wcAck && l.LinkLevel > 1) {
            l.Transmitting = false;
            if (l.ChatPending) ClickOnlineChat();
            return true;
        }
        // No sending while a packet is half received; a peer that never sends the rest is dropped.
        while (l.PartialPacketPending) {
            if (!SocketOpen() || GameSocket().PeerGone()) {
                l.PartialPacketPending = false;
                break;
            }
            if (ProgramMs() - l.PartialSinceMs > kPartialPacketLimitMs) {
                IPProtocolError(QStringLiteral("a packet that never came in full"));
                break;
            }
            SleepInEvents(5);
            ServiceLinkSocket();
        }
        if (l.InputProcessing) CompleteInputProcessing();
        l.Transmitting = true;
        if (code == wcChat || code == wcExit)
            l.AwaitingReply = false;
        else if (l.AwaitingReply)
            IPWaitForAck();
        const bool dataPacket = IsDataCode(code);
        if (l.LinkLevel >= 2 && dataPacket) {
            l.OutPacketSeq = IPNextPacketSeq(l.OutPacketSeq);
            l.ResendCodes[l.OutPacketSeq] = code;
            l.ResendData[l.OutPacketSeq] = data;
        }
        bool written = false;
        if (Connected() && !l.LinkDropped) {
            const int digit = code == wcReceipt ? l.InPacketSeq : l.OutPacketSeq;
            if (l.LinkLevel < 2) {
                written = WriteToSocket(LinkPacketText(1, 0, code, data, {}));
                if (packetWatch) packetWatch(true, code, data);
                if (shell.DevMode) AddToCommStack(QStringLiteral("Out:"), Digit(digit), code, data);
                GoDoEvents();
            } else {
                // A receipt or confirmation sent meanwhile leaves the wait for this copy's own receipt running:
                // only the next data packet replaces it.
                if (dataPacket) l.AwaitingReceipt = code != wcExit;
                l.AwaitingConfirm = false;
                if (code == wcReceipt && l.LinkLevel == 4) l.AwaitingConfirm = true;
                if (dataPacket) {
                    l.DataSentTick = std::max<qint64>(1, ProgramMs());  // 0 marks no packet in flight
                } else if (code == wcConfirm && l.DataSentTick != 0) {
                    l.RoundTripMs = ProgramMs() - l.DataSentTick;
                    if (l.RoundTripMs < l.MinRoundTripMs || l.MinRoundTripMs < 0) l.MinRoundTripMs = l.RoundTripMs;
                    l.DataSentTick = 0;
                }
                written = WriteToSocket(LinkPacketText(l.LinkLevel, digit, code, data, l.PacketTerminator));
                if (packetWatch) packetWatch(true, code, data);
                if (shell.DevMode) AddToCommStack(QStringLiteral("Out:"), Digit(digit), code, data);
                GoDoEvents();
                if (l.LinkLevel == 4) {
                    if (l.ConfirmWaitCount == 0 && l.AwaitingConfirm)
                        IPAwaitingConfirm();
                    else if (l.ReceiptWaitCount == 0 && l.AwaitingReceipt)
                        IPAwaitingReceipt();
                }
            }
            // A link torn down in this send's waits (a drop that waited for them) is a new one: nothing of this
            // packet is awaited on it.
            if (epoch == l.LinkEpoch) {
                if (IPNeedsAck(code, l.LinkLevel)) l.AwaitingReply = true;
                l.LastSentCode = code;
            }
        }
        l.Transmitting = false;
        if (l.ChatPending) ClickOnlineChat();
        GoDoEvents();
        return written;
    }, code, data);
}

// ---------------------------------------------------------------- receiving

void Winsock_DataArrival() {
    Guard("Icons:Winsock_DataArrival", [] {
        ArrivalThenEnd();
    }, GameSocket().BytesAvailable());
}

bool PutOffLinkEnd(std::function<void()> end) {
    if (onlineLink.ArrivalDepth == 0) return false;
    onlineLink.PutOffEnd = std::move(end);
    return true;
}

void ServiceLinkSocket() {
    if (GameSocket().BytesAvailable() > 0 || (CarryHoldsPacket() && !SocketInputDiscarded())) Winsock_DataArrival();
}

void IPProtocolError(const QString& reason) {
    Guard("Commcode:IPProtocolError", [&] {
        OnlineLinkState& l = onlineLink;
        if (!l.ProtocolFault.isEmpty() && l.LinkDropped) return;  // told once
        l.ProtocolFault = reason;
        l.DropNoticeShown = true;  // this box tells of the link's end
        GameSocket().Close();  // nothing more is read from this peer
        l.LinkDropped = true;
        l.PartialPacketPending = false;
        l.PacketCarryOver.clear();
        l.AwaitingReceipt = false;
        l.AwaitingConfirm = false;
        l.AwaitingReply = false;
        const bool wasOnline = l.OnlineGame;
        IPLinkDisconnect(false);
        const QString crlf = kCrLf;
        ShowMessage(QStringLiteral("The connection to your opponent was closed:") + crlf +
                        QStringLiteral("the other computer sent ") + reason + QStringLiteral(".") + crlf + crlf +
                        (wasOnline ? QStringLiteral("You are no longer online.") : QStringLiteral("No game was started.")),
                    2, QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle + QStringLiteral(" - Offline"));
    }, reason);
}

// ---------------------------------------------------------------- reset, close, listen

void IPReset() {
    Guard("Commcode:IPReset", [] {
        GameSocket().Close();
        onlineLink.PutOffEnd = {};  // the end of a connection that is gone now
        ++onlineLink.LinkEpoch;
        OnlineLinkState& l = onlineLink;
        l.LinkLevel = 0;
        l.PeerLinkLevel = 0;
        l.InPacketSeq = 0;
        l.OutPacketSeq = 0;
        l.PacketTerminator.clear();
        l.FramingGrace = l.PartialPacketPending = l.AwaitingReceipt = l.AwaitingConfirm = l.AwaitingReply = false;
        l.InputProcessing = l.Transmitting = l.Receiving = l.LinkDropped = l.DropMessagePending = false;
        l.DataArrived = l.PeerWaitingForMove = l.WaitingForPeerMove = l.ChatPending = l.OnlineGame = false;
        l.ChatCount = 0;  // the chat's history lives for one link
        l.DealConfirmed = l.PeerDealAck = l.PeerDealRequest = l.PeerDealDone = l.HandshakeDone = false;
        l.ConnectRefused = l.CommFormCancelled = false;
        l.DropPending = 0;
        l.OnlineSide = 0;
        l.OnlineRoundEnded = 0;
        l.SeedExchangeMode = 0;
        l.LinkCloseState = -998;
        l.MinRoundTripMs = -1;
        l.PeerHeardMs = ProgramMs();
        l.PacketCarryOver.clear();
        l.ReceivedCode.clear();
        l.ReceivedData.clear();
        l.LastSentCode.clear();
        l.ReceivedMoveText.clear();
        l.OutgoingMoveText.clear();
        l.LastMoveText.clear();
        l.FloodCount = 0;
        if (linkHooks.resetAutopilotCaption) linkHooks.resetAutopilotCaption();
    });
}

void IPClose() {
    Guard("Commcode:IPClose", [] {
        GameSocket().Close();
        if (autoPlay.OnlineAutopilot) {
            autoPlay.OnlineAutopilot = false;
            autoPlay.AutoPlayActive = false;
            autoPlay.AutoPlayerMode = false;
        }
        IPReset();
        if (linkHooks.onlineMenusEnable) linkHooks.onlineMenusEnable(true);
        GoDoEvents();
    });
}

bool IPListen(int port) {
    return GuardOr("Commcode:IPListen", false, [&] {
        if (GameSocket().State() != sckClosed) IPClose();
        if (port >= 0 && port <= 65535 && GameSocket().Listen(static_cast<quint16>(port))) return true;
        const QString crlf = kCrLf;
        ShowMessage(QStringLiteral("Could not initialize IP port: ") + QString::number(port) + QStringLiteral(".") + crlf +
                        crlf + QStringLiteral("It is probably in use or invalid."),
                    2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Initialization Failed"));
        return false;
    }, port);
}

// ---------------------------------------------------------------- the dispatcher

namespace {
// The read receipt of a dispatched data packet, written straight to the socket.
void SendReadReceipt() {
    OnlineLinkState& l = onlineLink;
    if (l.LinkLevel == 4) l.AwaitingConfirm = true;
    if (!Connected()) return;
    WriteToSocket(LinkPacketText(l.LinkLevel, l.InPacketSeq, wcReceipt, Digit(l.InPacketSeq), l.PacketTerminator));
    GoDoEvents();
    if (l.LinkLevel == 4 && l.ConfirmWaitCount == 0) IPAwaitingConfirm();
}

// The data's forms were checked on arrival (PeerDataFault).
void HandleLinkLevel(const QString& data) {
    // The offered level, "%", the sender's name, "%"; what follows is ignored.
    const QStringList parts = data.split(QLatin1Char('%'));
    onlineLink.PeerLinkLevel = parts[0].toInt();
    onlineLink.PeerSheetText = parts[1];
}

void HandleReceipt(const QString& data) {
    OnlineLinkState& l = onlineLink;
    if (l.LinkLevel == 4) {
        if (l.ResendCodes[l.OutPacketSeq] == wcMove) l.DataArrived = true;
        if (IPSend(wcConfirm, Digit(l.OutPacketSeq))) l.AwaitingReceipt = false;
        return;
    }
    if (data.toInt() == l.OutPacketSeq) l.AwaitingReceipt = false;
}

void HandleAcknowledgement(const QString& data) {
    OnlineLinkState& l = onlineLink;
    if (data == QLatin1String("DEAL")) l.PeerDealAck = true;
    QDialog* box = MessageBoxForm();
    if (l.LastSentCode == wcFirstDeal && box && box->isVisible() &&
        box->windowTitle() == QLatin1String("Awaiting Confirmation")) {
        CloseMessageBox();
        l.DealConfirmed = true;
        message.MessageShowing = false;
        ShowMessage(QStringLiteral("The opponent is ready for you to deal."), 2, QStringLiteral("OK"), {}, {}, {}, 1,
                    kProgramTitle + QStringLiteral(" - Online"));
    }
}

void HandleLead(const QString& data) {
    if (data == QLatin1String("FALSE")) {
        game.UpcardOfferState = 0;
    } else if (data == QLatin1String("TRUE")) {
        game.UpcardOfferState = -1;
    } else if (data == QLatin1String("REVERT")) {
        if (!autoPlay.OnlineAutopilot) {
            sound.SpeechSpeaker = 0;
            sound.SpeechText = QStringLiteral("Lead reverted");
            ShowMessage(QStringLiteral("The opponent has reverted the lead."), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                        QStringLiteral("Reverting Lead"));
        }
        SetPlayStatus(psMustTake);
        game.PeerTurnMark = -1;
        ClearMustWait();
        AutoMouseToDeck();
    }
}

void HandleExit() {
    OnlineLinkState& l = onlineLink;
    if (QDialog* box = MessageBoxForm()) {
        const QString title = box->windowTitle();
        if (title == QLatin1String("Opponent Doesn't Want Discard") ||
            (box->isVisible() && title == QLatin1String("Awaiting Confirmation") && l.LastSentCode == wcFirstDeal)) {
            CloseMessageBox();
            message.MessageShowing = false;
        }
    }
    CloseCommForm();
    IPLinkDroppedByThem(wcExit);
    l.DealConfirmed = true;
}

void HandleSeed(const QString& data) {
    // The seed is the number after the first "=", or the whole data.
    const qsizetype eq = data.indexOf(QLatin1Char('='));
    const double seed = (eq >= 0 ? data.mid(eq + 1) : data).toDouble();
    if (IPSend(wcAck, QStringLiteral("OK"))) onlineLink.SharedSeed = seed;
}
}  // namespace

void IPDataReceived() {
    Guard("Commcode:IPDataReceived", [] {
        OnlineLinkState& l = onlineLink;
        const bool control = !IsDataCode(l.ReceivedCode);
        if (packetWatch) packetWatch(false, l.ReceivedCode, l.ReceivedData);
        if (shell.DevMode) {
            AddToCommStack(QStringLiteral("In:"), Digit(l.InPacketSeq), l.ReceivedCode, l.ReceivedData);
            if (!control) AddToCommStack(QStringLiteral("Out:"), Digit(l.InPacketSeq), wcReceipt, Digit(l.InPacketSeq));
        }
        // Taken before the receipt's wait, inside which the next packet may be read.
        QString code = l.ReceivedCode;
        QString data = l.ReceivedData;
        // A packet that came before any with a sequence digit (the guest's answer to the first deal, sent at
        // level 0, reaching a host that has fixed its level) has no digit to be receipted with.
        if (l.LinkLevel >= 2 && !control && l.InPacketSeq != 0) {
            ScopedFlag confirming(l.ConfirmingPacket, true);
            SendReadReceipt();
        }
        l.AwaitingReply = false;  // any packet ends a wait for "AK"
        // A packet handled after the socket closed is the peer's leaving, unless it says itself why it left.
        if (!SocketOpen() && code != wcHostDeclines && code != wcWrongGame) code = wcExit;
        if (code == wcCounterRules) {
            data = OnlinePrefsCounterProposal(data);
            code = wcGuestAgrees;
        }
        if (code == wcMove && !l.ReceivedMoveText.isEmpty()) GoDoEvents();

        if (code == wcSeedRequest) {
            if (l.SharedSeed != 0) IPSend(wcDealSeed, NumberText(l.SharedSeed));
        } else if (code == wcDealReady) {
            l.PeerDealRequest = true;
        } else if (code == wcDealDone) {
            l.PeerDealDone = true;
        } else if (code == wcWrongGame) {
            IPLinkDroppedByThem(wcWrongGame);
            l.DealConfirmed = true;
        } else if (code == wcLinkLevel) {
            HandleLinkLevel(data);
        } else if (code == wcReceipt) {
            HandleReceipt(data);
        } else if (code == wcConfirm) {
            if (l.LinkLevel < 4) l.LinkLevel = 4;
            l.AwaitingConfirm = false;
        } else if (code == wcRuleWord || code == wcGuestAgrees || code == wcHostAccepts) {
            OnlinePrefsReceived(code, data);
        } else if (code == wcGuestDeclines) {
            if (l.OnlineSide == 1 && !l.HandshakeDone) {
                if (!forum.OwnHostFile.isEmpty()) FTPReInstateHost(forum.OwnHostFile);
                ListenAgainAsHost();
            }
        } else if (code == wcHostDeclines) {
            IPLinkDroppedByThem(wcHostDeclines);
            l.DealConfirmed = true;
        } else if (code == wcAck) {
            HandleAcknowledgement(data);
        } else if (code == wcWaiting) {
            if (data == QLatin1String("FALSE")) {
                l.PeerWaitingForMove = false;
                l.DataArrived = false;
            } else {
                l.PeerWaitingForMove = true;
            }
        } else if (code == wcFirstDeal) {
            IPFirstDealOffered(data);
        } else if (code == wcDealSeed) {
            HandleSeed(data);
        } else if (code == wcLead) {
            HandleLead(data);
        } else if (code == wcMove) {
            if (IPSend(wcAck, QStringLiteral("OK")) && !data.isEmpty()) l.ReceivedMoveText = data;
        } else if (code == wcChat) {
            if (IPSend(wcAck, QStringLiteral("OK"))) ChatReceived(data);
        } else if (code == wcExit) {
            HandleExit();
        } else if (code == wcKeepAlive) {
            // A peer that waits and has heard nothing for a while asks whether this copy is still there: the read
            // receipt is the answer.
        }
        if (l.InputProcessing) CompleteInputProcessing();
        GoDoEvents();
    });
}

void IPSendMCA(const QString& flag) {
    Guard("Commcode:IPSendMCA", [&] {
        if (flag == QLatin1String("TRUE")) {
            while (onlineLink.PeerWaitingForMove) {
                if (!onlineLink.OnlineGame || onlineLink.LinkDropped) return;
                SleepInEvents(5);
                ServiceLinkSocket();
            }
        }
        IPSend(wcWaiting, flag);
    }, flag);
}

// ---------------------------------------------------------------- the poll of the waits

namespace {
// test hook: SetLinkServiceTick
LinkServiceTick tickHook;

// The timer EventCatcher of the box that is open, if it runs.
bool EventCatcherRunning() {
    QDialog* box = MessageBoxForm();
    if (!box) return false;
    const auto* timer = box->findChild<QTimer*>(QStringLiteral("EventCatcher"));
    return timer && timer->isActive();
}
}  // namespace

LinkServiceTick SetLinkServiceTick(LinkServiceTick tick) {
    LinkServiceTick previous = std::move(tickHook);
    tickHook = std::move(tick);
    return previous;
}

LinkPacketWatch SetLinkPacketWatch(LinkPacketWatch watch) {
    LinkPacketWatch previous = std::move(packetWatch);
    packetWatch = std::move(watch);
    return previous;
}

const LinkPort& CurrentLinkPort() { return Port(); }

LinkPort SetLinkPort(LinkPort port) {
    LinkPort previous = std::move(Port());
    Port() = std::move(port);
    return previous;
}

namespace {
// A wait for the peer that has heard nothing from it for a while asks it ("KA"): at level 4 the packet is
// resent until its receipt comes, and a peer that never answers is given up after the minute of every send. A
// network that passes nothing any more thus ends the wait instead of holding it for ever.
void ProbeQuietPeer() {
    OnlineLinkState& l = onlineLink;
    if (!l.OnlineGame || l.LinkDropped || l.LinkLevel != 4 || l.AwaitingReceipt || l.AwaitingConfirm ||
        l.ReceiptWaitCount != 0 || l.ConfirmWaitCount != 0 || l.Transmitting || l.DispatchDepth > 0)
        return;
    if (ProgramMs() - l.PeerHeardMs < kQuietPeerProbeMs) return;
    l.PeerHeardMs = ProgramMs();
    IPSend(wcKeepAlive, QStringLiteral("0"));
}
}  // namespace

bool DoIPActionsAndDropPending() {
    if (Port().service) return Port().service();
    return GuardOr("Commcode:DoIPActionsAndDropPending", true, [] {
        const OnlineLinkState& l = onlineLink;
        if (l.ChatPending && !l.Transmitting && !l.Receiving && l.PeerDealRequest && l.PeerDealDone &&
            !l.AwaitingReceipt && !EventCatcherRunning())
            ClickOnlineChat();
        bool gone = false;
        if (l.DropPending != 0 || !l.OnlineGame || l.LinkDropped) {
            SetPlayStatus(game.PlayStatus);
            pointers.PointerBusy = true;
            SetMousePointer(ptNormal);
            // The held action's drop completes here, unless this wait runs inside the tear-down itself.
            // While a box is open its closing completes it instead.
            // Inside a game action the wait only ends: the action unwinds and its end completes the drop.
            if (tableInput.MouseInhibited && !LinkTearingDown() && !message.MessageShowing && !GameActionRunning())
                ClearMustWait();
            gone = true;
        }
        GoDoEvents();
        ServiceLinkSocket();
        if (!gone && Connected()) ProbeQuietPeer();
        // A socket that closed without its event yet ends the wait as well.
        return gone || !Connected() || GameSocket().PeerGone();
    });
}

bool EventCatcher_Timer() {
    return GuardOr("Icons:EventCatcher_Timer", true, [] {
        const bool gone = tickHook ? !tickHook() : DoIPActionsAndDropPending();
        if (!gone) return true;
        // This player's own leaving, held by the running action, stays its own: its "EX" goes once the action
        // ends, and the player is not told that the opponent left.
        if (onlineLink.DropPending == 1 && !onlineLink.LinkDropped) return false;
        // A link that is still there (or given up and not torn down yet) is torn down as the box closes.
        if (onlineLink.LinkDropped || onlineLink.OnlineGame) {
            onlineLink.DropPending = 2;
            onlineLink.LinkCloseState = 2;
        }
        return false;
    });
}
