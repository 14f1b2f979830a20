// A peer of the game link that speaks the protocol and lies. It connects to the link listening on 127.0.0.1 at
// the port given, sends what its mode names, and waits for the link to close the connection.
//   hostilepeer PORT MODE
// Exit code: 0 when the link closed the connection (or the mode closes it itself), 1 when it stayed open for
// ten seconds, 2 when no connection could be made, 3 for an unknown mode.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <cstdio>

namespace {
QByteArray Lie(const QByteArray& mode, bool& closeAfter) {
    closeAfter = false;
    const QByteArray crlf = "\r\n";
    if (mode == "oversized") return "~K2/1%CV=" + QByteArray(20000, 'a');
    if (mode == "oversized-terminated") return "~K2/1%CV=" + QByteArray(20000, 'a') + crlf;
    if (mode == "bad-digit") return "~K2/x%OR=3C#4D" + crlf;
    if (mode == "zero-digit") return "~K2/0%OR=3C#4D" + crlf;
    if (mode == "no-code") return "~K2/1%=TRUE" + crlf;
    if (mode == "marker-in-data") return "~K2/1%CV=hello ~K2 world" + crlf;
    if (mode == "not-a-packet") return "GET / HTTP/1.0" + crlf + crlf;
    if (mode == "control-in-data") return "~K2/1%CV=bell\a" + crlf;
    if (mode == "bad-offer") return "~K2/1%xL=four" + crlf;
    if (mode == "bad-seed") return "~K2/1%DN=lots" + crlf;
    if (mode == "other-game") return "~K7/1%OR=3C" + crlf;
    if (mode == "flood") {
        // Packets out of sequence, skipped one by one, alternating so that no two in a row are the same.
        QByteArray out;
        for (int i = 0; i < 3000; ++i) out += (i % 2 ? "~K2/7%MA=TRUE" : "~K2/8%MA=TRUE") + crlf;
        return out;
    }
    if (mode == "unknown-flood") {
        QByteArray out;
        for (int i = 0; i < 3000; ++i) out += "~K2/Zz=" + QByteArray::number(i) + crlf;
        return out;
    }
    if (mode == "drop-mid-packet") {
        closeAfter = true;
        return "~K2/1%OR=3C#4";
    }
    return {};
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: hostilepeer PORT MODE\n");
        return 3;
    }
    bool closeAfter = false;
    const QByteArray lie = Lie(argv[2], closeAfter);
    if (lie.isEmpty()) return 3;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(QByteArray(argv[1]).toUInt()));
    if (!socket.waitForConnected(5000)) return 2;
    socket.write(lie);
    socket.flush();
    if (closeAfter) {
        socket.waitForBytesWritten(2000);
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(2000);
        return 0;
    }
    QElapsedTimer t;
    t.start();
    while (socket.state() == QAbstractSocket::ConnectedState && t.elapsed() < 10000) {
        socket.waitForReadyRead(100);
        socket.readAll();
    }
    return socket.state() == QAbstractSocket::ConnectedState ? 1 : 0;
}
