/*
 * Runs a helper program and talks to it over a loopback TCP connection. LocalIPOpen listens,
 * starts the program with the port as its argument, hands it a fresh token, and keeps the one
 * connection that sends the greeting and that token back. From then on the two sides take turns:
 * LocalIPSend writes a message and sets AwaitingReply, and LocalLinkPoll stores the answer in
 * ForumReply and clears the flag. LocalIPClose drops the sockets but leaves the program running;
 * EndCommunicator ends the program.
 */
#include "online/locallink.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include "online/commform.h"
#include "online/forumstate.h"
#include "platform/errors.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/startup.h"

LocalLinkState localLink;

namespace {
const QString kHello = QStringLiteral("HELO");

// The command as an error location may show it: the account of OPEN left out.
QString CommandForLocation(const QString& message) {
    return message.startsWith(QStringLiteral("OPEN")) ? QStringLiteral("OPEN") : message;
}

QString NewToken() {
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    QString token;
    // Each word is padded to eight hex digits (1f becomes 0000001f), so the token is always 64
    // characters long, which the length test in LocalIPOpen relies on.
    for (quint32 w : words) token += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return token;
}

// Connections that have not yet given the token: each waits for its first message.
struct Candidate {
    // Becomes null by itself if the socket is deleted elsewhere, and is set to null once the
    // candidate is chosen or dropped.
    QPointer<QTcpSocket> socket;
    // Collected over several passes, since TCP may deliver the message in pieces.
    QByteArray arrived;
    qint64 since = 0;
};

void DropSocket(QTcpSocket* socket) {
    if (!socket) return;
    socket->abort();
    socket->deleteLater();
}
}  // namespace

bool LocalLinkConnected() {
    return localLink.Socket && localLink.Verified && localLink.Socket->state() == QAbstractSocket::ConnectedState;
}

void LocalLinkPoll() {
    Guard("Icons:LocalWinsock_DataArrival", [] {
        QTcpSocket* s = localLink.Socket;
        if (!s || !localLink.Verified) return;
        if (s->bytesAvailable() > 0) {
            const QString text = QString::fromUtf8(s->readAll());
            if (!localLink.LocalLinkActive) return;  // dropped after the link was closed
            // What has arrived by this poll replaces the former reply and lets a waiting
            // LocalIPSend go on.
            localLink.AwaitingReply = false;
            localLink.ForumReply = text;
        }
        // UnknownSocketError is what error() gives when none has occurred. A peer's orderly close
        // is not acted on here; the next LocalIPSend finds the link unconnected and closes it.
        if (s->state() != QAbstractSocket::ConnectedState && s->error() != QAbstractSocket::UnknownSocketError &&
            s->error() != QAbstractSocket::RemoteHostClosedError && localLink.LocalLinkActive) {
            LocalIPClose();  // a socket error closes the link silently
        }
    });
}

bool LocalIPListen(int port) {
    return Guard("Commcode:LocalIPListen", [&] {
        if (localLink.Listener || localLink.Socket) LocalIPClose();
        auto* server = new QTcpServer(QCoreApplication::instance());
        server->setMaxPendingConnections(8);
        // Bound to the loopback address, so only programs on this machine can connect.
        if (!server->listen(QHostAddress::LocalHost, static_cast<quint16>(port))) {
            delete server;
            ShowMessage(QStringLiteral("Could not initialize local IP port.\r\n\r\nIt is probably in use or invalid."), 2,
                        QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Initialization Failed"));
            return false;
        }
        localLink.Listener = server;
        return true;
    }, port);
}

void EndCommunicator() {
    Guard("Commcode:EndShelledProcess", [] {
        if (QProcess* p = localLink.Communicator) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                // Waits for the end of the process before the QProcess is given up, for at most
                // two seconds.
                p->waitForFinished(2000);
            }
            p->deleteLater();
        }
        localLink.Communicator = nullptr;
        localLink.CommunicatorProcessId = 0;
        forum.ForumSessionOpen = false;
        localLink.LocalLinkActive = false;
    });
}

