// Game processes meet on the forum: on the FTP forum, each through its own Lobbyhost, and in a shared folder. One
// hosts, the other finds it in the list, reserves it and is turned down; one hosts, the other connects and they
// play a round; a communicator ends with its game's death.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include "forum_fixture.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "platform/savefile.h"
#include "shell/general.h"
#include "support/childprogram.h"
#include "support/ftpserver.h"

namespace {
QString Marker(const QString& name) { return testenv::Home() + "/peer-" + name; }

bool AwaitMarker(const QString& name, qint64 ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(Marker(name)) && clock.elapsed() < ms) SleepInEvents(20);
    return QFile::exists(Marker(name));
}

void SetMarker(const QString& name) { ASSERT_TRUE(WriteFileWhole(Marker(name), "x")); }
}  // namespace

// The host's process, started by the test below; skipped when run on its own.
TEST(ForumPeer, HostsUntilTheGuestIsTurnedDown) {
    if (qEnvironmentVariableIsEmpty("TAVOLINE_FORUM_PEER")) GTEST_SKIP() << "run by ForumPeers.MeetOnTheForum";
    onlineSettings.OnlinePrivate = true;
    onlineSettings.PrivateServer = qEnvironmentVariable("TAVOLINE_FORUM_PEER");
    onlineSettings.OnlineName = "Hostess";
    addresses.LocalAddressStandIn = "127.0.0.1";
    localLink.LinkPort = qEnvironmentVariableIntValue("TAVOLINE_FORUM_PEER_PORT");
    FTPGetHostList(false);
    ASSERT_TRUE(forum.ForumSessionOpen);
    onlineLink.Hosting = true;
    forum.HostRequestPending = true;
    ASSERT_TRUE(FTPAddHost());
    SetMarker("posted");
    ASSERT_TRUE(AwaitMarker("reserved"));
    ASSERT_TRUE(FTPReInstateHost(forum.OwnHostFile));
    SetMarker("reinstated");
    ASSERT_TRUE(AwaitMarker("done"));
    FTPClose();
    EXPECT_EQ(localLink.CommunicatorProcessId, 0);
    EXPECT_EQ(DeliveredErrorCount(), 0);
}

class ForumPeers : public ForumFixture {};

