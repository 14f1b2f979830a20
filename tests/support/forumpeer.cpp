// One player's copy of the game meeting another on the forum, in a process of its own: the real online window,
// forum client and (for an FTP forum) Lobbyhost, the real connecting and agreement, then the game's own first
// deal and AutoPilot over the real link on 127.0.0.1.
//   forumpeer host|guest FORUM GAMEPORT LOCALPORT ROUNDS
// The host presses Be A Host (listening on GAMEPORT, the forum hosts' port); the guest refreshes the list until
// the host is in it and presses Connect. Both accept what the other proposes; after ROUNDS rounds the AutoPilot
// stops and the link ends. Prints "POSTED name", "FOUND name address port", "ONLINE rule-word peer", every round
// recorded ("ROUND game n player opponent"), "COMMUNICATOR pid" at the end (0: ended) and "END"; the host on a
// shared folder also what the folder holds once the game is on ("FOLDER name,name...").
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "game/ai/autoplay.h"
#include "game/gamestate.h"
#include "game/onlinegame.h"
#include "game/roundscoreview.h"
#include "game/scoring/scoringstate.h"
#include "online/addresses.h"
#include "online/commform.h"
#include "online/forum.h"
#include "online/hostlist.h"
#include "online/link.h"
#include "online/linksocket.h"
#include "online/locallink.h"
#include "online/online.h"
#include "online/onlineprefs.h"
#include "online/onlinesettingsstate.h"
#include "prefs/prefs.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "peermeeting.h"

namespace {
void Print(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Spins the event loop until done() holds or the time is up.
bool Await(const std::function<bool()>& done, qint64 ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) SleepInEvents(20);
    return done();
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 6) return 3;
    const bool host = std::strcmp(argv[1], "host") == 0;
    const int rounds = QByteArray(argv[5]).toInt();
    InstallOnlineRules();
    // FORUMPEER_TRACE: the link's trace of its last packets goes to the error stream at the end.
    const bool trace = qEnvironmentVariableIsSet("FORUMPEER_TRACE");
    shell.DevMode = trace;
    const auto finish = [trace](int code) {
        if (trace) std::fprintf(stderr, "TRACE\n%s\n", CommStackString(30).toLatin1().constData());
        return code;
    };
    prefs = DefaultPrefs();
    prefs.AutoStart = true;
    prefs.NoAnimation = prefs.QuickDeal = prefs.QuickDisplay = true;
    prefs.NoStartReminder = true;
    onlineSettings.OnlineMinDialog = true;
    onlineSettings.OnlinePrivate = true;
    onlineSettings.PrivateServer = QString::fromUtf8(argv[2]);
    onlineSettings.OnlineName = host ? QStringLiteral("Hostess") : QStringLiteral("Guest");
    onlinePrefs.SavedOnlinePrefs = OnlinePrefsEncode();
    addresses.LocalAddressStandIn = QStringLiteral("127.0.0.1");
    forum.LinkPort = QByteArray(argv[3]).toInt();
    localLink.LinkPort = QByteArray(argv[4]).toInt();
    // Every box is answered with its default (the guest's acceptance: Accept); each goes to the error stream.
    SetMessageResponder([](const MessageRequest& r) {
        std::fputs(("BOX " + r.title + ": " + r.text + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return r.defaultButton;
    });
    SetRoundScoreResponder([](const RoundScoreView&) { return 1; });

    OpenForumWindow();
    if (host) {
        BeHost_Click();
        // A quick guest may have been taken already, inside the listing that follows the posting.
        if (!onlineLink.Hosting && !onlineLink.OnlineGame) return finish(2);
        Print(QStringLiteral("POSTED ") + forum.OwnHostFile);
    } else {
        const auto hostListed = [] { return hostList.SelectedHost >= 1 && hostList.HostNames[hostList.SelectedHost] == QLatin1String("Hostess"); };
        QElapsedTimer clock;
        clock.start();
        while (!hostListed() && clock.elapsed() < 60000) {
            SleepInEvents(200);
            ButtButton_Click();  // Refresh
        }
        if (!hostListed()) return finish(2);
        const int r = hostList.SelectedHost;
        Print(QStringLiteral("FOUND %1 %2 %3").arg(hostList.HostNames[r], hostList.HostAddresses[r]).arg(hostList.HostPorts[r]));
        Request_Click();  // Connect
    }
    if (!Await([] { return onlineLink.OnlineGame; }, 60000)) return finish(2);
    Print(QStringLiteral("ONLINE %1 %2").arg(onlineLink.AgreedRuleMask).arg(onlineLink.PeerOnlineName));
    // What a shared folder holds once the game is on.
    if (host && !IsFtpEndpoint(onlineSettings.PrivateServer))
        Print(QStringLiteral("FOLDER ") + QDir(onlineSettings.PrivateServer).entryList(QDir::Files).join(QLatin1Char(',')));

    int lastRoundCount = 0;
    int roundsSeen = 0;
    const QString side = host ? QStringLiteral("host") : QStringLiteral("guest");
    bool played = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        while (scoring.RoundCount > lastRoundCount) {
            const RoundRow& row = scoring.RoundsTable[++lastRoundCount];
            Print(QStringLiteral("ROUND %1 %2 %3 %4").arg(game.GameNo).arg(lastRoundCount).arg(row.PlayerValue).arg(row.OppValue));
            if (++roundsSeen >= rounds) autoPlay.OnlineAutopilot = false;
        }
        // Past its rounds this copy stops and says so.
        if (roundsSeen >= rounds && !played) {
            peermeeting::Played(side);
            played = true;
        }
    });
    watch.start(2);
    OnlineAutoLoop(true);
    // The link ends once the peer is past its rounds too: until then it may still play or score the last one (a
    // peer that stopped first, inside a wait for this copy's next deal or move, is let go by this copy's leaving).
    Await([&side] { return !onlineLink.OnlineGame || peermeeting::OtherPlayed(side); }, 60000);
    watch.stop();
    if (onlineLink.OnlineGame) IPLinkPrepareDrop(false);
    Await([] { return GameSocket().State() == sckClosed; }, 2000);
    Print(QStringLiteral("COMMUNICATOR %1").arg(localLink.CommunicatorProcessId));
    Print(QStringLiteral("END"));
    return finish(0);
}
