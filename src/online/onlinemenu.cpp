/*
 * Runs the Online menu's status, preferences, find and disconnect commands. The status texts are
 * put together from the shared link state at the moment of the call, so an open box shows how
 * things stood when it was opened. The preferences command stores the rule word from which the
 * next agreement with a peer starts. The find command clears the last search before its form
 * opens, and tidies up only when that form was cancelled.
 */
#include "online/online.h"

#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "media/sound.h"
#include "online/addresses.h"
#include "online/commform.h"
#include "online/connect.h"
#include "online/forum.h"
#include "online/forumstate.h"
#include "online/hostlist.h"
#include "online/link.h"
#include "online/linksocket.h"
#include "online/connectstate.h"
#include "online/locallink.h"
#include "online/locallinkstate.h"
#include "online/onlineprefsstate.h"
#include "online/onlinesettingsstate.h"
#include "online/prefneg.h"
#include "platform/errors.h"
#include "shell/messagestate.h"
#include "prefs/options.h"
#include "shell/entrystate.h"
#include "shell/message.h"
#include "shell/pointers.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QChar kQuote = QLatin1Char('"');

// The order of the tests is the priority, since several flags may be set together: with
// AwaitingReply and Receiving both true, the line tells of the acknowledgement. The opponent's
// turn counts only once the link flags above it are all clear.
QString StatusLine() {
    const OnlineLinkState& l = onlineLink;
    if (l.AwaitingReply) return QStringLiteral("Status: Waiting for acknowledgement");
    if (l.AwaitingReceipt) return QStringLiteral("Status: Waiting for read receipt");
    if (l.AwaitingConfirm) return QStringLiteral("Status: Waiting for read receipt confirmation");
    if (l.PeerDealRequest) return QStringLiteral("Status: Waiting to deal");
    if (l.PeerDealDone) return QStringLiteral("Status: Waiting to play");
    if (l.Transmitting) return QStringLiteral("Status: Transmitting");
    if (l.Receiving) return QStringLiteral("Status: Receiving");
    if (game.PlayStatus == psOpponentsTurn) return QStringLiteral("Status: Waiting for opponent");
    return QStringLiteral("Status: Ready");
}
}  // namespace

QString OnlineStatusTitle() {
    const OnlineLinkState& l = onlineLink;
    if (!l.OnlineGame) return QStringLiteral("Online Status");
    return (l.OnlineSide == 1 ? QStringLiteral("Host ") : QStringLiteral("Guest ")) + QStringLiteral("Online Status");
}

QString OnlineStatusText() {
    return GuardOr("Commcode:OnlineStatusText", QString(), [] {
        const OnlineLinkState& l = onlineLink;
        QString t = QStringLiteral("Your online name is ") + kQuote + onlineSettings.OnlineName + kQuote + kCrLf;
        // A local host name of "Unknown" leaves the address lines out; otherwise GetIPAddresses
        // runs before the addresses are read.
        if (WS_GetLocalHostName() != QLatin1String("Unknown")) {
            GetIPAddresses();
            if (addresses.SingleIPAddress) {
                t += QStringLiteral("Your IP Address is ") + addresses.LocalIPAddress + kCrLf;
            } else {
                t += QStringLiteral("Your Local IP Address is ") + addresses.LocalIPAddress + kCrLf +
                     QStringLiteral("Your Public IP Address is ") + addresses.PublicIPAddress + kCrLf;
            }
        }
        if (!l.OnlineGame) {
            t += kCrLf + (l.Hosting ? QStringLiteral("Online Status: Waiting As Host")
                                    : QStringLiteral("Online Status: Not Connected"));
            if (l.Hosting) t += kCrLf + kCrLf + QStringLiteral("Listening on port: ") + QString::number(l.LinkPort);
        } else {
            const bool host = l.OnlineSide == 1;
            t += kCrLf + (host ? QStringLiteral("Your guest is ") : QStringLiteral("Your host is ")) + kQuote +
                 onlineLink.PeerOnlineName + kQuote + kCrLf +
                 (host ? QStringLiteral("Guest IP Address: ") : QStringLiteral("Host IP Address: ")) +
                 connection.ConnectedAddress;
            t += kCrLf + kCrLf + QStringLiteral("Connected on port: ") + QString::number(l.LinkPort) + kCrLf +
                 QStringLiteral("Protocol level: ") + QString::number(l.LinkLevel);
            // At level 4 in developer mode, a RoundTripMs of 40 and a MinRoundTripMs of 25 give
            // "Protocol level: 4 at 40/25 millisecs".
            if (shell.DevMode && l.LinkLevel == 4)
                t += QStringLiteral(" at ") + QString::number(l.RoundTripMs) + QLatin1Char('/') +
                     QString::number(l.MinRoundTripMs) + QStringLiteral(" millisecs");
        }
        return t + kCrLf + kCrLf + StatusLine();
    });
}

