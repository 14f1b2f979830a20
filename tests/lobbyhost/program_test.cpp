// The real forum communicator against a real FTP server on 127.0.0.1: the command protocol, the FTP operations,
// its end with the game, and hostile servers and arguments.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <utility>

#include "support/ftpserver.h"
#include "lobbyhost/lobbyrun.h"

namespace {
void Touch(const QString& path, const QByteArray& content = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class LobbyProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ftp.Running()); }
    TestFtpServer ftp;
    LobbyRun run;
};
}  // namespace

TEST_F(LobbyProgram, BadStartsEndAtOnceWithoutConnecting) {
    QTcpServer game;
    ASSERT_TRUE(game.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(game.serverPort());
    const QList<QStringList> starts{{},
                                    {QStringLiteral("XX") + port},
                                    {QStringLiteral("tv") + port},
                                    {QStringLiteral("TVabc")},
                                    {QStringLiteral("TV") + port, QStringLiteral("more")}};
    for (const QStringList& arguments : starts) {
        fx::ChildProgram p;
        ASSERT_TRUE(p.Start(QStringLiteral(LOBBYHOST_EXE), arguments));
        p.Process().write("0123456789abcdef0123456789abcdef\n");
        p.Process().waitForBytesWritten(testenv::Deadline());
        p.Process().closeWriteChannel();
        EXPECT_TRUE(p.WaitForEnd()) << arguments.join(' ').toStdString();
        EXPECT_FALSE(game.waitForNewConnection(200)) << arguments.join(' ').toStdString();
    }
    // Without its token it does not connect either.
    LobbyRun untold;
    untold.Launch(ftp, {}, false);
    EXPECT_TRUE(untold.Ended());
    EXPECT_FALSE(untold.server.waitForNewConnection(200));
}

TEST_F(LobbyProgram, NothingListeningEndsIt) {
    LobbyRun run2;
    run2.Launch(ftp);
    const quint16 port = run2.server.serverPort();
    run2.server.close();
    run2.child.Signal(SIGKILL);
    ASSERT_TRUE(run2.child.WaitForEnd());
    fx::ChildProgram p;
    ASSERT_TRUE(p.Start(QStringLiteral(LOBBYHOST_EXE), {QStringLiteral("TV%1").arg(port)}));
    p.Process().write("0123456789abcdef0123456789abcdef\n");
    p.Process().waitForBytesWritten(testenv::Deadline());
    p.Process().closeWriteChannel();
    EXPECT_TRUE(p.WaitForEnd());
}

TEST_F(LobbyProgram, WholeDialogueOnTheForum) {
    Touch(ftp.ForumFolder() + QStringLiteral("/192d0d2d7c54001XAlpha.tvh"));
    Touch(ftp.ForumFolder() + QStringLiteral("/192d0d2d8c54001XBeta.tvh"));
    Touch(ftp.ForumFolder() + QStringLiteral("/192d0d2d9c54001XGamma X.tvh"));
    Touch(ftp.ForumFolder() + QStringLiteral("/192d0d2d10c54001XTaken.tvp"));
    Touch(ftp.ForumFolder() + QStringLiteral("/readme.tvh"));
    Touch(ftp.Root() + QStringLiteral("/10d0d0d1c54001XOutside.tvh"));
    run.Start(ftp);
    EXPECT_EQ(run.Open(ftp.Account()), QStringLiteral("ACCS"));
    QStringList names = run.List();
    names.sort();
    EXPECT_EQ(names, (QStringList{"192d0d2d7c54001XAlpha.tvh", "192d0d2d8c54001XBeta.tvh",
                                  "192d0d2d9c54001XGamma X.tvh"}));
    // A later listing in the same session starts again at CONN and lists the forum folder again.
    EXPECT_EQ(run.List().size(), 3);

    const QString own = QStringLiteral("10d0d0d5c54001XDelta.tvh");
    EXPECT_EQ(run.Ask(QStringLiteral("ADDH") + own), QStringLiteral("DONE"));
    QFile posted(ftp.ForumFolder() + QLatin1Char('/') + own);
    ASSERT_TRUE(posted.open(QIODevice::ReadOnly));
    // The one line "FN=<name>" in quotes, sent in ASCII mode (the server keeps its own line end).
    EXPECT_EQ(posted.readAll().trimmed(), ("\"FN=" + own + "\"").toUtf8());
    EXPECT_TRUE(ftp.Commands().contains(QStringLiteral("TYPE A")));

    // Reserve: the host's name becomes its twin; a second guest finds it gone.
    EXPECT_EQ(run.Ask(QStringLiteral("RESV192d0d2d7c54001XAlpha.tvh")), QStringLiteral("DONE"));
    EXPECT_TRUE(ftp.ForumFiles().contains(QStringLiteral("192d0d2d7c54001XAlpha.tvp")));
    EXPECT_FALSE(ftp.ForumFiles().contains(QStringLiteral("192d0d2d7c54001XAlpha.tvh")));
    EXPECT_EQ(run.Ask(QStringLiteral("RESV192d0d2d7c54001XAlpha.tvh")), QStringLiteral("FAIL"));
    // Reinstate: back under its own name, listed again.
    EXPECT_EQ(run.Ask(QStringLiteral("REIN192d0d2d7c54001XAlpha.tvh")), QStringLiteral("DONE"));
    EXPECT_TRUE(ftp.ForumFiles().contains(QStringLiteral("192d0d2d7c54001XAlpha.tvh")));
    EXPECT_EQ(run.Ask(QStringLiteral("REIN192d0d2d7c54001XAlpha.tvh")), QStringLiteral("FAIL"));

    // Remove: the name and its twin; without a twin the answer is FAIL although the name is gone.
    EXPECT_EQ(run.Ask(QStringLiteral("REMH") + own), QStringLiteral("FAIL"));
    EXPECT_FALSE(ftp.ForumFiles().contains(own));
    EXPECT_EQ(run.Ask(QStringLiteral("RESV192d0d2d8c54001XBeta.tvh")), QStringLiteral("DONE"));
    Touch(ftp.ForumFolder() + QStringLiteral("/192d0d2d8c54001XBeta.tvh"));
    EXPECT_EQ(run.Ask(QStringLiteral("REMH192d0d2d8c54001XBeta.tvh")), QStringLiteral("DONE"));
    EXPECT_FALSE(ftp.ForumFiles().contains(QStringLiteral("192d0d2d8c54001XBeta.tvh")));
    EXPECT_FALSE(ftp.ForumFiles().contains(QStringLiteral("192d0d2d8c54001XBeta.tvp")));

    // An ACK that answers nothing changes nothing, also when the next command comes in the same arrival.
    run.Send(QStringLiteral("ACK"));
    EXPECT_EQ(run.Ask(QStringLiteral("ACKCONN")), QStringLiteral("SCAN"));
    EXPECT_EQ(run.Ask(QStringLiteral("ACK")), QStringLiteral("RETR"));
    EXPECT_EQ(run.Ask(QStringLiteral("LIST")).endsWith(QStringLiteral(".tvh")), true);

    EXPECT_EQ(run.Ask(QStringLiteral("SHUT")), QStringLiteral("ACK"));
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(run.child.ExitCode(), 0);
    EXPECT_TRUE(run.link->state() != QAbstractSocket::ConnectedState || !run.link->waitForReadyRead(1000));
}

TEST_F(LobbyProgram, AccountStaysOutOfTheAddressAndPassive) {
    run.Start(ftp);
    EXPECT_EQ(run.Open(ftp.Account()), QStringLiteral("ACCS"));
    run.List();
    const QStringList commands = ftp.Commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("USER forumuser")));
    EXPECT_TRUE(commands.contains(QStringLiteral("PASS *** (TLS)")));
    EXPECT_FALSE(commands.contains(QStringLiteral("PASS ***")));
    EXPECT_TRUE(commands.contains(QStringLiteral("CWD forum")));
    EXPECT_TRUE(commands.contains(QStringLiteral("EPSV")) || commands.contains(QStringLiteral("PASV")));
    EXPECT_FALSE(commands.join('\n').contains(QStringLiteral("PORT ")));
    EXPECT_FALSE(commands.join('\n').contains(QStringLiteral("EPRT")));
}

