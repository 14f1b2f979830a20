// The forum client against a real FTP server through the real Lobbyhost, and in a real shared folder.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTcpSocket>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "forum_fixture.h"
#include "game/session.h"
#include "shell/selectors.h"
#include "shell/entrystate.h"
#include "shell/shutdown.h"
#include "online/linksocket.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "platform/savefile.h"
#include "support/ftpserver.h"
#include "support/test_env.h"
#include "ui/shots.h"

namespace {
void Touch(const QString& path) { ASSERT_TRUE(WriteFileWhole(path, "x")); }

int CountOf(const QStringList& lines, const QString& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The forum on a real FTP server that offers TLS: the endpoint names it by a host name that begins "ftp." and
// reaches 127.0.0.1, and its own port; Lobbyhost trusts the server's certificate.
class FtpForum : public ForumFixture {
protected:
    explicit FtpForum(const QString& mode = QStringLiteral("normal")) : ftp(mode) {}
    void SetUp() override {
        ForumFixture::SetUp();
        ASSERT_TRUE(ftp.Running());
        ftp.Export();
        onlineSettings.OnlinePrivate = true;
        onlineSettings.PrivateServer = Endpoint(ftp.Password());
    }
    void TearDown() override {
        ForumFixture::TearDown();
        TestFtpServer::Unexport();
    }
    QString Endpoint(const QString& password) const {
        return QStringLiteral("ftp.localhost/forum:") + ftp.User() + QLatin1Char(':') + password;
    }
    bool CommunicatorEnds() {
        QProcess* p = localLink.Communicator;
        return !p || p->state() == QProcess::NotRunning || p->waitForFinished(3000);
    }
    TestFtpServer ftp;
};
}  // namespace

TEST_F(FtpForum, ListsPostsAndWithdrawsOverTls) {
    Touch(ftp.ForumFolder() + "/10d0d0d2c54001XBeta.tvh");
    OpenForumWindow();
    ASSERT_EQ(hostList.HostCount, 1) << ftp.Commands().join(" | ").toStdString();
    EXPECT_EQ(hostList.HostNames[1], "Beta");
    forum.HostRequestPending = true;
    ASSERT_TRUE(FTPAddHost());
    EXPECT_TRUE(ftp.ForumFiles().contains("192d0d2d7c54001XAlpha.tvh"));
    onlineLink.Hosting = true;
    FTPClose();
    EXPECT_FALSE(ftp.ForumFiles().contains("192d0d2d7c54001XAlpha.tvh"));
    const QStringList commands = ftp.Commands();
    EXPECT_TRUE(commands.contains("AUTH TLS") || commands.contains("AUTH SSL"));
    // Every login came over the protected control connection; protected data was asked for first (the test's
    // server offers none, so the data went in the clear after a second login).
    EXPECT_FALSE(commands.filter("PASS").isEmpty());
    for (const QString& pass : commands.filter("PASS")) EXPECT_EQ(pass, "PASS *** (TLS)");
    EXPECT_TRUE(commands.contains("PROT P"));
    EXPECT_FALSE(commands.join('\n').contains(ftp.Password()));
    EXPECT_EQ(DeliveredErrorCount(), 0);
}

namespace {
// A forum server that offers no TLS.
class PlainFtpForum : public FtpForum {
protected:
    PlainFtpForum() : FtpForum(QStringLiteral("plain")) {}
};
}  // namespace

// The password never goes to a server that offers no TLS: the listing says why, and the server's log shows no
// account at all.
TEST_F(PlainFtpForum, AServerWithoutTlsHearsNoPasswordAndThePlayerIsTold) {
    Touch(ftp.ForumFolder() + "/10d0d0d2c54001XBeta.tvh");
    OpenForumWindow();
    EXPECT_EQ(commForm.LogLines.value(0), kNoTlsLine);
    ASSERT_NE(CommFormWindow(), nullptr);
    ShotOf(*CommFormWindow(), "forum-notls");
    EXPECT_LE(hostList.HostCount, 0);
    const QStringList commands = ftp.Commands();
    EXPECT_TRUE(commands.contains("AUTH TLS") || commands.contains("AUTH SSL")) << commands.join(" | ").toStdString();
    EXPECT_TRUE(commands.filter("PASS").isEmpty()) << commands.join(" | ").toStdString();
    EXPECT_TRUE(commands.filter("USER").isEmpty()) << commands.join(" | ").toStdString();
    EXPECT_FALSE(commands.join('\n').contains(ftp.Password()));
    EXPECT_EQ(DeliveredErrorCount(), 0);
    EXPECT_TRUE(CommunicatorEnds());
}

TEST(ForumEndpoint, WhichKind) {
    EXPECT_TRUE(IsFtpEndpoint("ftp.example.net/forum:a:b"));
    EXPECT_FALSE(IsFtpEndpoint("FTP.example.net/forum:a:b"));
    EXPECT_FALSE(IsFtpEndpoint("/srv/forum"));
    EXPECT_FALSE(IsFtpEndpoint(""));
    onlineSettings.PrivateServer = "/srv/forum";
    onlineSettings.OnlinePrivate = false;
    EXPECT_EQ(ChooseForumEndpoint(), DefaultForumEndpoint());
    EXPECT_TRUE(IsFtpEndpoint(DefaultForumEndpoint()));
    onlineSettings.OnlinePrivate = true;
    EXPECT_EQ(ChooseForumEndpoint(), "/srv/forum");
}

TEST_F(FtpForum, ListsPostsReservesReinstatesAndRemoves) {
    Touch(ftp.ForumFolder() + "/10d0d0d2c54001XBeta.tvh");
    Touch(ftp.ForumFolder() + "/10d0d0d3c54001XGamma.tvh");
    OpenForumWindow();
    ASSERT_EQ(hostList.HostCount, 2);
    EXPECT_EQ(hostList.HostNames[1], "Beta");
    EXPECT_EQ(hostList.SelectedHost, 1);
    EXPECT_TRUE(forum.ForumSessionOpen);
    EXPECT_TRUE(LocalLinkConnected());

    // Posting: the name from the published address, the port and the online name.
    forum.HostRequestPending = true;
    ASSERT_TRUE(FTPAddHost());
    EXPECT_EQ(forum.OwnHostFile, "192d0d2d7c54001XAlpha.tvh");
    EXPECT_TRUE(ftp.ForumFiles().contains("192d0d2d7c54001XAlpha.tvh"));
    ASSERT_TRUE(FTPAddHost());  // built afresh, never appended to the last one
    EXPECT_EQ(forum.OwnHostFile, "192d0d2d7c54001XAlpha.tvh");

    // A second listing in the same session: no new login, the dialogue starts at CONN.
    const int logins = CountOf(ftp.Commands(), QStringLiteral("USER forumuser"));
    EXPECT_GE(logins, 1);
    ClearLogBox();
    FTPGetHostList(true);
    EXPECT_EQ(CountOf(ftp.Commands(), QStringLiteral("USER forumuser")), logins);
    ASSERT_EQ(hostList.HostCount, 3);
    EXPECT_EQ(hostList.HostNames[3], "Alpha");
    EXPECT_EQ(hostList.HostStates[3], -2);  // the own announcement: listed, never selectable
    EXPECT_EQ(hostList.SelectedHost, 1);

    EXPECT_TRUE(FTPReserveHost("10d0d0d2c54001XBeta.tvh"));
    EXPECT_TRUE(ftp.ForumFiles().contains("10d0d0d2c54001XBeta.tvp"));
    EXPECT_FALSE(FTPReserveHost("10d0d0d2c54001XBeta.tvh"));  // another guest was first
    EXPECT_TRUE(FTPReInstateHost("10d0d0d2c54001XBeta.tvh"));
    EXPECT_TRUE(ftp.ForumFiles().contains("10d0d0d2c54001XBeta.tvh"));
    // Names that are not announcements are never sent.
    EXPECT_FALSE(FTPReserveHost("../10d0d0d2c54001XBeta.tvh"));
    // Only the owner removes an announcement.
    FTPRemoveHost("10d0d0d3c54001XGamma.tvh");
    EXPECT_TRUE(ftp.ForumFiles().contains("10d0d0d3c54001XGamma.tvh"));

    // Closing while hosting withdraws the own announcement and its twin, and ends Lobbyhost.
    onlineLink.Hosting = true;
    FTPClose();
    EXPECT_FALSE(ftp.ForumFiles().contains("192d0d2d7c54001XAlpha.tvh"));
    EXPECT_TRUE(ftp.ForumFiles().contains("10d0d0d3c54001XGamma.tvh"));
    EXPECT_FALSE(forum.ForumSessionOpen);
    EXPECT_FALSE(localLink.LocalLinkActive);
    EXPECT_EQ(localLink.CommunicatorProcessId, 0);
    EXPECT_TRUE(ftp.Commands().contains("QUIT"));  // Lobbyhost ended the FTP session on SHUT
    EXPECT_EQ(DeliveredErrorCount(), 0);
}

TEST_F(FtpForum, WithoutASessionNothingIsSent) {
    forum.ForumEndpoint = ChooseForumEndpoint();
    EXPECT_FALSE(FTPReserveHost("10d0d0d2c54001XBeta.tvh"));
    EXPECT_FALSE(FTPReInstateHost("10d0d0d2c54001XBeta.tvh"));
    EXPECT_EQ(localLink.CommunicatorProcessId, 0);
    EXPECT_TRUE(ftp.Commands().isEmpty());
}

TEST_F(FtpForum, RefusedLoginReportsTheForumAndKeepsThePasswordOut) {
    const QString secret = QStringLiteral("wr:ong-%1").arg(localLink.LinkPort);
    onlineSettings.PrivateServer = Endpoint(secret);
    OpenForumWindow();
    EXPECT_EQ(commForm.LogLines.last(), "Error returned from the Forum Server, please try later.");
    EXPECT_EQ(hostList.HostCount, -1);
    for (const QString& line : commForm.LogLines) EXPECT_FALSE(line.contains(secret));
    EXPECT_EQ(DeliveredErrorCount(), 0);
    EXPECT_TRUE(CommunicatorEnds());
}

TEST_F(FtpForum, AProgramThatConnectsFirstGetsNothing) {
    // Other local programs connect to the game's port before Lobbyhost does: one claims to be it, one is silent.
    QTcpSocket impostor, silent;
    QByteArray heard, heardSilent;
    QTimer::singleShot(0, [&] {
        impostor.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(localLink.LinkPort));
        silent.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(localLink.LinkPort));
        impostor.waitForConnected(2000);
        silent.waitForConnected(2000);
        impostor.write("HELO0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
        impostor.flush();
    });
    Touch(ftp.ForumFolder() + "/10d0d0d2c54001XBeta.tvh");
    OpenForumWindow();
    EXPECT_EQ(hostList.HostCount, 1);
    heard += impostor.readAll();
    heardSilent += silent.readAll();
    if (impostor.state() != QAbstractSocket::UnconnectedState) impostor.waitForDisconnected(1000);
    if (silent.state() != QAbstractSocket::UnconnectedState) silent.waitForDisconnected(1000);
    heard += impostor.readAll();
    heardSilent += silent.readAll();
    EXPECT_FALSE(heard.contains("OPEN"));
    EXPECT_FALSE(heard.contains(ftp.Password().toUtf8()));
    EXPECT_TRUE(heardSilent.isEmpty());
    EXPECT_NE(impostor.state(), QAbstractSocket::ConnectedState);
    EXPECT_NE(silent.state(), QAbstractSocket::ConnectedState);
}