TEST_F(ForumPeers, MeetOnTheForum) {
    TestFtpServer ftp;
    ASSERT_TRUE(ftp.Running());
    ftp.Export();
    const QString endpoint = "ftp.localhost/forum:" + ftp.User() + ":" + ftp.Password();
    fx::ChildProgram host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVOLINE_FORUM_PEER", endpoint);
    env.insert("TAVOLINE_FORUM_PEER_PORT", QString::number(testports::FreePort()));
    env.insert(testenv::kChildHomeVariable, testenv::Home());
    host.SetEnvironment(env);
    host.ForwardOutput();
    ASSERT_TRUE(host.Start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ForumPeer.HostsUntilTheGuestIsTurnedDown"}));
    ASSERT_TRUE(AwaitMarker("posted"));

    onlineSettings.OnlinePrivate = true;
    onlineSettings.PrivateServer = endpoint;
    onlineSettings.OnlineName = "Guest";
    OpenForumWindow();
    ASSERT_EQ(hostList.HostCount, 1);
    EXPECT_EQ(hostList.HostNames[1], "Hostess");
    EXPECT_EQ(hostList.HostAddresses[1], "127.0.0.1");
    EXPECT_EQ(hostList.HostPorts[1], 54001);
    EXPECT_EQ(hostList.SelectedHost, 1);
    // The guest claims the host: no other guest sees it now.
    ASSERT_TRUE(FTPReserveHost(hostList.HostFiles[1]));
    EXPECT_EQ(ftp.ForumFiles(), QStringList{"127d0d0d1c54001XHostess.tvp"});
    ButtButton_Click();
    EXPECT_EQ(hostList.HostCount, 0);
    SetMarker("reserved");
    ASSERT_TRUE(AwaitMarker("reinstated"));
    ButtButton_Click();
    ASSERT_EQ(hostList.HostCount, 1);
    EXPECT_EQ(hostList.HostNames[1], "Hostess");
    SetMarker("done");
    EXPECT_TRUE(host.EndsInOrder(0, testenv::Deadline(30000)));
    EXPECT_TRUE(ftp.ForumFiles().isEmpty());
    FTPClose();
    TestFtpServer::Unexport();
}

// A game's process that opens the forum and then waits to be killed; skipped when run on its own.
TEST(ForumPeer, OpensTheForumAndWaits) {
    if (qEnvironmentVariableIsEmpty("TAVOLINE_FORUM_PEER")) GTEST_SKIP() << "run by ForumPeers.LobbyhostEndsWhenTheGameDies";
    onlineSettings.OnlinePrivate = true;
    onlineSettings.PrivateServer = qEnvironmentVariable("TAVOLINE_FORUM_PEER");
    localLink.LinkPort = qEnvironmentVariableIntValue("TAVOLINE_FORUM_PEER_PORT");
    FTPGetHostList(false);
    ASSERT_TRUE(LocalLinkConnected());
    ASSERT_TRUE(WriteFileWhole(Marker("communicator"), QByteArray::number(localLink.CommunicatorProcessId)));
    AwaitMarker("never", 60000);
}

TEST_F(ForumPeers, LobbyhostEndsWhenTheGameDies) {
    TestFtpServer ftp;
    ASSERT_TRUE(ftp.Running());
    fx::ChildProgram game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    ftp.AddTo(env);
    env.insert("TAVOLINE_FORUM_PEER", "ftp.localhost/forum:" + ftp.User() + ":" + ftp.Password());
    env.insert("TAVOLINE_FORUM_PEER_PORT", QString::number(testports::FreePort()));
    env.insert(testenv::kChildHomeVariable, testenv::Home());
    game.SetEnvironment(env);
    game.ForwardOutput();
    ASSERT_TRUE(game.Start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ForumPeer.OpensTheForumAndWaits"}));
    ASSERT_TRUE(AwaitMarker("communicator"));
    QByteArray id;
    ASSERT_TRUE(ReadFileWhole(Marker("communicator"), id));
    const int communicator = id.toInt();
    ASSERT_GT(communicator, 0);
    EXPECT_TRUE(QFile::exists(QStringLiteral("/proc/%1").arg(communicator)));
    game.Signal(SIGKILL);  // the game ends nothing itself
    ASSERT_TRUE(game.WaitForEnd());
    QElapsedTimer clock;
    clock.start();
    bool gone = false;
    while (!gone && clock.elapsed() < 5000) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(communicator));
        gone = !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
        if (!gone) SleepInEvents(20);
    }
    EXPECT_TRUE(gone);
}

