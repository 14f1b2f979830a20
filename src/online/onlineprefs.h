#pragma once
#include <QString>
// The online rule word of the local rule options, and the rule agreement's codes.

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

// The rule word built from the rule options in force.
int OnlinePrefsEncode();
// Sets the rule options and ScoringType from a rule word.
void OnlinePrefsDecode(int word);
// How many rule and play options differ from plain play.
int CountSetOptions();

// The rule agreement's received codes: "PF" (the host's rule word), "HC" and "OK" (identity and online name).
void OnlinePrefsReceived(const QString& code, const QString& data);
// "NG": the guest's counter-proposal, turned into the difference text that "HC" then handles.
void OnlinePrefsCounterProposal(const QString& data);