TEST_F(LobbyProgram, RefusedLoginAndBadHostsAnswerFtpFail) {
    run.Start(ftp);
    EXPECT_EQ(run.Open(QStringLiteral("127.0.0.1/forum:forumuser:wrong")), QStringLiteral("FTPFAIL"));
    EXPECT_TRUE(run.Ended());
    for (const QString& account : {QStringLiteral("user@127.0.0.1/forum:a:b"), QStringLiteral("127.0.0.1#x:a:b")}) {
        LobbyRun bad;
        bad.Start(ftp);
        EXPECT_EQ(bad.Open(account), QStringLiteral("FTPFAIL"));
        EXPECT_TRUE(bad.Ended());
    }
}

TEST_F(LobbyProgram, MissingForumFolderListsTheLoginFolder) {
    Touch(ftp.Root() + QStringLiteral("/10d0d0d1c54001XTop.tvh"));
    run.Start(ftp);
    EXPECT_EQ(run.Open(QStringLiteral("127.0.0.1/nowhere:") + ftp.User() + QLatin1Char(':') + ftp.Password()),
              QStringLiteral("ACCS"));
    EXPECT_EQ(run.List(), QStringList{QStringLiteral("10d0d0d1c54001XTop.tvh")});
    // Without a folder the listing runs in the login folder too.
    LobbyRun plain;
    plain.Start(ftp);
    EXPECT_EQ(plain.Open(QStringLiteral("127.0.0.1:") + ftp.User() + QLatin1Char(':') + ftp.Password()),
              QStringLiteral("ACCS"));
    EXPECT_EQ(plain.List(), QStringList{QStringLiteral("10d0d0d1c54001XTop.tvh")});
}

