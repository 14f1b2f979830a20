#pragma once
#include <QString>

#include "online/onlineprefsstate.h"
// The online rule word of the local rule options, and the online play values of the player's section.

// Bit values of the rule word, in bit order (bit 0 = 1).
enum RuleBit : int {
    ruleDeal11 = 1,
    ruleNoStartChoice = 2,
    ruleNoRediscard = 4,
    ruleAceCanMeldHigh = 8,
    ruleSameRankMeldsOnly = 16,
    ruleRunMeldsOnly = 32,
    ruleOklahoma = 64,
    ruleDoubleGin = 128,
    ruleVantryGin = 256,
    ruleHollywoodScoring = 512,
    ruleHollywoodDoubling = 1024,
    ruleSeriesScoring = 2048,
    ruleMustGin = 4096,
    ruleLayoffOnGin = 8192,
    ruleExtraBoxes = 16384,
    ruleGinOffBoxes = 32768,
    ruleTwoClubs = 65536,
    ruleOklaAceGin = 131072,
    ruleDoubleSpade = 262144,
};
// The word's bits: 0 to 18.
inline constexpr int kRuleBits = 19;
inline constexpr int kRuleWordMask = (1 << kRuleBits) - 1;
// The caption of the online preferences form's box of the bit (0 to 18).
QString RuleCaption(int bitIndex);

// The rule word built from the rule options in force.
int OnlinePrefsEncode();
// Sets the rule options and ScoringType from a rule word.
void OnlinePrefsDecode(int word);
// How many rule and play options differ from plain play.
int CountSetOptions();

void OnlineOptionsRead();
void OnlineOptionsSave();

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
