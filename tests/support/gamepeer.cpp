// One player's copy of the game in an online game against another copy, in a process of its own: the game's
// own rules, first deal and AutoPilot, over the real link on 127.0.0.1. The host listens on PORT, the guest
// connects to it; the handshake's outcome (the same rules, minimal dialogs) is set directly. An offline game is
// dealt first and parked by the first deal; after ROUNDS rounds the AutoPilot stops and the link ends.
//   gamepeer host|guest PORT ROUNDS [seed S] [games G] [rounds R] [rules WORD] [animate] [hand] [deal KIND]
//     [points P] [leave]   (gamepeerhand.h; "leave": the Disconnect command as soon as its last game is
//     recorded, without waiting for the peer)
//   gamepeer host|guest PORT 0 drop PHASE WAY REHOSTPORT   (the drop test: see the block "Leaving at a phase")
// Prints every deal ("DEAL game round redeal deck..."), every round recorded ("ROUND game n player opponent"),
// each finished game as it ends ("GAME player opponent"), the game in play's scores ("SCORES player opponent"),
// whether the link held to the end ("LINK ok", or "LINK dropped" and why, then its last packets: "LAST in|out
// digit code=data") and whether the offline game is back as it was ("OFFLINE same" or "OFFLINE differs"). Every
// move text as it is sent and as the peer's arrives: "SENT game round deal first text", "GOT game round deal first text" (first:
// 1 when this side started the round), each sent one followed by the melds on the table ("TABLE" and each meld's
// kind/suit/high/low:cards); played by hand, "UNDO game round" and "REVERT game round" as well.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <functional>
#include <deque>
#include <cstdio>
#include <cstring>

#include "fastclock.h"
#include "peermeeting.h"
#include "game/endroundstate.h"
#include "game/onlinegamestate.h"
#include "online/commform.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/shutdown.h"

#include "game/ai/autoplay.h"
#include "game/ai/oppnent.h"
#include "game/ai/tipday.h"
#include "game/backups.h"
#include "game/gamectrl.h"
#include "game/onlinegame.h"
#include "gamepeerhand.h"
#include "game/roundscoreview.h"
#include "game/scoring/scoringstate.h"
#include "online/onlinesettingsstate.h"
#include "online/link.h"
#include "online/linksocket.h"
#include "online/online.h"
#include "online/onlineprefs.h"
#include "prefs/prefs.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/random.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"

namespace {
void Print(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toLatin1().constData(), stdout);
    std::fflush(stdout);
}

QByteArray OfflineSnapshot() { return FormatBackup(BackupImage{game, carddisp.SplitSlot}, false); }

// Told of every round and game the scoring records, as it records them.
std::function<void(int, int)> roundRecorded, gameRecorded;
}  // namespace

// The scoring's own calls, wrapped at link time (links.cmake): the end of a game records its last round and
// clears the rounds with no event in between, so no sample of the table could see that round.
extern "C" bool __real__Z20AddRoundToScoreboardii(int playerValue, int oppValue);
extern "C" bool __wrap__Z20AddRoundToScoreboardii(int playerValue, int oppValue) {
    const bool added = __real__Z20AddRoundToScoreboardii(playerValue, oppValue);
    if (added && roundRecorded) roundRecorded(playerValue, oppValue);
    return added;
}
extern "C" void __real__Z19AddGameToScoreboardiii(int gameNo, int playerTotal, int oppTotal);
extern "C" void __wrap__Z19AddGameToScoreboardiii(int gameNo, int playerTotal, int oppTotal) {
    __real__Z19AddGameToScoreboardiii(gameNo, playerTotal, oppTotal);
    if (gameRecorded) gameRecorded(playerTotal, oppTotal);
}

