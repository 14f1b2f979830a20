// The game link's waits: the level-4 waits for a receipt and for a confirmation with their resending and the
// give-up, the wait for an "AK" with its reminder, and the timed wait. Each wait keeps its own start, so a wait
// nested in another's passes never shifts the outer one's resends or give-up.
#include <algorithm>
#include <utility>

#include "online/link.h"
#include "online/linkpacket.h"
#include "online/linksocket.h"
#include "online/online.h"
#include "online/wirecodes.h"
#include "platform/errors.h"
#include "shell/general.h"
#include "shell/message.h"

namespace {
// The link is gone, or the peer has closed and nothing more of it can come: no answer is to be waited for.
bool LinkGone() {
    const int s = GameSocket().State();
    return s != sckConnected || onlineLink.LinkDropped || GameSocket().PeerGone();
}

// One pass of a wait: the event loop (sleeping up to a few ms while nothing comes) and the socket drained.
void LinkPass(qint64 dueInMs) {
    SleepInEvents(std::clamp<qint64>(dueInMs, 1, 5));
    ServiceLinkSocket();
}
}  // namespace

int IPResendInterval() { return 2 * static_cast<int>(std::clamp<qint64>(onlineLink.RoundTripMs, 200, 500)); }
int IPResendTries() { return 60000 / IPResendInterval(); }

qint64 IPElapsedTime(int mode, qint64& start) {
    return Guard("Commcode:IPElapsedTime", [&]() -> qint64 {
        GoDoEvents();
        if (mode == 1) {
            start = ProgramMs();
            return 0;
        }
        return ProgramMs() - start;
    }, mode);
}

void IPWaitAMoment(int mode, int ms) {
    if (CurrentLinkPort().wait) {
        CurrentLinkPort().wait(mode, ms);
        return;
    }
    Guard("Commcode:IPWaitAMoment", [&] {
        const OnlineLinkState& l = onlineLink;
        const qint64 start = ProgramMs();
        // Not one pass once the link is gone or going: what the peer sent before it went waits for the packet
        // in hand.
        const auto gone = [&l] { return LinkGone() || !l.OnlineGame; };
        while (!gone()) {
            const qint64 passed = ProgramMs() - start;
            LinkPass(ms - passed);
            if (mode == 2 && !l.AwaitingConfirm) return;
            if (mode == 1 && !l.AwaitingReceipt) return;
            if (mode == 3 && l.PeerWaitingForMove && !l.DataArrived) return;
            if (ProgramMs() - start > ms) return;
        }
    }, mode, ms);
}

namespace {
// The level-4 wait both kinds share: up to two intervals for the answer, then a repeat each interval until the
// flag clears, `stop` (asked before each pass) ends it, or the tries run out and the link is given up.
template <class Stop, class Repeat>
void Level4Wait(int mode, int& count, const bool& awaiting, Stop stop, Repeat repeat, bool passAfterRepeat) {
    if (count != 0) return;
    count = 1;
    const int interval = IPResendInterval();
    const int tries = IPResendTries();
    IPWaitAMoment(mode, 2 * interval);
    const qint64 start = ProgramMs();
    qint64 due = interval;
    while (awaiting && !stop()) {
        LinkPass(due - (ProgramMs() - start));
        if (const qint64 passed = ProgramMs() - start; passed >= due) {
            // Intervals that passed while another wait ran inside this one count, but bring one repeat.
            for (; passed >= due; due += interval) ++count;
            if (awaiting) repeat();
            if (count >= tries) {
                IPGiveUpWait();
                break;
            }
            if (passAfterRepeat) LinkPass(0);
        }
    }
    count = 0;
}
}  // namespace

void IPAwaitingReceipt() {
    Guard("Commcode:IPAwaitingReceipt", [] {
        OnlineLinkState& l = onlineLink;
        Level4Wait(1, l.ReceiptWaitCount, l.AwaitingReceipt, [] { return DoIPActionsAndDropPending(); },
                   [] { IPResendData(); }, false);
    });
}