bool LocalIPOpen() {
    return Guard("Commcode:LocalIPOpen", [] {
        if (localLink.Socket) LocalIPClose();
        localLink.ForumReply.clear();
        // Without our own listening port Lobbyhost is not started: it would reach whatever holds the port.
        if (!LocalIPListen(localLink.LinkPort)) return false;
        // A program left from an earlier open is ended here. This clears LocalLinkActive but not
        // the listener just opened, so the flag has to be set after it.
        if (localLink.CommunicatorProcessId != 0) EndCommunicator();
        localLink.Token = NewToken();
        localLink.Verified = false;
        auto* p = new QProcess(QCoreApplication::instance());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(LobbyhostPath(), {QStringLiteral("TV%1").arg(localLink.Listener->serverPort())});
        if (!p->waitForStarted(10000)) {
            delete p;
            // The listener is already open at this point and is taken down before the error is
            // raised.
            LocalIPClose();
            RaiseError(53, QStringLiteral("The forum communicator could not be started."));
        }
        // The token goes through standard input, not the command line, which other processes can
        // read. The newline ends it, and closing the channel then gives the program its end of
        // input.
        p->write(localLink.Token.toLatin1() + '\n');
        p->waitForBytesWritten(5000);
        p->closeWriteChannel();
        localLink.Communicator = p;
        localLink.CommunicatorProcessId = p->processId();
        localLink.LocalLinkActive = true;

        // Wait for the program that brings the token; close every other connection unheard.
        const QByteArray proof = (kHello + localLink.Token).toLatin1();
        std::vector<Candidate> candidates;
        const qint64 start = ProgramMs();
        // SleepInEvents lets other code run, which may close the link meanwhile, so the listener
        // is tested anew in each pass.
        while (localLink.Listener && localLink.Listener->isListening() && !localLink.Socket) {
            while (localLink.Listener->hasPendingConnections()) {
                candidates.push_back(Candidate{localLink.Listener->nextPendingConnection(), {}, ProgramMs()});
            }
            for (auto& c : candidates) {
                if (!c.socket) continue;
                c.arrived += c.socket->readAll();
                // The proof is 68 bytes: 4 of greeting and 64 of token. A caller with the first 30
                // of them right, or with nothing sent yet, may go on for up to five seconds; a
                // wrong byte, or anything beyond the 68, drops it at once.
                if (c.arrived == proof) {
                    localLink.Socket = c.socket.data();
                    // Taken out of the list so that the clean-up after the loop does not drop the
                    // chosen socket.
                    c.socket = nullptr;
                    break;
                }
                // Anything else, or nothing within the time, is not our communicator.
                if (c.arrived.size() >= proof.size() || !proof.startsWith(c.arrived) ||
                    c.socket->state() != QAbstractSocket::ConnectedState || ProgramMs() - c.since > 5000) {
                    DropSocket(c.socket);
                    c.socket = nullptr;
                }
            }
            if (localLink.Socket) break;
            // Gives up when the user cancels, when the program has ended, or when the whole wait
            // exceeds ConnectLimitMs.
            if (commForm.CommFormCancelled || !localLink.Communicator ||
                localLink.Communicator->state() == QProcess::NotRunning || ProgramMs() - start > localLink.ConnectLimitMs)
                break;
            SleepInEvents(10);
        }
        for (auto& c : candidates) DropSocket(c.socket);
        // The accepted socket is a child of the listener and would be deleted with it below, so it
        // gets a new parent first.
        if (localLink.Socket) localLink.Socket->setParent(QCoreApplication::instance());
        if (localLink.Listener) {
            localLink.Listener->close();
            localLink.Listener->deleteLater();
            localLink.Listener = nullptr;
        }
        if (!localLink.Socket) {
            LocalIPClose();
            // Needed besides LocalIPClose, which does not end the program.
            EndCommunicator();
            return false;
        }
        // Until this is set, LocalLinkPoll and LocalLinkConnected treat the link as absent.
        localLink.Verified = true;
        return true;
    });
}

void LocalIPSend(const QString& message) {
    Guard("Commcode:LocalIPSend", [&] {
        if (LocalLinkConnected()) {
            // One message at a time: the reply to the last one must be in first. This wait has no
            // time limit; it ends with the reply or with the loss of the connection, hence the
            // second test below.
            while (localLink.AwaitingReply && LocalLinkConnected()) {
                SleepInEvents(5);
                LocalLinkPoll();
            }
            if (LocalLinkConnected()) {
                localLink.Socket->write(message.toUtf8());
                localLink.Socket->flush();
                // Set before events run, because the poll below may already take the reply and
                // clear it. Set afterwards, it would leave the next send waiting for a reply that
                // had already come.
                localLink.AwaitingReply = true;
                GoDoEvents();
                LocalLinkPoll();
                return;
            }
        }
        // Reached when there is no connection or it was lost during the wait; the message is not
        // sent.
        LocalIPClose();
        if (commForm.CommFormActive) {
            ClearLogBox();
            PrintLogLine(QStringLiteral("Lost connection with the Forum Server, please try later."));
        }
        localLink.AwaitingReply = false;
        SetMousePointer(96);
    }, CommandForLocation(message));
}

void LocalIPClose() {
    Guard("Commcode:LocalIPClose", [] {
        localLink.LocalLinkActive = false;
        forum.ForumSessionOpen = false;
        localLink.AwaitingReply = false;
        localLink.Verified = false;
        DropSocket(localLink.Socket);
        localLink.Socket = nullptr;
        if (localLink.Listener) {
            localLink.Listener->close();
            localLink.Listener->deleteLater();
        }
        localLink.Listener = nullptr;
    });
}

void ResetLocalLink() {
    DropSocket(localLink.Socket);
    // Deleted at once, not by deleteLater, so this does not depend on the event loop running
    // again.
    if (localLink.Listener) delete localLink.Listener.data();
    if (QProcess* p = localLink.Communicator) {
        p->kill();
        p->waitForFinished(2000);
        delete p;
    }
    // Puts every field back to its default, the port and the time limit included.
    localLink = {};
}
