#include "online/linksocket.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "online/linkpacket.h"

LinkSocket::LinkSocket() : server(new QTcpServer(this)) {
    QObject::connect(server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* incoming = server->nextPendingConnection()) {
            const bool busy = socket && socket->state() != QAbstractSocket::UnconnectedState;
            if (busy || (onConnectionRequest && !onConnectionRequest())) {
                incoming->abort();
                incoming->deleteLater();
                continue;
            }
            server->close();  // one connection at a time
            Adopt(incoming);
            if (onConnect) onConnect();
        }
    });
}

LinkSocket::~LinkSocket() = default;

int LinkSocket::State() const {
    if (socket) {
        switch (socket->state()) {
        case QAbstractSocket::ConnectedState: return sckConnected;
        case QAbstractSocket::ClosingState: return sckClosing;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState: return sckConnecting;
        default: break;
        }
    }
    return server->isListening() ? sckListening : sckClosed;
}

bool LinkSocket::Listen(quint16 port) {
    Close();
    return server->listen(QHostAddress::Any, port);
}

void LinkSocket::Connect(const QString& host, quint16 port, quint16 localPort) {
    Close();
    auto* s = new QTcpSocket(this);
    Adopt(s);
    if (localPort != 0) s->bind(QHostAddress::Any, localPort, QAbstractSocket::ReuseAddressHint);
    QObject::connect(s, &QTcpSocket::connected, this, [this] {
        if (onConnect) onConnect();
    });
    s->connectToHost(host, port);
}

void LinkSocket::Adopt(QTcpSocket* s) {
    ++generation;
    arrivalQueued = false;
    socket = s;
    s->setParent(this);
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    s->setReadBufferSize(kMaxBacklog);  // a peer that sends faster than the game reads is held back by TCP
    QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
        if (s == socket) QueueArrival();
    });
    QObject::connect(s, &QTcpSocket::disconnected, this, [this, s] {
        if (s == socket && onClose) onClose();
    });
}

void LinkSocket::QueueArrival() {
    if (arrivalQueued) return;
    arrivalQueued = true;
    const int queuedFor = generation;
    QMetaObject::invokeMethod(this, [this, queuedFor] {
        if (queuedFor != generation) return;
        arrivalQueued = false;
        if (onArrival && socket && socket->bytesAvailable() > 0) onArrival();
    }, Qt::QueuedConnection);
}

void LinkSocket::Close() {
    server->close();
    if (!socket) return;
    ++generation;
    arrivalQueued = false;
    QTcpSocket* s = std::exchange(socket, nullptr);
    s->disconnect(this);
    s->abort();
    s->deleteLater();
}

bool LinkSocket::SendData(const QString& text) {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) return false;
    const QByteArray bytes = text.toLatin1();
    if (socket->write(bytes) != bytes.size()) return false;
    socket->flush();
    return true;
}

QString LinkSocket::GetData() {
    if (!socket) return {};
    return QString::fromLatin1(socket->readAll());
}

qint64 LinkSocket::BytesAvailable() const { return socket ? socket->bytesAvailable() : 0; }
quint16 LinkSocket::LocalPort() const {
    if (socket && socket->state() != QAbstractSocket::UnconnectedState) return socket->localPort();
    return server->isListening() ? server->serverPort() : 0;
}
QString LinkSocket::RemoteHost() const { return socket ? socket->peerAddress().toString() : QString(); }
quint16 LinkSocket::RemotePort() const { return socket ? socket->peerPort() : 0; }