namespace {
// Two copies of the game (tests/support/forumpeer), each in a process with a home of its own, that meet on one
// forum and play; what each printed, line by line.
struct ForumGame {
    // Starts the host, then the guest, and waits until both end: a failure tells where a copy that did not end waits.
    testing::AssertionResult Play(const QString& forumEndpoint, int rounds, int limitMs,
                                  const QProcessEnvironment& extra = {}) {
        port = testports::FreePort(true);
        if (port <= 0) return testing::AssertionFailure() << "no free port";
        for (int i = 0; i < 2; ++i) {
            const QString h = homes[i].path();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(extra);
            env.insert("HOME", h);
            env.insert("XDG_CONFIG_HOME", h + "/.config");
            env.insert("XDG_DATA_HOME", h + "/.local/share");
            env.insert("XDG_RUNTIME_DIR", h + "/run");
            env.insert("PEER_MEETING", meeting.path());
            QDir().mkpath(h + "/run");
            QFile::setPermissions(h + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            peers[i].SetEnvironment(env);
            const QStringList args{i == 0 ? "host" : "guest", forumEndpoint, QString::number(port),
                                   QString::number(testports::FreePort()), QString::number(rounds)};
            if (testing::AssertionResult started = peers[i].Start(QStringLiteral(FORUM_PEER), args); !started)
                return started;
        }
        testing::AssertionResult ended = fx::WaitForEnds(peers, limitMs);
        for (int i = 0; i < 2; ++i)
            lines[i] = QString::fromUtf8(peers[i].Output()).split('\n', Qt::SkipEmptyParts);
        return ended;
    }
    // The lines of one side (0 the host, 1 the guest) that begin with the word.
    QStringList Lines(int side, const QString& word) const {
        QStringList out;
        for (const QString& l : lines[side])
            if (l.startsWith(word + ' ')) out << l;
        return out;
    }
    // Both ended well, met, agreed and played the same rounds, each from its own side.
    void ExpectMetAndPlayed(int rounds) const {
        for (int side : {0, 1}) {
            EXPECT_EQ(peers[side].ExitCode(), 0) << side << ": " << lines[side].join(" | ").toStdString();
            EXPECT_TRUE(lines[side].contains("END")) << side;
            EXPECT_EQ(Lines(side, "COMMUNICATOR"), QStringList{"COMMUNICATOR 0"}) << side;
        }
        const QString announcement = QStringLiteral("127d0d0d1c%1XHostess.tvh").arg(port);
        EXPECT_EQ(Lines(0, "POSTED"), QStringList{"POSTED " + announcement});
        EXPECT_EQ(Lines(1, "FOUND"), QStringList{QStringLiteral("FOUND Hostess 127.0.0.1 %1").arg(port)});
        const QStringList hostOnline = Lines(0, "ONLINE"), guestOnline = Lines(1, "ONLINE");
        ASSERT_EQ(hostOnline.size(), 1);
        ASSERT_EQ(guestOnline.size(), 1);
        EXPECT_TRUE(hostOnline[0].endsWith(" Guest"));
        EXPECT_TRUE(guestOnline[0].endsWith(" Hostess"));
        EXPECT_EQ(hostOnline[0].section(' ', 1, 1), guestOnline[0].section(' ', 1, 1));  // one rule word
        const QStringList hostRounds = Lines(0, "ROUND"), guestRounds = Lines(1, "ROUND");
        ASSERT_GE(hostRounds.size(), rounds);
        ASSERT_GE(guestRounds.size(), rounds);
        for (int i = 0; i < rounds; ++i) {
            // "ROUND g n a b" seen from the other side is "ROUND g n b a".
            QStringList f = hostRounds[i].split(' ');
            std::swap(f[4], f[3]);
            EXPECT_EQ(f.join(' '), guestRounds[i]) << i;
        }
    }
    int port = 0;
    QTemporaryDir homes[2];
    QTemporaryDir meeting;  // where each copy says it is past its rounds
    fx::ChildProgram peers[2];  // killed with the game when they still run
    QStringList lines[2];
};
}  // namespace

// Two game processes meet on the FTP forum, each through its own Lobbyhost: one presses Be A Host, the other
// finds it in the list and connects; they agree and play a round. The host's announcement is gone once it has
// taken its guest, and both communicators have ended.
TEST(ForumGames, MeetOnTheFtpForumAndPlayARound) {
    TestFtpServer ftp;
    ASSERT_TRUE(ftp.Running());
    QProcessEnvironment extra;
    ftp.AddTo(extra);
    ForumGame game;
    ASSERT_TRUE(game.Play("ftp.localhost/forum:" + ftp.User() + ":" + ftp.Password(), 1, 100000, extra))
        << game.lines[0].join(" | ").toStdString() << " || " << game.lines[1].join(" | ").toStdString();
    game.ExpectMetAndPlayed(1);
    EXPECT_TRUE(ftp.ForumFiles().isEmpty()) << ftp.ForumFiles().join(' ').toStdString();
    EXPECT_FALSE(ftp.Commands().join('\n').contains(ftp.Password()));
}

// The same in a real shared folder, where each game works in the folder itself.
TEST(ForumGames, MeetInASharedFolderAndPlayARound) {
    const QString folder = testenv::Home() + "/shared-forum";
    ASSERT_TRUE(QDir().mkpath(folder));
    ForumGame game;
    ASSERT_TRUE(game.Play(folder, 1, 100000))
        << game.lines[0].join(" | ").toStdString() << " || " << game.lines[1].join(" | ").toStdString();
    game.ExpectMetAndPlayed(1);
    // The host took its announcement away as it took its guest.
    EXPECT_EQ(game.Lines(0, "FOLDER"), QStringList{"FOLDER "});
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << QDir(folder).entryList(QDir::Files).join(' ').toStdString();
}
