#pragma once
// The state of the online rule word (onlineprefs.h) and of the online preferences form (prefneg.h).

struct OnlinePrefsState {
    int OnlineRulePrefs = 0;   // this player's working word: what it offers to a peer
    int SavedOnlinePrefs = 0;  // the stored word ("OnlinePrefs" of the player's section)
    int HostRuleMask = 0;      // the peer's word as last received
    int AgreedRuleMask = 0;    // the word both sides play under
    int PrefNegMode = 0;       // the online preferences form's mode: 1 agreement, 2 default
};
extern OnlinePrefsState onlinePrefs;