TEST_F(FtpForum, PortInUseStartsNoCommunicator) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, static_cast<quint16>(localLink.LinkPort)));
    OpenForumWindow();
    EXPECT_TRUE(BoxTitled("Initialization Failed"));
    EXPECT_EQ(commForm.LogLines.last(), "Could not communicate with the Forum Server, please try later.");
    EXPECT_EQ(localLink.CommunicatorProcessId, 0);
    EXPECT_FALSE(holder.hasPendingConnections() || holder.waitForNewConnection(300));
}

TEST_F(FtpForum, LobbyhostEndsWithTheGamesEndOfTheLink) {
    OpenForumWindow();
    ASSERT_TRUE(LocalLinkConnected());
    QProcess* p = localLink.Communicator;
    ASSERT_NE(p, nullptr);
    LocalIPClose();
    EXPECT_TRUE(p->state() == QProcess::NotRunning || p->waitForFinished(2000));
}

TEST_F(FtpForum, AListingThatIsCancelledEndsTheCommunicator) {
    Touch(ftp.ForumFolder() + "/10d0d0d2c54001XBeta.tvh");
    OpenForumWindow();
    ASSERT_TRUE(LocalLinkConnected());
    // The player cancels while the next listing waits for the forum.
    QTimer::singleShot(0, [] { commForm.CommFormCancelled = true; });
    FTPGetHostList(false);
    EXPECT_EQ(localLink.CommunicatorProcessId, 0);
    EXPECT_FALSE(forum.ForumSessionOpen);
}

