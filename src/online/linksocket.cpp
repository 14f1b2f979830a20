/*
 * Keeps one QTcpSocket at a time, either accepted from the server or made to call out, and turns
 * its signals into the std::function events. Both ways meet in Adopt, which hooks up the signals;
 * Close undoes it and runs first in Listen and Connect. Arriving data, and a close that comes with
 * bytes unread, pass through a queued call in QueueArrival. Late events of a replaced connection
 * are kept out twice: signal handlers compare their captured socket with the current one, and
 * queued calls compare the generation.
 */
#include "online/linksocket.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "online/linkpacket.h"

LinkSocket::LinkSocket() : server(new QTcpServer(this)) {
    QObject::connect(server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* incoming = server->nextPendingConnection()) {
            const bool busy = socket && socket->state() != QAbstractSocket::UnconnectedState;
            // The request handler is asked only when no live connection stands; with no handler
            // set, the caller is accepted.
            if (busy || (onConnectionRequest && !onConnectionRequest())) {
                incoming->abort();
                incoming->deleteLater();
                continue;
            }
            server->close();  // one connection at a time
            Adopt(incoming);
        }
    });
}

LinkSocket::~LinkSocket() = default;

int LinkSocket::State() const {
    // Tested before failed: when both flags are set, the state stays connected until the unread
    // bytes are taken, and only then reads sckError.
    if (socket && closePending) return sckConnected;
    if (socket && failed && socket->state() == QAbstractSocket::UnconnectedState) return sckError;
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

bool LinkSocket::Connect(const QString& host, quint16 port, quint16 localPort) {
    Close();
    auto* s = new QTcpSocket(this);
    if (localPort != 0 && !s->bind(QHostAddress::Any, localPort, QAbstractSocket::ReuseAddressHint)) {
        delete s;
        return false;
    }
    // Adopted before connectToHost, so that a failure of the attempt already finds its handler.
    // True from this method means only that the attempt has begun; onConnect or onError tells how
    // it ended.
    Adopt(s);
    QObject::connect(s, &QTcpSocket::connected, this, [this, s] {
        if (s == socket && onConnect) onConnect();
    });
    s->connectToHost(host, port);
    return true;
}

void LinkSocket::Adopt(QTcpSocket* s) {
    ++generation;
    // A queued call of the old generation returns without clearing this flag. Left set, it would
    // stop the new connection from ever queueing an arrival.
    arrivalQueued = false;
    failed = false;
    closePending = false;
    socket = s;
    // An accepted socket starts as a child of the server; this object takes it over.
    s->setParent(this);
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    s->setReadBufferSize(kMaxBacklog);  // a peer that sends faster than the game reads is held back by TCP
    QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
        if (s == socket) QueueArrival();
    });
    QObject::connect(s, &QTcpSocket::disconnected, this, [this, s] {
        if (s != socket) return;
        // What the peer sent before it closed is handled first, as if the connection still stood.
        if (s->bytesAvailable() > 0) {
            closePending = true;
            QueueArrival();
            return;
        }
        if (onClose) onClose();
    });
    QObject::connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
        // Qt reports the peer's close as an error as well; the disconnected handler tells it, so
        // it is not told twice.
        if (s != socket || e == QAbstractSocket::RemoteHostClosedError) return;
        failed = true;
        int number = sckOtherError;
        switch (e) {
        case QAbstractSocket::ConnectionRefusedError: number = sckRefused; break;
        case QAbstractSocket::SocketTimeoutError: number = sckTimedOut; break;
        case QAbstractSocket::HostNotFoundError: number = sckHostNotFound; break;
        case QAbstractSocket::NetworkError: number = sckNetworkDown; break;
        default: break;
        }
        if (onError) onError(number, s->errorString());
    });
}

void LinkSocket::QueueArrival() {
    if (arrivalQueued) return;
    arrivalQueued = true;
    // If this is 3 and Close or Adopt raises the generation to 4 before the call runs, the call
    // does nothing.
    const int queuedFor = generation;
    QMetaObject::invokeMethod(this, [this, queuedFor] {
        if (queuedFor != generation) return;
        // Cleared before the handler runs, so data that comes during it can queue another call.
        arrivalQueued = false;
        if (onArrival && socket && socket->bytesAvailable() > 0) onArrival();
        // onArrival may have closed or replaced the connection, so the generation is compared
        // again before the close event is given.
        if (queuedFor == generation && closePending && socket && socket->bytesAvailable() == 0) {
            closePending = false;
            if (onClose) onClose();
        }
    }, Qt::QueuedConnection);
}

void LinkSocket::Close() {
    server->close();
    failed = false;
    closePending = false;
    if (!socket) return;
    ++generation;
    arrivalQueued = false;
    QTcpSocket* s = std::exchange(socket, nullptr);
    // Cut off before abort, which can emit disconnected at once: a close by this side never runs
    // onClose.
    s->disconnect(this);
    s->abort();
    // Deleted later because Close may be called from a handler of this very socket's signal.
    s->deleteLater();
}

bool LinkSocket::SendData(const QString& text) {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) return false;
    const QByteArray bytes = text.toLatin1();
    // write only puts the bytes in Qt's buffer, so true does not mean that the peer has them.
    if (socket->write(bytes) != bytes.size()) return false;
    socket->flush();
    return true;
}

QString LinkSocket::GetData() {
    if (!socket) return {};
    return QString::fromLatin1(socket->readAll());
}

qint64 LinkSocket::BytesAvailable() const { return socket ? socket->bytesAvailable() : 0; }
bool LinkSocket::PeerGone() const { return socket && closePending && socket->bytesAvailable() == 0; }
quint16 LinkSocket::LocalPort() const {
    // The server is closed once a caller is accepted, so the port then comes from the socket's own
    // end.
    if (socket && socket->state() != QAbstractSocket::UnconnectedState) return socket->localPort();
    return server->isListening() ? server->serverPort() : 0;
}
QString LinkSocket::RemoteHost() const {
    if (!socket) return {};
    // A peer of the IPv4 world reached through a listener of both shows its plain address.
    QHostAddress a = socket->peerAddress();
    bool v4 = false;
    const quint32 plain = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(plain).toString() : a.toString();
}
quint16 LinkSocket::RemotePort() const { return socket ? socket->peerPort() : 0; }

