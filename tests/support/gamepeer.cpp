// One player's copy of the game in an online game against another copy, in a process of its own: the game's
// own rules, first deal and AutoPilot, over the real link on 127.0.0.1. The host listens on PORT, the guest
// connects to it; the handshake's outcome (the same rules, minimal dialogs) is set directly. An offline game is
// dealt first and parked by the first deal; after ROUNDS rounds the AutoPilot stops and the link ends.
//   gamepeer host|guest PORT ROUNDS
// Prints every deal ("DEAL game round redeal deck..."), every round recorded ("ROUND game n player opponent"),
// then the finished games ("GAME player opponent"), the game in play's scores ("SCORES player opponent") and
// whether the offline game is back as it was ("OFFLINE same" or "OFFLINE differs").
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "game/ai/autoplay.h"
#include "game/ai/oppnent.h"
#include "game/backups.h"
#include "game/gamectrl.h"
#include "game/onlinegame.h"
#include "game/roundscoreview.h"
#include "game/scoring/scoreboard.h"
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
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 4) return 3;
    const bool host = std::strcmp(argv[1], "host") == 0;
    const quint16 port = static_cast<quint16>(QByteArray(argv[2]).toUInt());
    const int rounds = QByteArray(argv[3]).toInt();
    InstallOnlineRules();
    // GAMEPEER_TRACE: the link's trace of its last packets goes to the error stream at the end.
    const bool trace = qEnvironmentVariableIsSet("GAMEPEER_TRACE");
    prefs = DefaultPrefs();
    prefs.AutoStart = true;
    prefs.NoAnimation = prefs.QuickDeal = prefs.QuickDisplay = true;
    prefs.NoStartReminder = true;
    onlineSettings.OnlineMinDialog = true;
    shell.DevMode = trace;
    // The boxes shown go to the error stream, for whoever looks into a failed run.
    SetMessageResponder([](const MessageRequest& r) {
        std::fputs(("BOX " + r.title + ": " + r.text + QLatin1Char('\n')).toLatin1().constData(), stderr);
        return r.defaultButton;
    });
    SetRoundScoreResponder([](const RoundScoreView&) { return 1; });

    // The player's offline game: a round dealt, the player to move.
    SetOpponentTurnStandIn([] {});
    SetSeedClock([host] { return host ? 1000.25 : 2000.5; });
    InitiateRedeal(selNormal, false);
    SetOpponentTurnStandIn({});
    SetSeedClock({});
    const QByteArray offline = OfflineSnapshot();
    // The offline game's deck: the table may still hold it for a moment after the link's level is fixed.
    QString offlineDeck;
    for (int p = 1; p <= game.StockSize; ++p) offlineDeck += QLatin1Char(' ') + QString::number(game.Deck[p]);

    if (host) {
        if (!IPListen(port)) return 2;
        for (int i = 0; i < 20000 && GameSocket().State() != sckConnected; ++i) PassEvents(1);
    } else {
        // The host may not listen yet: the guest tries again until it does.
        QElapsedTimer t;
        t.start();
        while (GameSocket().State() != sckConnected && t.elapsed() < 20000) {
            if (GameSocket().State() == sckClosed) GameSocket().Connect(QStringLiteral("127.0.0.1"), port);
            PassEvents(5);
        }
    }
    if (GameSocket().State() != sckConnected) return 2;
    onlineLink.OnlineSide = host ? 1 : 2;
    onlineLink.PeerLinkLevel = 4;
    onlineLink.AgreedRuleMask = OnlinePrefsEncode();
    onlineLink.HandshakeDone = true;
    onlineLink.OnlineGame = true;

    // What the game does, sampled as it runs.
    QString lastDeal;
    int roundsSeen = 0, lastGame = 0, lastRoundCount = 0, gamesPrinted = 0, playerScore = 0, oppScore = 0;
    // The games the session finished, from its list, as they come.
    const auto printGames = [&] {
        QFile list(FinishedGamesListPath());
        if (!list.open(QIODevice::ReadOnly)) return;
        int n = 0;
        for (const QByteArray& line : list.readAll().split('\n')) {
            const QList<QByteArray> f = line.trimmed().split(',');
            if (f.size() != 6 || ++n <= gamesPrinted) continue;
            ++gamesPrinted;
            Print(QStringLiteral("GAME %1 %2").arg(QString::fromLatin1(f[4]), QString::fromLatin1(f[5])));
        }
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
        if (game.GameNo != lastGame) {
            if (lastGame != 0) printGames();
            lastGame = game.GameNo;
            lastRoundCount = 0;
        }
        playerScore = game.PlayerGameScore;
        oppScore = game.OppGameScore;
        while (scoring.RoundCount > lastRoundCount) {
            const RoundRow& r = scoring.RoundsTable[++lastRoundCount];
            Print(QStringLiteral("ROUND %1 %2 %3 %4").arg(game.GameNo).arg(lastRoundCount).arg(r.PlayerValue).arg(r.OppValue));
            if (++roundsSeen >= rounds) autoPlay.OnlineAutopilot = false;
        }
        // Past its rounds this copy stops; the peer may stop first, inside a wait for this copy's next deal or
        // move: after three quiet seconds this copy leaves the link itself.
        static QElapsedTimer pastLimit;
        if (roundsSeen >= rounds && !pastLimit.isValid()) pastLimit.start();
        if (pastLimit.isValid() && pastLimit.elapsed() > 3000 && onlineLink.OnlineGame) IPLinkDisconnect(false);
    });
    watch.start(2);
    if (host) DoFirstOnlineDeal();
    OnlineAutoLoop(true);
    watch.stop();

    if (trace) std::fprintf(stderr, "TRACE\n%s\n", CommStackString(30).toLatin1().constData());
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