namespace {
// A player waiting as host on the FTP forum: Be A Host pressed in the forum window, listening on a free port.
class HostingOnFtp : public FtpForum {
protected:
    explicit HostingOnFtp(const QString& mode = QStringLiteral("normal")) : FtpForum(mode) {}
    void SetUp() override {
        FtpForum::SetUp();
        forum.LinkPort = testports::FreePort();
        OpenForumWindow();
        BeHost_Click();
        ASSERT_TRUE(onlineLink.Hosting);
        own = QStringLiteral("192d0d2d7c%1XAlpha.tvh").arg(forum.LinkPort);
        ASSERT_EQ(ftp.ForumFiles(), QStringList{own});
        communicator = localLink.Communicator;
        ASSERT_NE(communicator, nullptr);
    }
    void ExpectWithdrawnAndEnded() {
        EXPECT_TRUE(ftp.ForumFiles().isEmpty()) << ftp.ForumFiles().join(' ').toStdString();
        EXPECT_EQ(localLink.CommunicatorProcessId, 0);
        EXPECT_FALSE(forum.ForumSessionOpen);
        EXPECT_TRUE(!communicator || communicator->state() == QProcess::NotRunning ||
                    communicator->waitForFinished(3000));
        EXPECT_EQ(DeliveredErrorCount(), 0);
    }
    QString own;
    QPointer<QProcess> communicator;
};
}  // namespace

