#include "online/onlineprefs.h"
#include "shell/notbuilt.h"

#include "platform/errors.h"
#include "prefs/prefsstate.h"

namespace {
// The Boolean options of the rule word with their bits, in bit order.
struct BoolRule {
    bool PrefsState::*option;
    int bit;
};
constexpr BoolRule boolRules[] = {
    {&PrefsState::Deal11, ruleDeal11},
    {&PrefsState::NoStartChoice, ruleNoStartChoice},
    {&PrefsState::NoRediscard, ruleNoRediscard},
    {&PrefsState::AceCanMeldHigh, ruleAceCanMeldHigh},
    {&PrefsState::SameRankMeldsOnly, ruleSameRankMeldsOnly},
    {&PrefsState::RunMeldsOnly, ruleRunMeldsOnly},
    {&PrefsState::Oklahoma, ruleOklahoma},
    {&PrefsState::DoubleGin, ruleDoubleGin},
    {&PrefsState::VantryGin, ruleVantryGin},
    {&PrefsState::HollywoodScoring, ruleHollywoodScoring},
    {&PrefsState::HollywoodDoubling, ruleHollywoodDoubling},
    {&PrefsState::SeriesScoring, ruleSeriesScoring},
    {&PrefsState::MustGin, ruleMustGin},
    {&PrefsState::LayoffOnGin, ruleLayoffOnGin},
    {&PrefsState::TwoClubs, ruleTwoClubs},
    {&PrefsState::OklaAceGin, ruleOklaAceGin},
    {&PrefsState::DoubleSpade, ruleDoubleSpade},
};
}  // namespace

int OnlinePrefsEncode() {
    int word = 0;
    Guard("Options:OnlinePrefsEncode", [&] {
        for (const auto& r : boolRules) {
            if (prefs.*r.option) word |= r.bit;
        }
        if (prefs.ExtraBoxes >= 1) word |= ruleExtraBoxes;
        if (prefs.ExtraBoxes == 2) word |= ruleGinOffBoxes;
    });
    return word;
}

void OnlinePrefsDecode(int word) {
    Guard(
        "Options:OnlinePrefsDecode",
        [&] {
            for (const auto& r : boolRules) prefs.*r.option = (word & r.bit) != 0;
            prefs.ExtraBoxes = (word & ruleGinOffBoxes) ? 2 : (word & ruleExtraBoxes) ? 1 : 0;
            prefs.ScoringType = prefs.HollywoodScoring ? 1 : prefs.SeriesScoring ? 2 : 0;
        },
        word);
}

int CountSetOptions() {
    int count = 0;
    Guard("Options:CountSetOptions", [&] {
        const bool set[] = {
            prefs.TournamentSequenceCode > 0,  // -1 is no tournament dealing
            prefs.Deal11, prefs.HollywoodScoring, prefs.HollywoodDoubling, prefs.SeriesScoring,
            prefs.NoStartChoice, prefs.DoubleGin, prefs.LayoffOnGin, prefs.MustGin, prefs.VantryGin,
            prefs.Oklahoma, prefs.SameRankMeldsOnly, prefs.RunMeldsOnly, prefs.NoRediscard,
            prefs.AceCanMeldHigh, prefs.TwoClubs, prefs.DoubleSpade, prefs.OklaAceGin, prefs.ExtraBoxes > 0,
            prefs.QuickDisplay, prefs.NoAnimation, prefs.QuickDeal, prefs.ShowOpponent, prefs.NewGameDealCut,
            prefs.LoserStarts,
        };
        for (bool s : set) count += s ? 1 : 0;
    });
    return count;
}

// not built yet: the rule agreement; each records its call
void OnlinePrefsReceived(const QString& code, const QString& data) {
    NoteNotBuilt(QStringLiteral("OnlinePrefsReceived (") + code + QStringLiteral(", ") + data + QStringLiteral(")"));
}
void OnlinePrefsCounterProposal(const QString& data) {
    NoteNotBuilt(QStringLiteral("OnlinePrefsCounterProposal (") + data + QStringLiteral(")"));
}