void ClickOnlineStatus() {
    Guard("Commcode:ClickOnlineStatus", [] {
        const QString title = OnlineStatusTitle();
        SpeakOut(0, title);
        const QString text = OnlineStatusText();
        // The trace fills only in developer mode, and stays filled after the Shift path has ended it.
        const QString trace = CommStackString(30);
        // Without a trace the second label stays empty, and answer 2 is then ignored below.
        const QString detail = trace.isEmpty() ? QString() : QStringLiteral("Detail");
        const int answer = ShowMessage(text, 2, QStringLiteral("OK"), detail, {}, {}, 1, title);
        QString last = text;
        if (answer == 2 && !trace.isEmpty()) {
            ShowMessage(trace, 2, QStringLiteral("OK"), {}, {}, {}, 1, title);
            last = trace;
        }
        // The developer's way out of developer mode: the last box closed with Shift held.
        if (message.ShiftClick && !trace.isEmpty()) {
            // Taken down before the box comes up again, so that this click is not left standing
            // for a later reader of the flag. Developer mode ends after that box has closed.
            message.ShiftClick = false;
            ShowMessage(last, 2, QStringLiteral("OK"), QStringLiteral("Detail"), {}, {}, 1, title);
            shell.DevMode = false;
        }
    });
}

void ClickOnlinePrefs() {
    Guard("Commcode:ClickOnlinePrefs", [] {
        ShowPrefNeg(pnDefault);
        // Stored however the form was closed.
        onlinePrefs.SavedOnlinePrefs = onlinePrefs.OnlineRulePrefs;
        // Memory and the player's section must hold the same word: the rule agreement starts from
        // SavedOnlinePrefs, and OnlineOptionsRead fills that from the section.
        IniWrite(players.PlayerName, QStringLiteral("OnlinePrefs"), onlinePrefs.SavedOnlinePrefs, -1);
    });
}

void ClickOnlineFind() {
    Guard("Commcode:ClickOnlineFind", [] {
        if (!DefaultOnlineName(true)) return;
        commForm.ForumScanned = false;
        hostList.HostStates.fill(0);
        CommFormSetup(2);
        ShowCommForm();
        // Hidden because a connection was made: nothing more.
        if (!commForm.CommFormCancelled) return;
        // A player who waits as host keeps the forum session and the announcement.
        if (localLink.LocalLinkActive && !onlineLink.Hosting) {
            // The search may be cancelled with a reply still owed. The local link sends a message
            // only once the previous one was answered, so the wait is dropped before the forum
            // session is closed.
            localLink.AwaitingReply = false;
            FTPClose();
        }
        // Reset on the cancelled path only: after a connection was made, GuestAccepted may still
        // need SelectedHost to find the host's file.
        hostList.SelectedHost = 0;
        SetMousePointer(ptNormal);
    });
}

void ClickOnlineDisconnect() {
    Guard("Commcode:ClickOnlineDisconnect", [] {
        // This is the game link's flag, not the local link's of the same name. Both fields are set
        // before the drop begins, so that it starts with no reply outstanding.
        onlineLink.AwaitingReply = false;
        onlineLink.LinkCloseState = 1;
        IPLinkPrepareDrop(true);
    });
}