TEST_F(HostingOnFtp, TheEndOfTheSessionWithdrawsTheAnnouncementAndEndsTheCommunicator) {
    EndSession(selNone);
    ExpectWithdrawnAndEnded();
    EXPECT_TRUE(shell.ProgramEnded);
}

TEST_F(HostingOnFtp, ClosingTheMainWindowWithdrawsTheAnnouncementAndEndsTheCommunicator) {
    bool cancel = false;
    Form_QueryUnload(cancel, crSession);
    EXPECT_FALSE(cancel);
    ExpectWithdrawnAndEnded();
}

// The guest has reserved the announcement (renamed it to its twin) and the host has taken it: hosting has ended
// before the forum session closes, and the reserved twin goes all the same.
TEST_F(HostingOnFtp, TheReservedAnnouncementGoesOnceTheGameHasBegun) {
    ASSERT_TRUE(QFile::rename(ftp.ForumFolder() + "/" + own, ftp.ForumFolder() + "/" + FTPBackupName(own)));
    onlineLink.Hosting = false;
    FTPClose();
    ExpectWithdrawnAndEnded();
}

namespace {
// A server whose answer to a finished upload comes late: the announcement is there before Lobbyhost answers.
class SlowPostingFtp : public FtpForum {
protected:
    SlowPostingFtp() : FtpForum(QStringLiteral("slowpost")) {}
};
}  // namespace

// Cancel while Be A Host waits for that answer: the announcement goes once the answer is in, the window says it is
// cancelling, nothing listens, no box asks to try again and the communicator has ended.
TEST_F(SlowPostingFtp, CancelDuringBeAHostLeavesNoAnnouncement) {
    forum.LinkPort = testports::FreePort();
    OpenForumWindow();
    ASSERT_TRUE(LocalLinkConnected());
    QPointer<QProcess> communicator = localLink.Communicator.data();
    bool cancelled = false, unanswered = false;
    QStringList printed;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (cancelled || ftp.ForumFiles().isEmpty() || !CommFormWindow()) return;
        cancelled = true;
        unanswered = localLink.AwaitingReply;  // the posting is on the server, its answer still to come
        QTest::mouseClick(CommFormWindow()->Buttons[cbCancel], Qt::LeftButton);
        printed = commForm.LogLines;
    });
    watch.start(5);
    BeHost_Click();
    watch.stop();
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(unanswered);
    EXPECT_EQ(printed, QStringList{"Cancelling forum interaction.  This make take a brief moment."});
    EXPECT_TRUE(ftp.ForumFiles().isEmpty()) << ftp.ForumFiles().join(' ').toStdString();
    EXPECT_FALSE(onlineLink.Hosting);
    EXPECT_NE(GameSocket().State(), sckListening);
    EXPECT_FALSE(BoxTitled("Problem Initiating Connection"));
    EXPECT_EQ(CommFormWindow(), nullptr);
    EXPECT_EQ(localLink.CommunicatorProcessId, 0);
    EXPECT_TRUE(!communicator || communicator->state() == QProcess::NotRunning || communicator->waitForFinished(3000));
    EXPECT_EQ(DeliveredErrorCount(), 0);
}