TEST_F(LobbyProgram, ArgumentsOutsideTheAnnouncementPatternTouchNothing) {
    Touch(ftp.Root() + QStringLiteral("/10d0d0d1c54001XTop.tvh"));
    Touch(ftp.ForumFolder() + QStringLiteral("/10d0d0d2c54001XHere.tvh"));
    run.Start(ftp);
    ASSERT_EQ(run.Open(ftp.Account()), QStringLiteral("ACCS"));
    run.List();
    for (const QString& command :
         {QStringLiteral("ADDH../10d0d0d9c54001XEvil.tvh"), QStringLiteral("ADDH10d0d0d9c54001XEvil.txt"),
          QStringLiteral("ADDH10d0d0d9c54001X../Evil.tvh"), QStringLiteral("ADDH10d0d0d9c54001XA\r\nDELE x.tvh"),
          QStringLiteral("REMH../10d0d0d1c54001XTop.tvh"), QStringLiteral("REMH10d0d0d2c54001XHere.txt"),
          QStringLiteral("RESV../10d0d0d1c54001XTop.tvh"), QStringLiteral("REIN../10d0d0d1c54001XTop.tvh"),
          QStringLiteral("REMH10d0d0d2c54001XHere")}) {
        EXPECT_EQ(run.Ask(command), QStringLiteral("FAIL")) << command.toStdString();
    }
    EXPECT_TRUE(QFile::exists(ftp.Root() + QStringLiteral("/10d0d0d1c54001XTop.tvh")));
    EXPECT_EQ(ftp.ForumFiles(), QStringList{QStringLiteral("10d0d0d2c54001XHere.tvh")});
    EXPECT_EQ(QDir(ftp.Root()).entryList(QDir::Files).size(), 1);
    for (const QString& line : ftp.Commands()) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("STOR")) || line.startsWith(QStringLiteral("DELE")) ||
                     line.startsWith(QStringLiteral("RNFR")))
            << line.toStdString();
    }
    EXPECT_EQ(run.Ask(QStringLiteral("SHUT")), QStringLiteral("ACK"));
}

TEST_F(LobbyProgram, EndsWhenTheGameClosesItsEnd) {
    run.Start(ftp);
    ASSERT_EQ(run.Open(ftp.Account()), QStringLiteral("ACCS"));
    run.link->close();
    EXPECT_TRUE(run.Ended(testenv::Deadline(2000)));
    // Also before any command.
    LobbyRun idle;
    idle.Start(ftp);
    idle.link->abort();
    EXPECT_TRUE(idle.Ended(testenv::Deadline(2000)));
}

