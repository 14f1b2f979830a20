#pragma once
// The state of the online rule agreement (onlineprefs.h) and the online preferences form (prefneg.h): the rule
// words and what the handshake learnt.
#include <QString>

struct OnlinePrefsState {
    int OnlineRulePrefs = 0;   // this player's working word: offered in "PF" and "NG"
    int SavedOnlinePrefs = 0;  // this player's stored word ("OnlinePrefs")
    int HostRuleMask = 0;      // the peer's word as last received in "PF" or "NG"
    int GuestAgreement = 0;    // the guest's answer: -1 Disconnect, 0 Counter, 1 Accept
    int PrefNegMode = 0;       // the online preferences form: 1 agreement, 2 the player's own word
    QString PeerLinkIdentity;  // the peer's host name and address, as it sent them
    QString GuestConditions;   // the host's view of a guest's counter-proposal: the changes it asks for
};
extern OnlinePrefsState onlinePrefs;
