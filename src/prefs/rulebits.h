#pragma once
// The online rule word: one bit for each rule an online session agrees on, in bit order (bit 0 = 1). The
// catalogue gives each rule option its bit (prefs/catalogue.cpp).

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
