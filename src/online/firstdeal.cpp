// The first online deal: the host's seed ("DF"), the guest's confirmation ("AK" "DEAL"), the parking of the offline
// game and round 1 dealt from the same deck on both sides.
#include "online/online.h"

#include <QCoreApplication>

#include <cmath>

#include "game/gamestate.h"
#include "online/onlinesettingsstate.h"
#include "online/link.h"
#include "online/linksocket.h"
#include "online/onlineprefs.h"
#include "online/wirecodes.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/panels.h"
#include "table/statusbar.h"

// handle: the rules' procedures, installed once at the start and kept for the program's life.
OnlineRules onlineRules;

namespace {
const QString kCrLfText = QStringLiteral("\r\n");

// The peer's online name as this side shows it: letters, digits, blanks, "-" and "_", at most 20 of them.
QString ShownPeerName(const QString& name) {
    QString shown;
    for (const QChar c : name) {
        if (shown.size() == 20) break;
        if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
            c == QLatin1Char('_'))
            shown += c;
    }
    return shown.trimmed();
}

// The seed of a "DF": the number after the first "=" (the whole data without one), a whole number below 10^10.
bool ReadFirstSeed(const QString& data, double& seed) {
    const qsizetype eq = data.indexOf(QLatin1Char('='));
    const QString text = (eq >= 0 ? data.mid(eq + 1) : data).trimmed();
    if (text.isEmpty() || text.size() > 10) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    seed = text.toDouble();
    return true;
}

void RunFirstOnlineDeal() {
    Guard("Commcode:DoFirstOnlineDeal", [] {
        OnlineLinkState& l = onlineLink;
        if (!l.OnlineGame) return;
        OfflineGameState(1, selNormal);
        OnlinePrefsDecode(l.AgreedRuleMask);
        if (!l.OnlineGame) return;
        if (onlineRules.startSession) onlineRules.startSession();
        l.SeedExchangeMode = l.OnlineSide == 1 ? 1 : 2;
        if (onlineRules.shuffle) onlineRules.shuffle();
        if (l.OnlineSide == 1) {
            l.PeerDealAck = false;
            if (IPSend(wcFirstDeal, NumberText(game.DealSeed))) {
                if (onlineSettings.OnlineMinDialog) {
                    l.DealConfirmed = true;
                } else if (!l.PeerDealAck) {
                    l.DealConfirmed = false;
                    const int answer = ShowMessage(
                        QStringLiteral("The game will commence when your opponent") + kCrLfText +
                            QStringLiteral("acknowledges that they are ready.") + kCrLfText + kCrLfText +
                            QStringLiteral("This message will be removed when") + kCrLfText +
                            QStringLiteral("acknowledgement has been received.") + kCrLfText + kCrLfText +
                            QStringLiteral("If you get weary of waiting, you may disconnect."),
                        2, QStringLiteral("Disconnect"), {}, {}, {}, 0, QStringLiteral("Awaiting Confirmation"));
                    // The box closed by the peer's answer, not by the button.
                    if (!l.DealConfirmed && answer != 1 && l.PeerDealAck) l.DealConfirmed = true;
                } else {
                    l.DealConfirmed = true;
                    ShowMessage(QStringLiteral("Your opponent is ready to start."), 2, QStringLiteral("OK"), {}, {}, {},
                                0, QStringLiteral("Confirmation Received"));
                }
                if (!l.DealConfirmed) {
                    IPLinkPrepareDrop(true);
                } else {
                    l.DealConfirmed = false;
                }
            }
        }
        if (!l.OnlineGame) return;
        SetButtonPositions();
        RedrawStatusBar(true);
        l.PeerLinkLevel = std::max(l.PeerLinkLevel, 1);
        l.LinkLevel = std::min(l.PeerLinkLevel, 4);
        if (l.LinkLevel > 2) {
            l.PacketTerminator = kCrLfText;
            l.FramingGrace = true;
        }
        if (onlineRules.dealFirstRound) onlineRules.dealFirstRound();
        l.FramingGrace = false;
    });
}
}  // namespace

void DoFirstOnlineDeal() {
    // The packet that asked for the deal is handled to its end first: the game the deal starts runs from the
    // event loop, where the peer's packets reach it. A pass of the event loop inside that packet's handling
    // (its last sends spin it) is too early: the packets that come meanwhile would wait for the whole game.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
        if (onlineLink.DispatchDepth > 0) {
            DoFirstOnlineDeal();
        } else {
            GameAction action;
            RunFirstOnlineDeal();
        }
    }, Qt::QueuedConnection);
}

void OfflineGameState(int mode, int selector) {
    Guard("Commcode:OfflineGameState", [&] {
        if (onlineRules.offlineGameState) onlineRules.offlineGameState(mode, selector);
    }, mode, selector);
}

void IPFirstDealOffered(const QString& data) {
    Guard("Commcode:IPFirstDealOffered", [&] {
        OnlineLinkState& l = onlineLink;
        // Only a guest in an agreed game that has not dealt yet takes a first deal; the level is fixed by it.
        double seed = 0;
        if (l.OnlineSide != 2 || !l.OnlineGame || l.LinkLevel != 0) {
            IPProtocolError(QStringLiteral("a first deal out of turn"));
            return;
        }
        if (!ReadFirstSeed(data, seed)) {
            IPProtocolError(QStringLiteral("a deal seed that cannot be read"));
            return;
        }
        int answer = 2;
        if (!onlineSettings.OnlineMinDialog) {
            answer = ShowMessage(QStringLiteral("Connection confirmed.") + kCrLfText + kCrLfText +
                                     QStringLiteral("Your opponent is \"") + ShownPeerName(l.PeerOnlineName) +
                                     QStringLiteral("\"") + kCrLfText + kCrLfText +
                                     QStringLiteral("Your opponent is ready to deal."),
                                 2, QStringLiteral("Disconnect"), QStringLiteral("OK"), {}, {}, 2,
                                 kProgramTitle + QStringLiteral(" - Online"));
        }
        if (!l.OnlineGame) {
            const QString text = answer == 1 ? QStringLiteral("You are no longer online.")
                                             : QStringLiteral("Your opponent has disconnected.") + kCrLfText +
                                                   kCrLfText + QStringLiteral("You are not online");
            ShowMessage(text, 2, QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle + QStringLiteral(" - Offline"));
            return;
        }
        if (answer == 1) {
            IPLinkPrepareDrop(true);
            return;
        }
        if (IPSend(wcAck, QStringLiteral("DEAL"))) {
            l.SharedSeed = seed;
            DoFirstOnlineDeal();
        }
    }, data);
}
