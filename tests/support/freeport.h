#pragma once
// Ports for the tests' own listeners and peers. The kernel's pick for port 0 comes from the range it also gives
// the local ends of outgoing connections, so a connection made elsewhere (an FTP data connection, another test's
// peer) can take it between the pick and the listen: these come from below that range, at random, free now.
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

namespace testports {

// The first port of the kernel's range for outgoing connections.
inline int EphemeralLow() {
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    int low = 32768;
    if (range.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const int read = QString::fromLatin1(range.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt(&ok);
        if (ok && read > 12000) low = read;
    }
    return low;
}

// A port nobody listens on, on any address; withNext: the port after it too (a host's and its guest's own end).
// 0 when none was found.
inline int FreePort(bool withNext = false) {
    const int low = 10000, high = EphemeralLow() - 2;
    for (int tries = 0; tries < 200; ++tries) {
        const int port = QRandomGenerator::global()->bounded(low, high);
        QTcpServer here, next;
        if (!here.listen(QHostAddress::Any, static_cast<quint16>(port))) continue;
        if (withNext && !next.listen(QHostAddress::Any, static_cast<quint16>(port + 1))) continue;
        return port;
    }
    return 0;
}

}  // namespace testports