void IPAwaitingConfirm() {
    Guard("Commcode:IPAwaitingConfirm", [] {
        OnlineLinkState& l = onlineLink;
        if (l.DropPending != 0) return;
        // A link that is gone, or going once the running action ends, confirms nothing more: the wait ends.
        Level4Wait(2, l.ConfirmWaitCount, l.AwaitingConfirm, [] { return LinkGone() || onlineLink.DropPending != 0; },
                   [&l] { IPSend(wcReceipt, QString::number(l.InPacketSeq)); }, true);
        // A peer that has closed confirms nothing more, nor sends again what came after: that is handled as it is.
        if (GameSocket().PeerGone()) l.AwaitingConfirm = false;
    });
}

void IPResendData() {
    Guard("Commcode:IPResendData", [] {
        OnlineLinkState& l = onlineLink;
        const int s = l.OutPacketSeq;
        if (s < 1 || s > 9) return;  // nothing was sent since the reset
        l.OutPacketSeq = IPPrevPacketSeq(s);
        IPSend(l.ResendCodes[s], l.ResendData[s]);
    });
}

void IPWaitForAck() {
    Guard("Commcode:IPWaitForAck", [] {
        OnlineLinkState& l = onlineLink;
        if (l.LinkLevel >= 2) {
            l.AwaitingReply = false;
            return;
        }
        QString first;
        if (l.LastSentCode == wcFirstDeal)
            first = QStringLiteral("Waiting for opponent to acknowledge start of game.") + kCrLf + kCrLf;
        bool remind = true;
        qint64 start = ProgramMs();
        for (;;) {
            if (l.LinkLevel > 1) {
                l.AwaitingReply = false;
                return;
            }
            const int state = GameSocket().State();
            if (state == sckClosed || state == sckClosing) l.LinkDropped = true;
            if (!l.AwaitingReply || l.LinkDropped || !l.OnlineGame || GameSocket().PeerGone()) {
                l.AwaitingReply = false;
                return;
            }
            LinkPass(15000 - (ProgramMs() - start));
            if (remind && ProgramMs() - start > 15000) {
                const QString text = first + QStringLiteral("No response has been received in the last ") +
                                     QStringLiteral("15") + QStringLiteral(" seconds.") + kCrLf + kCrLf +
                                     QStringLiteral("You can be reminded in another ") + QStringLiteral("15") +
                                     QStringLiteral(" seconds,") + kCrLf + QStringLiteral("wait indefinitely, or disconnect.");
                first.clear();
                const int answer = ShowMessage(text, 2, QStringLiteral("Remind"), QStringLiteral("Wait"),
                                               QStringLiteral("Disconnect"), {}, 1,
                                               QStringLiteral("Waiting For Remote Opponent"));
                if (answer == 3) {
                    IPLinkPrepareDrop(true);
                    return;
                }
                if (answer == 2) remind = false;
                start = ProgramMs();
            }
        }
    });
}

void IPGiveUpWait() {
    Guard("Commcode:IPGiveUpWait", [] {
        // A wait of the action that unwinds from a drop under way only leaves.
        if (onlineLink.LinkDropped || onlineLink.DropPending != 0) return;
        // Told once a link, like every notice of its end: a second wait that gives up only leaves.
        if (std::exchange(onlineLink.DropNoticeShown, true)) {
            ClickOnlineDisconnect();
            return;
        }
        ShowMessage(QStringLiteral("Your opponent's computer has not responded") + kCrLf +
                        QStringLiteral("to repeated attempts to verify the connection") + kCrLf +
                        QStringLiteral("during the past 60 seconds.") + kCrLf + kCrLf +
                        QStringLiteral("You are no longer online."),
                    2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Connection Timed Out"));
        ClickOnlineDisconnect();
    });
}