// In a shared folder too: Cancel during the set-up (here once the file is written) leaves no file.
TEST_F(SharedFolderForum, CancelDuringBeAHostLeavesNoAnnouncement) {
    forum.LinkPort = testports::FreePort();
    OpenForumWindow();
    bool cancelled = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (cancelled || Files().isEmpty() || !CommFormWindow()) return;
        cancelled = true;
        QTest::mouseClick(CommFormWindow()->Buttons[cbCancel], Qt::LeftButton);
    });
    watch.start(0);
    BeHost_Click();
    watch.stop();
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(Files().isEmpty()) << Files().join(' ').toStdString();
    EXPECT_FALSE(onlineLink.Hosting);
    EXPECT_NE(GameSocket().State(), sckListening);
}

namespace {
// The same on a server that takes its time over listings and deletions.
class HostingOnSlowFtp : public HostingOnFtp {
protected:
    HostingOnSlowFtp() : HostingOnFtp(QStringLiteral("slow")) {}
};
}  // namespace

// The host takes its guest inside a listing's wait, as a guest's packet may come at any moment (here while the
// server lists, and while names come): the announcement, by now reserved by the guest, goes with its twin
// before the communicator is ended, and the listing under way ends without a word.
TEST_F(HostingOnSlowFtp, AGuestTakenWhileAListingRunsLeavesNothingOnTheForum) {
    for (int i = 1; i <= 30; ++i) Touch(ftp.ForumFolder() + QStringLiteral("/10d0d0d%1c54001XHost%1.tvh").arg(i));
    for (const int when : {-1, 3}) {
        SCOPED_TRACE(when);
        if (!forum.ForumSessionOpen) {
            FTPGetHostList(false);
            forum.HostRequestPending = true;
            ASSERT_TRUE(FTPAddHost());
            forum.HostRequestPending = false;
        }
        ASSERT_TRUE(QFile::rename(ftp.ForumFolder() + "/" + own, ftp.ForumFolder() + "/" + FTPBackupName(own)));
        commForm.LogLines.clear();
        bool taken = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (taken || hostList.HostCount < when || !commForm.LogLines.contains("Rescanning...")) return;
            taken = true;
            FTPRemoveHost(forum.OwnHostFile);
            FTPClose();
        });
        watch.start(0);
        FTPGetHostList(true);
        watch.stop();
        ASSERT_TRUE(taken);
        const QStringList left = ftp.ForumFiles();
        EXPECT_FALSE(left.contains(own)) << left.join(' ').toStdString();
        EXPECT_FALSE(left.contains(FTPBackupName(own))) << left.join(' ').toStdString();
        EXPECT_EQ(left.size(), 30);
        EXPECT_EQ(CountOf(commForm.LogLines, "Lost connection with the Forum Server, please try later."), 0);
        EXPECT_EQ(localLink.CommunicatorProcessId, 0);
    }
    EXPECT_EQ(DeliveredErrorCount(), 0);
}

namespace {
class HostileFtp : public FtpForum, public ::testing::WithParamInterface<const char*> {
protected:
    HostileFtp() : FtpForum(QString::fromLatin1(GetParam())) {}
};
}  // namespace

TEST_P(HostileFtp, IsHarmless) {
    OpenForumWindow();
    const QString mode = QString::fromLatin1(GetParam());
    if (mode == "paths") {
        ASSERT_EQ(hostList.HostCount, 1);
        EXPECT_EQ(hostList.HostNames[1], "Good");
    } else if (mode == "huge") {
        EXPECT_EQ(hostList.HostCount, 100);
    } else if (mode == "junk") {
        // 150 names the game would drop come first: they are left out before the hundred, so the hosts show.
        ASSERT_EQ(hostList.HostCount, 2);
        EXPECT_EQ(hostList.HostNames[1], "Good");
        EXPECT_EQ(hostList.HostNames[2], QString::fromUtf8("\u00c9lodie"));
    } else {
        // A forum that cannot be listed says so: it is never shown as a forum without hosts.
        EXPECT_LE(hostList.HostCount, 0);
        EXPECT_EQ(commForm.LogLines.value(0), "Error returned from the Forum Server, please try later.");
        EXPECT_EQ(CountOf(commForm.LogLines, "There are no hosts waiting online."), 0);
        EXPECT_FALSE(FTPReserveHost("10d0d0d2c54001XBeta.tvh"));
        forum.HostRequestPending = true;
        EXPECT_FALSE(FTPAddHost());
    }
    EXPECT_EQ(DeliveredErrorCount(), 0);
    FTPClose();
    EXPECT_TRUE(CommunicatorEnds());
}
INSTANTIATE_TEST_SUITE_P(Servers, HostileFtp, ::testing::Values("paths", "huge", "junk", "drop", "nodata"));