TEST_F(LobbyProgram, EndsWhenTheGameDies) {
    // A stand-in for the game: a shell that starts Lobbyhost as its child and is then killed.
    ASSERT_TRUE(run.server.listen(QHostAddress::LocalHost, 0));
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    ftp.AddTo(env);
    game.setProcessEnvironment(env);
    game.start(QStringLiteral("/bin/sh"),
               {QStringLiteral("-c"), QStringLiteral("exec 3<&0; \"$0\" \"$1\" <&3 & echo $!; wait"), QStringLiteral(LOBBYHOST_EXE),
                QStringLiteral("TV%1").arg(run.server.serverPort())});
    ASSERT_TRUE(game.waitForStarted(5000));
    game.write("0123456789abcdef0123456789abcdef\n");
    game.waitForBytesWritten(5000);
    game.closeWriteChannel();
    ASSERT_TRUE(run.server.waitForNewConnection(10000));
    run.link = run.server.nextPendingConnection();
    ASSERT_TRUE(game.waitForReadyRead(5000));
    const int child = game.readAllStandardOutput().trimmed().toInt();
    ASSERT_GT(child, 0);
    EXPECT_EQ(run.Receive(), QStringLiteral("HELO0123456789abcdef0123456789abcdef"));
    ASSERT_EQ(run.Open(ftp.Account()), QStringLiteral("ACCS"));
    ::kill(static_cast<pid_t>(game.processId()), SIGKILL);
    game.waitForFinished(5000);
    // Its socket is still open here: only the game's death ends it.
    QElapsedTimer t;
    t.start();
    bool gone = false;
    while (!gone && t.elapsed() < 5000) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        gone = !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
        if (!gone) QThread::msleep(20);
    }
    EXPECT_TRUE(gone);
}

// The login goes only over TLS to a certificate that holds: a server without TLS, or with a certificate nobody
// vouches for, never hears the account. Without TLS the game is told so ("NOTLS"), not merely that it failed.
TEST_F(LobbyProgram, TheLoginGoesOnlyOverTls) {
    struct Case {
        const char* mode;
        bool trusted;
        const char* reply;
    };
    for (const Case& c : {Case{"plain", true, "NOTLS"}, Case{"tls", false, "FTPFAIL"}}) {
        SCOPED_TRACE(c.mode);
        TestFtpServer server(QString::fromLatin1(c.mode));
        ASSERT_TRUE(server.Running());
        LobbyRun one;
        if (!c.trusted) one.trust = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
        one.Start(server);
        EXPECT_EQ(one.Open(server.Account()), QString::fromLatin1(c.reply));
        EXPECT_TRUE(one.Ended());
        const QStringList commands = server.Commands();
        EXPECT_TRUE(commands.contains(QStringLiteral("AUTH TLS")) || commands.contains(QStringLiteral("AUTH SSL")));
        for (const QString& line : commands) {
            EXPECT_FALSE(line.startsWith(QStringLiteral("USER")) || line.startsWith(QStringLiteral("PASS")))
                << line.toStdString();
        }
        EXPECT_FALSE(commands.join('\n').contains(server.Password()));
    }
}

// Protected data where the server offers it: this one protects none (PROT refused), so the data connections go in
// the clear after a second login, that one over TLS too.
TEST_F(LobbyProgram, DataInTheClearOnlyWhereTheServerProtectsNone) {
    Touch(ftp.ForumFolder() + QStringLiteral("/10d0d0d2c54001XHere.tvh"));
    run.Start(ftp);
    ASSERT_EQ(run.Open(ftp.Account()), QStringLiteral("ACCS"));
    EXPECT_EQ(run.List(), QStringList{QStringLiteral("10d0d0d2c54001XHere.tvh")});
    const QStringList commands = ftp.Commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("PROT P")));
    EXPECT_TRUE(commands.contains(QStringLiteral("PROT C")));
    EXPECT_EQ(commands.filter(QStringLiteral("PASS ")), (QStringList{QStringLiteral("PASS *** (TLS)"), QStringLiteral("PASS *** (TLS)")}));
    EXPECT_EQ(run.Ask(QStringLiteral("SHUT")), QStringLiteral("ACK"));
}

