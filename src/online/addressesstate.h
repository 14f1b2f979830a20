#pragma once
// The state of address discovery (addresses.h).
#include <QString>

struct AddressesState {
    QString LocalIPAddress;                         // this machine's address on its network
    QString PublicIPAddress = QStringLiteral("X");  // "X": not looked up, or the look-up failed; "": to look up
    bool SingleIPAddress = true;                    // one address shows: no public one, or the same
    QString PublishedIPAddress;                     // the address given to others
    qint64 PublicIPCheckTick = 0;                   // the program clock at the public address's last look-up
    bool PublicIPChecked = false;                   // looked up at least once
    bool LookingUp = false;                         // the address page is being fetched
    qint64 PageTimeoutMs = 10000;                   // the address page's time limit (twice for the whole page)
    int PageFetches = 0;                            // how often the page was asked for
    QString LocalAddressStandIn;                    // tests: this machine's address as given
};
extern AddressesState addresses;