TEST_F(SharedFolderForum, PostListReserveReinstateRemove) {
    Touch(folder + "/10d0d0d2c54001XBeta.tvh");
    OpenForumWindow();
    ASSERT_EQ(hostList.HostCount, 1);
    forum.HostRequestPending = true;
    ASSERT_TRUE(FTPAddHost());
    QFile own(folder + "/192d0d2d7c54001XAlpha.tvh");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "\"FN=192d0d2d7c54001XAlpha.tvh\"\r\n");
    EXPECT_TRUE(FTPReserveHost("10d0d0d2c54001XBeta.tvh"));
    EXPECT_FALSE(FTPReserveHost("10d0d0d2c54001XBeta.tvh"));
    EXPECT_TRUE(FTPReInstateHost("10d0d0d2c54001XBeta.tvh"));
    // A reinstatement never replaces an announcement that is there again.
    EXPECT_FALSE(FTPReInstateHost("10d0d0d2c54001XBeta.tvh"));
    EXPECT_EQ(Files(), (QStringList{"10d0d0d2c54001XBeta.tvh", "192d0d2d7c54001XAlpha.tvh"}));
    // The own announcement goes with its reserved twin; another's is never removed.
    ASSERT_TRUE(QFile::rename(folder + "/192d0d2d7c54001XAlpha.tvh", folder + "/192d0d2d7c54001XAlpha.tvp"));
    Touch(folder + "/192d0d2d7c54001XAlpha.tvh");
    FTPRemoveHost("192d0d2d7c54001XAlpha.tvh");
    FTPRemoveHost("10d0d0d2c54001XBeta.tvh");
    EXPECT_EQ(Files(), QStringList{"10d0d0d2c54001XBeta.tvh"});
}

// A listed host without a network to reach it by: the player is told, the list stays with Connect, and the
// host's announcement is left alone.
TEST_F(SharedFolderForum, AListedHostWithoutANetwork) {
    Touch(folder + "/10d0d0d2c54001XBeta.tvh");
    OpenForumWindow();
    ASSERT_EQ(hostList.SelectedHost, 1);
    connection.InternetCheck = [] { return false; };
    Request_Click();
    EXPECT_TRUE(BoxTitled("Connection Failure"));
    ASSERT_NE(CommFormWindow(), nullptr);
    EXPECT_TRUE(CommButton(cbConnect, buttonVisible));
    EXPECT_EQ(Files(), QStringList{"10d0d0d2c54001XBeta.tvh"});
    EXPECT_NE(GameSocket().State(), sckConnecting);
}

TEST_F(SharedFolderForum, FailuresAreReported) {
    onlineSettings.PrivateServer = folder + "/missing";
    OpenForumWindow();
    EXPECT_EQ(commForm.LogLines.last(), "Could not access the Forum Server, please try later.");
    // A folder that takes no file: the posting says so and is not counted as done.
    forum.ForumEndpoint = folder + "/missing";
    forum.HostRequestPending = true;
    EXPECT_FALSE(FTPAddHost());
    EXPECT_TRUE(BoxTitled("Connection Failure"));
}

TEST_F(SharedFolderForum, OnlineNamesThatCouldMakeAPathAreRefused) {
    forum.ForumEndpoint = folder;
    for (const QString& name : {QStringLiteral("../up"), QStringLiteral("a/b"), QStringLiteral(""),
                                QStringLiteral("abcdefghijklmnopqrstu"), QStringLiteral("dot.name")}) {
        onlineSettings.OnlineName = name;
        boxes.clear();
        EXPECT_FALSE(FTPAddHost()) << name.toStdString();
        EXPECT_TRUE(BoxTitled("Online Name"));
    }
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(QDir(testenv::Home()).entryList({"*.tvh"}, QDir::Files).isEmpty());
    onlineSettings.OnlineName = QStringLiteral("Élodie M-2_x");
    EXPECT_TRUE(FTPAddHost());
}

TEST_F(SharedFolderForum, BadPublishedAddressIsRefused) {
    forum.ForumEndpoint = folder;
    addresses.LocalAddressStandIn = "192.0.2.x";
    int shown = 0;
    SetMessageResponder([&](const MessageRequest& r) {
        if (r.text == "Bad IP address format!") ++shown;
        return 1;
    });
    EXPECT_FALSE(FTPAddHost());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Files().isEmpty());
}
