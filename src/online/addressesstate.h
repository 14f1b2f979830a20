#pragma once
// The state of address discovery (addresses.h).
#include <QString>

struct AddressesState {
    QString LocalIPAddress;
    QString PublicIPAddress = QStringLiteral("X");  // "X": not looked up, or the look-up failed
    QString PublishedIPAddress;                     // the address given to others
    bool SingleIPAddress = true;                    // no public address was found, or it is the local one
};
extern AddressesState addresses;