// ---------------------------------------------------------------- Leaving at a phase
// The drop test's copies connect for real (Direct Host, Direct Guest through the online window, the rule words
// agreed, the first deal) with the link on a fast clock. One side goes away at PHASE by WAY; both report what
// they were told and whether their offline game is back as it was, and a side that was left then hosts again.
//   PHASE: agree (the guest's agreement box, or the host's acceptance box), deal (the host's "DF" sent, the
//     guest's "AK" "DEAL"), turn (its second move sent, not yet receipted), barrier (its first "Dr" sent),
//     score (its first Round Score view), gameend (its first end-of-game question); at score and gameend this
//     side plays as a player who takes every hint, so the views show
//   WAY: leave (the box's Disconnect, or the Disconnect command), close (the window's close: the program's own
//     end), kill (SIGKILL), cut (prints "CUT" and takes nothing in until the test has cut its relay: the file
//     "cut" in its home), none (the side that stays)
// Prints "LISTENING" (host), "BOX title|text" for every box, "CUT", then "OFFLINE same|differs", "PARKED n",
// "OPTIONS same|differs", "ERRORS n", "HOSTING port|none" and "GUEST" once a guest reached the host again.
namespace {
struct DropCase {
    bool host = false;
    QString phase, way;
    quint16 port = 0, rehost = 0;
    bool done = false;  // the way was taken
    int moves = 0;
};

QString OptionsSnapshot() {
    return QStringLiteral("%1 %2 %3 %4 %5").arg(OnlinePrefsEncode()).arg(CountSetOptions()).arg(prefs.QuickDisplay).arg(prefs.NoAnimation).arg(prefs.QuickDeal);
}

// Holds this copy without taking anything in until the test has cut the relay.
void HoldForCut() {
    Print(QStringLiteral("CUT"));
    const QString marker = QDir::homePath() + QStringLiteral("/cut");
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(marker) && t.elapsed() < 10000) QThread::msleep(2);
}

// The window's close box: the end of the session and the program, then the process ends.
void CloseTheWindow() {
    bool cancel = false;
    Form_QueryUnload(cancel, crUser);
    Print(QStringLiteral("CLOSED"));
    FlushStandardStreams();
    std::_Exit(0);
}

// Takes the way out from inside a box or the score view: the answer the box gets (disconnect for "leave").
int LeaveInBox(DropCase& c, int disconnect, int otherwise) {
    c.done = true;
    if (c.way == QLatin1String("leave")) return disconnect;
    if (c.way == QLatin1String("close")) CloseTheWindow();
    if (c.way == QLatin1String("kill")) std::raise(SIGKILL);
    if (c.way == QLatin1String("cut")) HoldForCut();
    return otherwise;
}

// Takes the way out in the middle of the game, right after a packet went out: a command comes from the event
// loop, inside whatever wait runs next; a kill or a cut happens at once.
void LeaveNow(DropCase& c) {
    c.done = true;
    if (c.way == QLatin1String("leave")) QTimer::singleShot(0, [] { ClickOnlineDisconnect(); });
    if (c.way == QLatin1String("close")) QTimer::singleShot(0, [] { CloseTheWindow(); });
    if (c.way == QLatin1String("kill")) std::raise(SIGKILL);
    if (c.way == QLatin1String("cut")) HoldForCut();
}

