#include "online/online.h"

#include "online/link.h"
#include "online/linksocket.h"
#include "online/onlineprefsstate.h"
#include "online/prefneg.h"
#include "game/scoring/playersstate.h"
#include "platform/errors.h"
#include "prefs/options.h"
#include "shell/notbuilt.h"

// not built yet: each records its call
void ClickOnlinePrefs() {
    Guard("Commcode:ClickOnlinePrefs", [] {
        ShowPrefNeg(pnDefault);
        // Stored however the form was closed.
        onlinePrefs.SavedOnlinePrefs = onlinePrefs.OnlineRulePrefs;
        IniWrite(players.PlayerName, QStringLiteral("OnlinePrefs"), onlinePrefs.SavedOnlinePrefs, -1);
    });
}
void ClickOnlineFind() { NoteNotBuilt(QStringLiteral("ClickOnlineFind")); }
void ClickOnlineStatus() { NoteNotBuilt(QStringLiteral("ClickOnlineStatus")); }
void ClickOnlineDisconnect() {
    // not built yet: the Disconnect command's questions
    if (onlineLink.OnlineGame || GameSocket().State() == sckConnected) IPLinkPrepareDrop(true);
}
