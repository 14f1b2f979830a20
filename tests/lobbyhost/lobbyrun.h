#pragma once
// The game's end of the local link for the forum communicator's tests: listens on a free loopback port, starts
// the real Lobbyhost with the game code and that port and gives it its token, and speaks the command protocol.
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <csignal>

#include "support/childprogram.h"

#include "support/ftpserver.h"

struct LobbyRun {
    QTcpServer server;
    fx::ChildProgram child;  // killed with the run when it still runs
    QTcpSocket* link = nullptr;
    QString token;
    QString trust;  // when set, the certificates Lobbyhost trusts in place of the server's own

    // Starts Lobbyhost for the FTP server (its port, its certificate trusted); the argument replaces "TV<port>"
    // when given.
    void Launch(const TestFtpServer& ftp, const QStringList& arguments = {}, bool giveToken = true) {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        ftp.AddTo(env);
        if (!trust.isEmpty()) env.insert(QStringLiteral("TAVOLINE_FORUM_CA_FILE"), trust);
        child.SetEnvironment(env);
        child.ForwardOutput();
        ASSERT_TRUE(child.Start(QStringLiteral(LOBBYHOST_EXE),
                                arguments.isEmpty() ? QStringList{QStringLiteral("TV%1").arg(server.serverPort())}
                                                    : arguments));
        QProcess& process = child.Process();
        token = QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, QLatin1Char('0')) +
                QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
        if (giveToken) {
            process.write(token.toLatin1() + "\n");
            process.waitForBytesWritten(testenv::Deadline());
        }
        process.closeWriteChannel();
    }
    // Starts it and takes its connection with the token's proof.
    void Start(const TestFtpServer& ftp) {
        Launch(ftp);
        ASSERT_TRUE(server.waitForNewConnection(testenv::Deadline(10000)));
        link = server.nextPendingConnection();
        ASSERT_EQ(Receive(), QStringLiteral("HELO") + token);
    }
    QString Receive(int ms = 30000) {
        if (link->bytesAvailable() == 0) link->waitForReadyRead(ms);
        return QString::fromUtf8(link->readAll());
    }
    void Send(const QString& message) {
        link->write(message.toUtf8());
        link->waitForBytesWritten(5000);
    }
    QString Ask(const QString& message) {
        Send(message);
        return Receive();
    }
    // The program has ended (or ends within the time; else the failure says where it waits).
    testing::AssertionResult Ended(int ms = testenv::Deadline()) { return child.WaitForEnd(ms); }
    // The game's side of a login: OPEN with the account, answered ICON, SERV, ACCS (or the reply that broke off).
    QString Open(const QString& account) {
        QString reply = Ask(QStringLiteral("OPEN") + account);
        if (reply != QStringLiteral("ICON")) return reply;
        reply = Ask(QStringLiteral("ACK"));
        if (reply != QStringLiteral("SERV")) return reply;
        return Ask(QStringLiteral("ACK"));
    }
    // A listing from CONN on: the names sent, each answered "ACK"; ends after "<end filelist>" was answered.
    QStringList List() {
        EXPECT_EQ(Ask(QStringLiteral("CONN")), QStringLiteral("SCAN"));
        EXPECT_EQ(Ask(QStringLiteral("ACK")), QStringLiteral("RETR"));
        QStringList names;
        QString reply = Ask(QStringLiteral("LIST"));
        while (reply != QStringLiteral("<end filelist>") && !reply.isEmpty()) {
            names << reply;
            reply = Ask(QStringLiteral("ACK"));
        }
        EXPECT_EQ(reply, QStringLiteral("<end filelist>"));
        Send(QStringLiteral("ACK"));
        return names;
    }
};
