#pragma once
#include <QString>

#include "online/onlineprefsstate.h"
#include "prefs/rulebits.h"
// The online rule word of the local rule options, and the rule agreement's codes.


// The rule word built from the rule options in force.
int OnlinePrefsEncode();
// Sets the rule options and ScoringType from a rule word.
void OnlinePrefsDecode(int word);
// How many rule and play options differ from plain play.
int CountSetOptions();

// The rule agreement's received codes: "PF" (the peer's rule word), "HC" and "OK" (identity and online name).
void OnlinePrefsReceived(const QString& code, const QString& data);
// "NG": the guest's counter-proposal; keeps the changes it asks for, for the "HC" handling that follows, and
// gives the data that handling takes (the identity and name after the "/").
QString OnlinePrefsCounterProposal(const QString& data);
// The difference list between the peer's word (HostRuleMask) and this player's (OnlineRulePrefs): one line per
// differing bit, "" when they agree.
QString OnlinePrefsDiscrepencies();
// The guest's agreement dialog; leaves the answer in GuestAgreement.
void AgreeGuestPrefs();
