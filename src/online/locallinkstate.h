#pragma once
// The state of the local link to the forum communicator (locallink.h).
#include <QPointer>
#include <QString>

class QProcess;
class QTcpServer;
class QTcpSocket;

struct LocalLinkState {
    bool LocalLinkActive = false;  // the communicator was started (cleared by LocalIPClose)
    bool AwaitingReply = false;    // a command was sent and nothing has come back since
    QString ForumReply;            // the last reply
    qint64 CommunicatorProcessId = 0;
    int LinkPort = 54000;          // the local link's port on 127.0.0.1
    bool Verified = false;         // the connected program gave this start's token
    QString Token;                 // this start's one-time token (handle: never shown, logged or reported)
    QPointer<QTcpServer> Listener;
    QPointer<QTcpSocket> Socket;
    QPointer<QProcess> Communicator;
    int ConnectLimitMs = 30000;    // how long the communicator may take to connect back
};
extern LocalLinkState localLink;
