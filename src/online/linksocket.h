#pragma once
// The game link's TCP socket: one connection, either accepted while listening or made to a host, carrying the
// packets as one byte per character. Arrivals are never handled inside Qt's own read notice: the notice only
// queues the arrival handler, and every wait that expects a packet drains the socket itself.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

// The socket's states, as the link reads them.
enum LinkSocketState : int {
    sckClosed = 0,
    sckListening = 2,
    sckConnecting = 6,
    sckConnected = 7,
    sckClosing = 8,
    sckError = 9,
};
// The failure numbers of the socket's error event.
enum LinkSocketError : int {
    sckRefused = 10061,      // the host refused the connection
    sckTimedOut = 10060,
    sckHostNotFound = 11001,
    sckNetworkDown = 10050,
    sckOtherError = 10000,   // any other failure
};

class LinkSocket : public QObject {
public:
    LinkSocket();
    ~LinkSocket() override;
    int State() const;
    // Listens on every address at the port (0: one the system picks). False when the port cannot be had.
    bool Listen(quint16 port);
    // Connects to the host (an address or a name); with a local port, the own end is bound to it first. False
    // when that port cannot be had (nothing is tried then).
    bool Connect(const QString& host, quint16 port, quint16 localPort = 0);
    // Closes the connection and stops listening; what was received and not read is dropped.
    void Close();
    // Writes the text, one byte per character; false when nothing could be written.
    bool SendData(const QString& text);
    // The bytes received and not read yet, as text; and how many there are.
    QString GetData();
    qint64 BytesAvailable() const;
    // The peer has closed and everything it sent has been taken: nothing more can come, though its close
    // event is still to run (the state reads connected until then, for its last packets to be handled as sent).
    bool PeerGone() const;
    quint16 LocalPort() const;
    QString RemoteHost() const;
    quint16 RemotePort() const;
    // The events: data arrived (queued, never inside Qt's read notice), the connection this side asked for was
    // made, the peer closed it, a connection request while listening (accepted when it answers true), and a
    // failure of the socket with its number (sckRefused for a refused connection) and description. A peer's
    // orderly close is the close event, never a failure.
    std::function<void()> onArrival;
    std::function<void()> onConnect;
    std::function<void()> onClose;
    std::function<bool()> onConnectionRequest;
    std::function<void(int number, const QString& description)> onError;

private:
    void Adopt(QTcpSocket* socket);
    void QueueArrival();
    QTcpServer* server;
    QTcpSocket* socket = nullptr;
    bool arrivalQueued = false;
    bool failed = false;  // the connection failed; the state reads sckError until it is closed
    bool closePending = false;  // the peer closed; its close event waits until what it sent has been taken
    int generation = 0;  // a new connection makes queued notices of the old one stale
};

// The game link's one socket, made on first use with the link's events on it (link.cpp).
LinkSocket& GameSocket();
