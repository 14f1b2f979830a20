#pragma once
// The far end of the game link in the test's own process: a plain socket that connects to the link's port and
// speaks the protocol by hand, so a test sees the exact bytes the link writes and sends exactly what it likes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

#include "online/link.h"
#include "online/linkpacket.h"
#include "online/linksocket.h"
#include "shell/general.h"
#include "shell/message.h"
#include "support/childprogram.h"

// Texts in the failure messages of the tests.
inline std::ostream& operator<<(std::ostream& os, const QString& text) { return os << text.toStdString(); }

class RawPeer {
public:
    // Listens on a port the system picks and connects a peer to it; the link is the host of an online game at
    // the level with its terminator (CR LF from level 3).
    explicit RawPeer(int level) {
        EXPECT_TRUE(IPListen(0));
        const quint16 port = GameSocket().LocalPort();
        socket = std::make_unique<QTcpSocket>();
        QObject::connect(socket.get(), &QTcpSocket::readyRead, [this] {
            received += QString::fromLatin1(socket->readAll());
            if (answer) answer(*this);
        });
        previousWatch = SetLinkPacketWatch([this](bool sent, const QString&, const QString&) {
            if (!sent) ++handled;
        });
        socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        Pump([&] { return GameSocket().State() == sckConnected && socket->state() == QAbstractSocket::ConnectedState; });
        onlineLink.OnlineGame = true;
        onlineLink.DropNoticeShown = false;  // a new link, as connecting starts one
        onlineLink.OnlineSide = 1;
        onlineLink.LinkLevel = level;
        onlineLink.PacketTerminator = level >= 3 ? QStringLiteral("\r\n") : QString();
    }
    ~RawPeer() {
        IPReset();
        socket.reset();
        SetLinkPacketWatch(std::move(previousWatch));
    }
    void Send(const QString& text) {
        socket->write(text.toLatin1());
        socket->flush();
    }
    // Spins the event loop (really, whatever clock is in place) until the condition holds; false after limitMs of
    // real time, a bound only for a fault: a loaded machine may take seconds to start a peer's process.
    static bool Pump(const std::function<bool()>& done, qint64 limitMs = 30000) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > limitMs) return false;
            PassEvents(1);
            ServiceLinkSocket();
        }
        return true;
    }
    // Takes what the peer received so far.
    QString Take() { return std::exchange(received, QString()); }
    // Spins until the link has handled `packets` more of this peer's packets (counted from the last settling) and
    // this peer has received at least `length` characters, each bounded only for a fault, then a few passes more
    // so that anything further is caught too; gives back what came.
    QString Settle(int packets = 0, qsizetype length = 0) {
        Pump([&] { return handled >= settled + packets && received.size() >= length; });
        for (int i = 0; i < 30; ++i) {
            PassEvents(1);
            ServiceLinkSocket();
        }
        settled = handled;
        return Take();
    }
    // Whether what this peer receives, once settled, is exactly the answer.
    ::testing::AssertionResult Answers(const QString& answer, int packets = 0) {
        const QString got = Settle(packets, answer.size());
        if (got == answer) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "received \"" << got.toStdString() << "\", expected \""
                                             << answer.toStdString() << "\"";
    }

    std::unique_ptr<QTcpSocket> socket;
    QString received;
    // Runs on every arrival at the peer: a scripted answer.
    std::function<void(RawPeer&)> answer;
    // The packets AnswerLevel4 took, without their terminators.
    QStringList log;
    // The packets of this peer the link has handled, and how many of them a settling waited for.
    int handled = 0;
    int settled = 0;
    LinkPacketWatch previousWatch;

    // Answers like a level-4 peer: every data packet with its receipt, every receipt with its confirmation.
    void AnswerLevel4() {
        answer = [](RawPeer& p) {
            for (qsizetype end; (end = p.received.indexOf(QStringLiteral("\r\n"))) >= 0;) {
                const QString packet = p.received.left(end);
                p.received = p.received.mid(end + 2);
                p.log << packet;
                const QString code = packet.mid(6, 2);
                const QString digit = packet.mid(4, 1);
                if (code == QLatin1String("xR"))
                    p.Send(QStringLiteral("~K2/") + digit + QStringLiteral("%xZ=") + digit + QStringLiteral("\r\n"));
                else if (code != QLatin1String("xZ"))
                    p.Send(QStringLiteral("~K2/") + digit + QStringLiteral("%xR=") + digit + QStringLiteral("\r\n"));
            }
        };
    }
};

// Watches for the real message box (no responder set): once it shows, shown gets it and the box is closed with
// its first button. The watch ends when poll is stopped or goes.
inline void AnswerRealMessageBox(QTimer& poll, const std::function<void(QDialog&)>& shown) {
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&poll, shown] {
        QDialog* box = MessageBoxForm();
        if (!box || !box->isVisible()) return;
        poll.stop();
        shown(*box);
        AnswerMessageBox(1);
    });
    poll.start();
}

#ifdef LINK_PEER
// Starts the other player's copy of the link (tests/support/linkpeer) with the options after its port, and makes
// this copy the host of an online game with it at level 4; false when it did not connect.
inline bool StartLinkPeer(fx::ChildProgram& other, const QStringList& options = {}) {
    if (!IPListen(0)) return false;
    if (!other.Start(QStringLiteral(LINK_PEER), QStringList{QString::number(GameSocket().LocalPort())} + options))
        return false;
    if (!RawPeer::Pump([] { return GameSocket().State() == sckConnected; }, testenv::Deadline(10000))) return false;
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 1;
    onlineLink.LinkLevel = 4;
    onlineLink.PacketTerminator = QStringLiteral("\r\n");
    return true;
}
#endif
