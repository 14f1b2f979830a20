#pragma once
// The state of connecting as host and guest (connect.h).
#include <QString>
#include <QtGlobal>

#include <functional>

struct ConnectState {
    QString ConnectedAddress;  // the peer's address, for the online status box
    QString OwnLinkIdentity;   // this computer's name, " (", its address[, ":" and the port], ")"
    qint64 HostWaitingLastTick = 0;  // when the host-waiting timer last ticked (the program's clock)
    int ConnectTimeouts = 0;   // the "not responding" boxes of the current attempt
    std::function<bool()> InternetCheck;  // tests: answers InternetAttemptConnect in place of the interfaces
};
extern ConnectState connection;
