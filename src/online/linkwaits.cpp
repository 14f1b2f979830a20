// The game link's waits: the level-4 waits for a receipt and for a confirmation with their resending and the
// give-up, the wait for an "AK" with its reminder, and the timed wait. Each wait keeps its own start, so a wait
// nested in another's passes never shifts the outer one's resends or give-up.
#include <algorithm>

#include "online/link.h"
#include "online/linkpacket.h"
#include "online/linksocket.h"
#include "online/online.h"
#include "platform/errors.h"
#include "shell/general.h"
#include "shell/message.h"

namespace {
bool LinkGone() {
    const int s = GameSocket().State();
    return s != sckConnected || onlineLink.LinkDropped;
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
        for (;;) {
            const qint64 passed = ProgramMs() - start;
            LinkPass(ms - passed);
            if (mode == 2 && !l.AwaitingConfirm) return;
            if (mode == 1 && !l.AwaitingReceipt) return;
            if (mode == 3 && l.PeerWaitingForMove && !l.DataArrived) return;
            if (l.LinkDropped || !l.OnlineGame) return;
            if (ProgramMs() - start > ms) return;
        }
    }, mode, ms);
}

void IPAwaitingReceipt() {
    Guard("Commcode:IPAwaitingReceipt", [] {
        OnlineLinkState& l = onlineLink;
        if (l.ReceiptWaitCount != 0) return;
        l.ReceiptWaitCount = 1;
        const int interval = IPResendInterval();
        const int tries = IPResendTries();
        IPWaitAMoment(1, 2 * interval);
        const qint64 start = ProgramMs();
        qint64 due = interval;
        while (l.AwaitingReceipt) {
            if (DoIPActionsAndDropPending()) break;
            LinkPass(due - (ProgramMs() - start));
            if (const qint64 passed = ProgramMs() - start; passed >= due) {
                // Intervals that passed while another wait ran inside this one count, but bring one resend.
                for (; passed >= due; due += interval) ++l.ReceiptWaitCount;
                if (l.AwaitingReceipt) IPResendData();
                if (l.ReceiptWaitCount >= tries) {
                    IPGiveUpWait();
                    break;
                }
            }
        }
        l.ReceiptWaitCount = 0;
    });
}

void IPAwaitingConfirm() {
    Guard("Commcode:IPAwaitingConfirm", [] {
        OnlineLinkState& l = onlineLink;
        if (l.ConfirmWaitCount != 0) return;
        l.ConfirmWaitCount = 1;
        const int interval = IPResendInterval();
        const int tries = IPResendTries();
        IPWaitAMoment(2, 2 * interval);
        const qint64 start = ProgramMs();
        qint64 due = interval;
        // A link that is gone confirms nothing more: the wait ends with it.
        while (l.AwaitingConfirm && !LinkGone()) {
            LinkPass(due - (ProgramMs() - start));
            if (const qint64 passed = ProgramMs() - start; passed >= due) {
                for (; passed >= due; due += interval) ++l.ConfirmWaitCount;
                if (l.AwaitingConfirm) IPSend(QStringLiteral("xR"), QString::number(l.InPacketSeq));
                if (l.ConfirmWaitCount >= tries) {
                    IPGiveUpWait();
                    break;
                }
                LinkPass(0);
            }
        }
        l.ConfirmWaitCount = 0;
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
        if (l.LastSentCode == QLatin1String("DF"))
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
            if (!l.AwaitingReply || l.LinkDropped || !l.OnlineGame) {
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
        ShowMessage(QStringLiteral("Your opponent's computer has not responded") + kCrLf +
                        QStringLiteral("to repeated attempts to verify the connection") + kCrLf +
                        QStringLiteral("during the past 60 seconds.") + kCrLf + kCrLf +
                        QStringLiteral("You are no longer online."),
                    2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Connection Timed Out"));
        ClickOnlineDisconnect();
    });
}
