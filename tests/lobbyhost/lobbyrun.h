#pragma once
// The game's end of the local link for the forum communicator's tests: listens on a free loopback port, starts
// the real Lobbyhost with the game code and that port and gives it its token, and speaks the command protocol.
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "support/ftpserver.h"

struct LobbyRun {
    QTcpServer server;
    QProcess process;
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
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(LOBBYHOST_EXE),
                      arguments.isEmpty() ? QStringList{QStringLiteral("TV%1").arg(server.serverPort())} : arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
        token = QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, QLatin1Char('0')) +
                QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
        if (giveToken) {
            process.write(token.toLatin1() + "\n");
            process.waitForBytesWritten(5000);
        }
        process.closeWriteChannel();
    }
    // Starts it and takes its connection with the token's proof.
    void Start(const TestFtpServer& ftp) {
        Launch(ftp);
        ASSERT_TRUE(server.waitForNewConnection(10000));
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
    // The program has ended (or ends within the time).
    bool Ended(int ms = 5000) {
        return process.state() == QProcess::NotRunning || process.waitForFinished(ms);
    }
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
    ~LobbyRun() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};
