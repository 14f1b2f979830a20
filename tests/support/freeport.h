#pragma once
// Ports for the tests' own listeners and peers. The kernel's pick for port 0 comes from the range it also gives
// the local ends of outgoing connections, so a connection made elsewhere (an FTP data connection, another test's
// peer) can take it between the pick and the listen: these come from below that range, at random, free now, and
// claimed for the process's life, so that two tests running at once never pick the same one.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

#include <string>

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

// Claims the port for this process (and the children it starts) until it ends: a lock on a file of the port's
// own in a folder every test process shares. False when another process holds it.
inline bool ClaimPort(int port) {
    const char* folder = "/tmp/tavoline-test-ports";
    ::mkdir(folder, 01777);
    const std::string path = std::string(folder) + "/" + std::to_string(port);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
    if (fd < 0) return true;  // no claims to be had: the listen test alone decides
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // the descriptor stays open: the claim lasts
    ::close(fd);
    return false;
}

// A port nobody listens on, on any address; withNext: the port after it too (a host's and its guest's own end).
// Both are claimed for this process. 0 when none was found.
inline int FreePort(bool withNext = false) {
    const int low = 10000, high = EphemeralLow() - 2;
    for (int tries = 0; tries < 200; ++tries) {
        const int port = QRandomGenerator::global()->bounded(low, high);
        if (!ClaimPort(port) || (withNext && !ClaimPort(port + 1))) continue;
        QTcpServer here, next;
        if (!here.listen(QHostAddress::Any, static_cast<quint16>(port))) continue;
        if (withNext && !next.listen(QHostAddress::Any, static_cast<quint16>(port + 1))) continue;
        return port;
    }
    return 0;
}

}  // namespace testports
