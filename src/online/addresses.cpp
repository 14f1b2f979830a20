#include "online/addresses.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

AddressesState addresses;

void GetIPAddresses() {
    // not built yet: the public address page and its cache; this gives the first address of this machine that
    // is not a loopback one
    if (!addresses.PublishedIPAddress.isEmpty()) return;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            addresses.LocalIPAddress = a.toString();
            break;
        }
    }
    if (addresses.LocalIPAddress.isEmpty()) addresses.LocalIPAddress = QStringLiteral("127.0.0.1");
    addresses.PublishedIPAddress = addresses.LocalIPAddress;
}

QString WS_GetLocalHostName() {
    const QString name = QHostInfo::localHostName();
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}