int RunDropCase(DropCase& c, const QByteArray& offline) {
    SetMsClock(FastTestClock());
    const bool leaving = c.way != QLatin1String("none");
    const bool asHuman = leaving && (c.phase == QLatin1String("score") || c.phase == QLatin1String("gameend"));
    onlineSettings.OnlineMinDialog = true;
    // At the end of a game both copies play to a few points (a setting the link does not agree), so that the
    // first game's end comes after a round or two.
    if (c.phase == QLatin1String("gameend")) prefs.PointsPerGame = 5;
    onlineSettings.OnlineName = c.host ? QStringLiteral("Hostess") : QStringLiteral("Visitor");
    onlineSettings.OnlineIPPort = c.port;
    onlinePrefs.SavedOnlinePrefs = OnlinePrefsEncode();
    // At the agreement the guest's words differ, so that its agreement box shows.
    if (!c.host && c.phase == QLatin1String("agree")) onlinePrefs.SavedOnlinePrefs ^= ruleDoubleGin;
    const QString options = OptionsSnapshot();

    SetMessageResponder([&c, leaving](const MessageRequest& r) {
        QString text = r.text;
        Print(QStringLiteral("BOX ") + r.title + QLatin1Char('|') + text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")));
        if (r.title.endsWith(QLatin1String(" Guest (Direct)"))) return 2;  // OK: listen
        const bool here = leaving && !c.done;
        if (r.title.endsWith(QLatin1String("Preference Agreement"))) {
            const int accept = r.captions[3].isEmpty() ? 3 : 4;
            return here && c.phase == QLatin1String("agree") ? LeaveInBox(c, 1, accept) : accept;
        }
        if (r.title.endsWith(QLatin1String(" - Guest Acceptance")))
            return here && c.phase == QLatin1String("agree") ? LeaveInBox(c, 1, 3) : 3;
        if (r.title.startsWith(QLatin1String("END OF GAME")))
            return here && c.phase == QLatin1String("gameend") ? LeaveInBox(c, 2, 1) : 1;
        return r.defaultButton;
    });
    SetRoundScoreResponder([&c, leaving](const RoundScoreView&) {
        return leaving && !c.done && c.phase == QLatin1String("score") ? LeaveInBox(c, 2, 1) : 1;
    });
    SetLinkPacketWatch([&c, leaving](bool sent, const QString& code, const QString& data) {
        if (!leaving || c.done || !sent) return;
        if (c.phase == QLatin1String("deal") &&
            (c.host ? code == QLatin1String("DF") : code == QLatin1String("AK") && data == QLatin1String("DEAL")))
            LeaveNow(c);
        else if (c.phase == QLatin1String("turn") && code == QLatin1String("OR") && ++c.moves == 2)
            LeaveNow(c);
        else if (c.phase == QLatin1String("barrier") && code == QLatin1String("Dr"))
            LeaveNow(c);
    });

    bool everConnected = false;
    QElapsedTimer real;
    real.start();
    if (c.host) {
        ClickOnlineDirectConnect();
        if (!onlineLink.Hosting || GameSocket().State() != sckListening) return 2;
        Print(QStringLiteral("LISTENING"));
    } else {
        SetModalResponder([](QDialog& form) {
            auto* ip = form.findChild<QLineEdit*>(QStringLiteral("HostingIP"));
            auto* request = form.findChild<QPushButton*>(QStringLiteral("Request"));
            if (!ip || !request) return;
            ip->setText(QStringLiteral("127.0.0.1"));
            HostingIP_KeyUp();
            request->click();
        });
        ClickOnlineDirectGuest();
        SetModalResponder({});
    }
    // The handshake, until the game is on or the link has gone again.
    while (!onlineLink.OnlineGame && real.elapsed() < 20000) {
        if (GameSocket().State() == sckConnected) everConnected = true;
        else if (everConnected) break;
        PassEvents(2);
    }
    if (onlineLink.OnlineGame) {
        QTimer human;
        QObject::connect(&human, &QTimer::timeout, [asHuman] {
            if (asHuman && autoPlay.OnlineAutopilot) autoPlay.AutoPlayActive = false;
        });
        human.start(1);
        OnlineAutoLoop(true);
    }
    // Whatever comes late (a second notice, the socket's close after an "EX") comes now.
    for (QElapsedTimer settle; !settle.isValid() || settle.elapsed() < 300;) {
        if (!settle.isValid()) settle.start();
        PassEvents(2);
    }
    if (shell.DevMode) std::fprintf(stderr, "TRACE %s\n%s\n", c.host ? "host" : "guest", CommStackString(30).toLatin1().constData());
    std::fprintf(stderr, "END online %d socket %d hosting %d\n", onlineLink.OnlineGame ? 1 : 0,
                 static_cast<int>(GameSocket().State()), onlineLink.Hosting ? 1 : 0);
    Print(OfflineSnapshot() == offline ? QStringLiteral("OFFLINE same") : QStringLiteral("OFFLINE differs"));
    if (OfflineSnapshot() != offline) {
        // What differs, line by line, for whoever looks into a failed run.
        const QList<QByteArray> was = offline.split('\n'), now = OfflineSnapshot().split('\n');
        for (qsizetype i = 0; i < std::max(was.size(), now.size()); ++i)
            if (was.value(i) != now.value(i))
                std::fprintf(stderr, "OFFLINE line %lld: %s -> %s\n", static_cast<long long>(i), was.value(i).constData(), now.value(i).constData());
    }
    Print(QStringLiteral("PARKED %1").arg(onlineGame.ParkedGame ? 1 : 0));
    Print(OptionsSnapshot() == options ? QStringLiteral("OPTIONS same") : QStringLiteral("OPTIONS differs ") + OptionsSnapshot() + QStringLiteral(" was ") + options);
    Print(QStringLiteral("ERRORS %1").arg(DeliveredErrorCount()));
    if (c.rehost == 0) return 0;
    // Hosting again: a host that still waits goes on waiting; else Direct Host on the port given.
    if (!onlineLink.Hosting) {
        bool portTaken = false;
        SetMessageResponder([&portTaken](const MessageRequest& r) {
            portTaken = portTaken || r.title == QLatin1String("Initialization Failed");
            return r.title.endsWith(QLatin1String(" Guest (Direct)")) ? 2 : r.defaultButton;
        });
        onlineSettings.OnlineIPPort = c.rehost;
        ClickOnlineDirectConnect();
        // The port given went to another connection of the machine meanwhile: one the system picks.
        if (portTaken && !onlineLink.Hosting) {
            onlineSettings.OnlineIPPort = 0;
            ClickOnlineDirectConnect();
        }
    }
    if (!onlineLink.Hosting || GameSocket().State() != sckListening) {
        Print(QStringLiteral("HOSTING none"));
        return 0;
    }
    Print(QStringLiteral("HOSTING %1").arg(GameSocket().LocalPort()));
    for (real.restart(); real.elapsed() < 10000 && GameSocket().State() != sckConnected;) PassEvents(2);
    if (GameSocket().State() == sckConnected) Print(QStringLiteral("GUEST"));
    IPClose();
    return 0;
}
}  // namespace
// ---------------------------------------------------------------- end of the block

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 4) return 3;
    const bool host = std::strcmp(argv[1], "host") == 0;
    const quint16 port = static_cast<quint16>(QByteArray(argv[2]).toUInt());
    const gamepeer::Options options = gamepeer::ReadOptions(argc, argv, 4);
    const int rounds = options.rounds > 0 ? options.rounds : QByteArray(argv[3]).toInt();
    InstallOnlineRules();
    if (!options.deal.isEmpty()) {
        // The first online deal's shuffle, then the cards the kind asks for put in their places.
        onlineRules.shuffle = [shuffle = onlineRules.shuffle, kind = options.deal] {
            shuffle();
            if (!gamepeer::ArrangeDeal(kind, game.Deck, game.StockSize)) std::fprintf(stderr, "no deal %s\n", qPrintable(kind));
        };
    }
    // GAMEPEER_TRACE: the link's trace of its last packets goes to the error stream at the end.
    const bool trace = qEnvironmentVariableIsSet("GAMEPEER_TRACE");
    prefs = DefaultPrefs();
    prefs.AutoStart = true;
    prefs.NoAnimation = prefs.QuickDeal = prefs.QuickDisplay = true;
    if (options.animate) prefs.NoAnimation = false;
    if (options.points > 0) prefs.PointsPerGame = options.points;
    prefs.NoStartReminder = true;
    onlineSettings.OnlineMinDialog = true;
    shell.DevMode = trace;
    // The boxes shown go to the error stream, for whoever looks into a failed run.
    SetMessageResponder([](const MessageRequest& r) {
        std::fputs(("BOX " + r.title + ": " + r.text + QLatin1Char('\n')).toLatin1().constData(), stderr);
        return r.defaultButton;
    });
    SetRoundScoreResponder([](const RoundScoreView&) { return 1; });
    // No tip of the day: a game that ends as the link ends would offer it, in a window of its own.
    SetTipWindowStandIn([] {});

    // The player's offline game: a round dealt, the player to move.
    SetOpponentTurnStandIn([] {});
    SetSeedClock([host] { return host ? 1000.25 : 2000.5; });
    InitiateRedeal(selNormal, false);
    SetOpponentTurnStandIn({});
    SetSeedClock({});
    if (options.seed != 0) SetSeedClock([s = options.seed] { return s; });
    const QByteArray offline = OfflineSnapshot();
    if (argc >= 8 && std::strcmp(argv[4], "drop") == 0) {
        DropCase c;
        c.host = host;
        c.port = port;
        c.phase = QString::fromLatin1(argv[5]);
        c.way = QString::fromLatin1(argv[6]);
        c.rehost = static_cast<quint16>(QByteArray(argv[7]).toUInt());
        return RunDropCase(c, offline);
    }
    // The offline game's deck: the table may still hold it for a moment after the link's level is fixed.
    QString offlineDeck;
    for (int p = 1; p <= game.StockSize; ++p) offlineDeck += QLatin1Char(' ') + QString::number(game.Deck[p]);

    const QString side = host ? QStringLiteral("host") : QStringLiteral("guest");
    if (host) {
        if (!IPListen(port)) return 2;
        peermeeting::Reached(side, QStringLiteral("listening"));
        for (int i = 0; i < 20000 && GameSocket().State() != sckConnected; ++i) PassEvents(1);
    } else {
        // The guest connects once the host listens; without a meeting folder it tries again until it does (a
        // refused try shows the box of a link lost, which the link's real end then no longer shows).
        QElapsedTimer t;
        t.start();
        while (!peermeeting::OtherReached(side, QStringLiteral("listening")) && t.elapsed() < 20000) PassEvents(5);
        while (GameSocket().State() != sckConnected && t.elapsed() < 20000) {
            if (GameSocket().State() == sckClosed) GameSocket().Connect(QStringLiteral("127.0.0.1"), port);
            PassEvents(5);
        }
    }
    if (GameSocket().State() != sckConnected) return 2;
    onlineLink.DropNoticeShown = false;  // a new link, as the online window starts one
    onlineLink.OnlineSide = host ? 1 : 2;
    onlineLink.PeerLinkLevel = 4;
    onlineLink.AgreedRuleMask = options.rules >= 0 ? options.rules : OnlinePrefsEncode();
    onlineLink.HandshakeDone = true;
    onlineLink.OnlineGame = true;

    // Every move text, as it goes out and as it comes in. A packet sent again for want of its receipt (the same
    // digit and text as the last move sent) is the same move: the peer takes it once.
    // The last packets written and handled, for a link that drops.
    std::deque<QString> lastPackets;
    SetLinkPacketWatch([&lastPackets, lastDigit = -1, lastText = QString()](bool sent, const QString& code,
                                                                          const QString& data) mutable {
        lastPackets.push_back(QStringLiteral("LAST %1 %2 %3=%4")
                                  .arg(sent ? QStringLiteral("out") : QStringLiteral("in"))
                                  .arg(onlineLink.LinkLevel >= 2 ? (sent ? onlineLink.OutPacketSeq : onlineLink.InPacketSeq) : 0)
                                  .arg(code, data));
        if (lastPackets.size() > 16) lastPackets.pop_front();
        if (code != QLatin1String("OR")) return;
        if (sent) {
            if (onlineLink.LinkLevel >= 2 && onlineLink.OutPacketSeq == lastDigit && data == lastText) return;
            lastDigit = onlineLink.OutPacketSeq;
            lastText = data;
        }
        Print(QStringLiteral("%1 %2 %3 %4 %5 ")
                  .arg(sent ? QStringLiteral("SENT") : QStringLiteral("GOT"))
                  .arg(game.GameNo)
                  .arg(game.RoundNo)
                  .arg(game.DealsMade)
                  .arg(game.RoundStarter == SeatPlayer ? 1 : 0) +
              data);
        // The melds on the table as this side has them once its move is made: kind/suit/high/low:cards.
        if (sent) {
            QString table = QStringLiteral("TABLE");
            for (int m = 1; m <= game.MeldCount && m <= 19; ++m) {
                const MeldRecord& meld = game.MeldTable[m];
                QList<int> ids;
                for (int k = 1; k <= meld.Count && k <= 14; ++k) ids << meld.Cards[k] / 10;
                std::sort(ids.begin(), ids.end());
                QStringList cards;
                for (int id : ids) cards << QString::number(id);
                table += QStringLiteral(" %1/%2/%3/%4:").arg(meld.Kind).arg(meld.Suit).arg(meld.High).arg(meld.Low) +
                         cards.join(QLatin1Char('.'));
            }
            Print(table);
        }
    });
    // The deals, sampled as the game runs; every round and game as the scoring records it.
    QString lastDeal;
    int roundsSeen = 0, gamesSeen = 0, playerScore = 0, oppScore = 0;
    bool enough = false;  // the rounds or games asked for are recorded
    bool gameOver = false;  // the scores are the last game's totals, as the scoring recorded them
    // Past its rounds or games this copy stops and says so at once: the peer leaves the link only once both
    // have recorded their last round and game.
    const auto checkEnough = [&] {
        if (enough || (roundsSeen < rounds && (options.games <= 0 || gamesSeen < options.games))) return;
        enough = true;
        autoPlay.OnlineAutopilot = false;
        peermeeting::Played(side);
        // Right after the last move: the command comes from the event loop, inside whatever wait runs next.
        if (options.leave) QTimer::singleShot(0, [] { ClickOnlineDisconnect(); });
    };
    roundRecorded = [&](int playerValue, int oppValue) {
        Print(QStringLiteral("ROUND %1 %2 %3 %4").arg(game.GameNo).arg(scoring.RoundCount).arg(playerValue).arg(oppValue));
        ++roundsSeen;
        checkEnough();
    };
    gameRecorded = [&](int playerTotal, int oppTotal) {
        Print(QStringLiteral("GAME %1 %2").arg(playerTotal).arg(oppTotal));
        // The table of the next game may be cleared before the watch looks again.
        playerScore = playerTotal;
        oppScore = oppTotal;
        gameOver = true;
        ++gamesSeen;
        checkEnough();
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Until the first online deal fixes the link's level the table holds the offline game.
        if (!onlineLink.OnlineGame || onlineLink.LinkLevel == 0) return;
        if (game.Deck[1] != 0 && !game.RoundIdle && game.StockPtr > 20) {
            QString deck;
            for (int p = 1; p <= game.StockSize; ++p) deck += QLatin1Char(' ') + QString::number(game.Deck[p]);
            const QString deal =
                QStringLiteral("DEAL %1 %2 %3").arg(game.GameNo).arg(game.RoundNo).arg(game.RedealCount) + deck;
            if (deck != offlineDeck && deal != lastDeal) Print(lastDeal = deal);
        }
        if (gameOver && enough) return;
        gameOver = false;
        playerScore = game.PlayerGameScore;
        oppScore = game.OppGameScore;
    });
    watch.start(2);
    if (host) DoFirstOnlineDeal();
    if (options.hand)
        gamepeer::PlayByHand([&] { return enough; });
    else
        OnlineAutoLoop(true);
    // The link ends once the peer is past its rounds too: until then it may still play or score the last one (a
    // peer that stopped first, inside a wait for this copy's next deal or move, is let go by this copy's leaving).
    for (QElapsedTimer meeting; onlineLink.OnlineGame && !options.leave && !peermeeting::OtherPlayed(side);) {
        if (!meeting.isValid()) meeting.start();
        if (meeting.elapsed() > 60000) break;
        PassEvents(2);
    }
    watch.stop();

    if (trace) std::fprintf(stderr, "TRACE\n%s\n", CommStackString(30).toLatin1().constData());
    // The link held until this side was past its games and rounds, or it dropped: then its last packets.
    if (enough && onlineLink.ProtocolFault.isEmpty()) {
        Print(QStringLiteral("LINK ok"));
    } else {
        Print(QStringLiteral("LINK dropped ") +
              (onlineLink.ProtocolFault.isEmpty() ? QStringLiteral("before the end") : onlineLink.ProtocolFault));
        for (const QString& p : lastPackets) Print(p);
    }
    std::fprintf(stderr, "END online %d pilot %d socket %d\n", onlineLink.OnlineGame ? 1 : 0,
                 autoPlay.OnlineAutopilot ? 1 : 0, static_cast<int>(GameSocket().State()));
    Print(QStringLiteral("SCORES %1 %2").arg(playerScore).arg(oppScore));
    if (onlineLink.OnlineGame) IPLinkPrepareDrop(false);
    for (int i = 0; i < 200 && GameSocket().State() != sckClosed; ++i) PassEvents(2);
    // The end of the link puts the offline game back; until that is built, the peer does it here.
    if (onlineGame.ParkedGame) {
        Print(QStringLiteral("RESTORED BY PEER"));
        OfflineGameState(3, 803);
    }
    Print(OfflineSnapshot() == offline ? QStringLiteral("OFFLINE same") : QStringLiteral("OFFLINE differs"));
    return 0;
}
