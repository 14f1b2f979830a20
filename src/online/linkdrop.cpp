#include "online/link.h"

#include "online/linkpacket.h"
#include "online/linksocket.h"
#include "online/online.h"
#include "platform/errors.h"
#include "shell/general.h"
#include "shell/message.h"

// Ending the game link.

void IPLinkPrepareDrop(bool flag) {
    IPLinkDisconnect(flag);  // not built yet: "EX" to the peer, the deferred drop
}

void IPLinkDisconnect(bool) {
    // not built yet: the whole tear-down; the socket closes and the game is offline
    ++onlineLink.disconnects;
    onlineLink.OnlineGame = false;
    GameSocket().Close();
}

void IPLinkDroppedByThem(const QString& code) {
    // not built yet: the deferral while an action runs, and the wording by code
    Guard("Commcode:IPLinkDroppedByThem", [&] {
        const bool wasOnline = onlineLink.OnlineGame;
        IPLinkDisconnect(false);
        if (!wasOnline) return;
        const QString crlf = kCrLf;
        ShowMessage(QStringLiteral("Your opponent has disconnected.") + crlf + crlf + QStringLiteral("You are no longer online."),
                    2, QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle + QStringLiteral(" - Offline"));
    }, code);
}

void CompleteInputProcessing() {
    onlineLink.InputProcessing = false;  // not built yet: the deferred drop of an action that ends
}