// A hostile server's listing: path-like and malformed names, and names the game would not show, are not passed on.
// Those are left out before the listing is cut at a hundred, so a flood of them hides no host.
TEST(LobbyHostile, NamesOutsideTheRuleAreNotPassedOn) {
    const std::pair<const char*, QStringList> cases[] = {
        {"paths", {QStringLiteral("10d0d0d1c54001XGood.tvh")}},
        {"junk", {QStringLiteral("10d0d0d1c54001XGood.tvh"), QString::fromUtf8("10d0d0d2c54001X\u00c9lodie.tvh")}},
    };
    for (const auto& [mode, names] : cases) {
        SCOPED_TRACE(mode);
        TestFtpServer ftp(QString::fromLatin1(mode));
        ASSERT_TRUE(ftp.Running());
        LobbyRun run;
        run.Start(ftp);
        ASSERT_EQ(run.Open(ftp.Account()), QStringLiteral("ACCS"));
        EXPECT_EQ(run.List(), names);
        EXPECT_EQ(run.Ask(QStringLiteral("SHUT")), QStringLiteral("ACK"));
    }
}

TEST(LobbyHostile, HugeListingGivesAtMostAHundredNames) {
    TestFtpServer ftp(QStringLiteral("huge"));
    ASSERT_TRUE(ftp.Running());
    LobbyRun run;
    run.Start(ftp);
    ASSERT_EQ(run.Open(ftp.Account()), QStringLiteral("ACCS"));
    const QStringList names = run.List();
    EXPECT_EQ(names.size(), 100);
    EXPECT_EQ(names.first(), QStringLiteral("10d0d0d0c54001XHost0.tvh"));
    EXPECT_EQ(run.Ask(QStringLiteral("SHUT")), QStringLiteral("ACK"));
}

namespace {
// The start of a listing up to the LIST command: its first reply.
QString StartListing(LobbyRun& run) {
    EXPECT_EQ(run.Ask(QStringLiteral("CONN")), QStringLiteral("SCAN"));
    EXPECT_EQ(run.Ask(QStringLiteral("ACK")), QStringLiteral("RETR"));
    return run.Ask(QStringLiteral("LIST"));
}

// A fresh Lobbyhost, logged in: the command ("" a listing) is answered FTPFAIL, and the program ends.
void ExpectBrokenCommand(TestFtpServer& ftp, const QString& command) {
    LobbyRun run;
    run.Start(ftp);
    ASSERT_EQ(run.Open(ftp.Account()), QStringLiteral("ACCS"));
    EXPECT_EQ(command.isEmpty() ? StartListing(run) : run.Ask(command), QStringLiteral("FTPFAIL")) << command.toStdString();
    EXPECT_TRUE(run.Ended()) << command.toStdString();
}
}  // namespace

TEST(LobbyHostile, ConnectionDroppedMidCommand) {
    TestFtpServer ftp(QStringLiteral("drop"));
    ASSERT_TRUE(ftp.Running());
    // A listing whose connection drops is a failure, never an empty forum; a rename or a posting whose
    // connection drops is a broken command.
    for (const QString& command : {QString(), QStringLiteral("RESV10d0d0d1c54001XHost.tvh"),
                                   QStringLiteral("ADDH10d0d0d1c54001XHost.tvh")})
        ExpectBrokenCommand(ftp, command);
}

TEST(LobbyHostile, DataConnectionThatFailsIsAFailureNotAnEmptyForum) {
    TestFtpServer ftp(QStringLiteral("nodata"));
    ASSERT_TRUE(ftp.Running());
    Touch(ftp.ForumFolder() + QStringLiteral("/10d0d0d2c54001XBeta.tvh"));
    ExpectBrokenCommand(ftp, {});
    // A posting needs a data connection too: no file, and the failure said.
    ExpectBrokenCommand(ftp, QStringLiteral("ADDH10d0d0d1c54001XHost.tvh"));
    EXPECT_FALSE(QFile::exists(ftp.ForumFolder() + QStringLiteral("/10d0d0d1c54001XHost.tvh")));
}
