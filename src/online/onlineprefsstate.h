#pragma once
// The state of the online rule word (onlineprefs.h) and of the online preferences form (prefneg.h).
#include <QString>

struct OnlinePrefsState {
    int OnlineRulePrefs = 0;   // this player's working word: what it offers to a peer
    int SavedOnlinePrefs = 0;  // the stored word ("OnlinePrefs" of the player's section)
    int HostRuleMask = 0;      // the peer's word as last received
    int PrefNegMode = 0;       // the online preferences form's mode: 1 agreement, 2 default
    int GuestAgreement = 0;    // the guest's answer: -1 Disconnect, 0 Counter, 1 Accept
    QString PeerLinkIdentity;  // the peer's host name and address, as it sent them (display text only)
    QString GuestConditions;   // the host's view of a guest's counter-proposal: the changes it asks for
};
extern OnlinePrefsState onlinePrefs;
