#include "shell/winmin.h"

#include <QLocalSocket>

#include "platform/errors.h"
#include "shell/entry.h"

void WakeIfAsleep() {
    Guard("Winmin:WakeIfAsleep", [] {
        // The running instance restores its window only once its start-up has completed.
        QLocalSocket socket;
        socket.connectToServer(InstanceSocketPath());
        if (!socket.waitForConnected(2000)) return;
        socket.write(QByteArray(kWakeRequest) + '\n');
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(2000);
    });
}
