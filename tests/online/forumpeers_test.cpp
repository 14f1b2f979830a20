// Two game processes meet on the FTP forum, each through its own Lobbyhost: one hosts, the other finds it in
// the list and reserves it; the host turns the guest down and is listed again; the host's end withdraws it.
// (Connecting and playing the round need the online game, which is not built yet.)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "forum_fixture.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "platform/savefile.h"
#include "shell/general.h"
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
    qputenv("TAVOLINE_FORUM_FTP_PORT", QByteArray::number(ftp.Port()));
    const QString endpoint = "ftp.localhost/forum:" + ftp.User() + ":" + ftp.Password();
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVOLINE_FORUM_PEER", endpoint);
    env.insert("TAVOLINE_FORUM_PEER_PORT", QString::number(FreeLoopbackPort()));
    env.insert(testenv::kChildHomeVariable, testenv::Home());
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::ForwardedChannels);
    host.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ForumPeer.HostsUntilTheGuestIsTurnedDown"});
    ASSERT_TRUE(host.waitForStarted(10000));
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
    // not built yet: the guest connects to the host and they play (the online game)
    ASSERT_TRUE(AwaitMarker("reinstated"));
    ButtButton_Click();
    ASSERT_EQ(hostList.HostCount, 1);
    EXPECT_EQ(hostList.HostNames[1], "Hostess");
    SetMarker("done");
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_TRUE(ftp.ForumFiles().isEmpty());
    FTPClose();
    qunsetenv("TAVOLINE_FORUM_FTP_PORT");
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
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVOLINE_FORUM_FTP_PORT", QString::number(ftp.Port()));
    env.insert("TAVOLINE_FORUM_PEER", "ftp.localhost/forum:" + ftp.User() + ":" + ftp.Password());
    env.insert("TAVOLINE_FORUM_PEER_PORT", QString::number(FreeLoopbackPort()));
    env.insert(testenv::kChildHomeVariable, testenv::Home());
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ForumPeer.OpensTheForumAndWaits"});
    ASSERT_TRUE(game.waitForStarted(10000));
    ASSERT_TRUE(AwaitMarker("communicator"));
    QByteArray id;
    ASSERT_TRUE(ReadFileWhole(Marker("communicator"), id));
    const int communicator = id.toInt();
    ASSERT_GT(communicator, 0);
    EXPECT_TRUE(QFile::exists(QStringLiteral("/proc/%1").arg(communicator)));
    game.kill();  // SIGKILL: the game ends nothing itself
    ASSERT_TRUE(game.waitForFinished(10000));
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
