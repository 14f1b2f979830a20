// The rule and play options an online session may change and the tutorial's standard rules are flags of the
// catalogue's rows: parking, the rule word, the counts and the tutorial's clearing loop over them. What the
// session writes is written by the real procedures, so a row that loses its flag fails here.
#include <gtest/gtest.h>

#include <QSet>

#include "game/ai/tutorial.h"
#include "game/scoring/scoringtypes.h"
#include "online/onlineprefs.h"
#include "prefs/catalogue.h"
#include "prefs/options.h"
#include "prefs/prefs.h"
#include "shell/programstate.h"

namespace {

// Every option of the catalogue, each as a number, named by its row (and part).
QStringList AllOptions(const PrefsState& p) {
    QStringList out;
    for (const RuleOption& o : CatalogueOptions(0))
        std::visit([&](auto field) { out << QString::fromLatin1(o.row->name) + QStringLiteral("=") +
                                                 QString::number(static_cast<int>(p.*field)); },
                   o.field);
    return out;
}

// Each flagged option set away from its default (an Integer to the end of its range the default is not at).
void SetAwayFromDefaults(unsigned rules) {
    const PrefsState d = DefaultPrefs();
    for (const RuleOption& o : CatalogueOptions(rules)) {
        if (auto b = std::get_if<bool PrefsState::*>(&o.field)) {
            prefs.**b = !(d.**b);
        } else {
            auto i = std::get<int PrefsState::*>(o.field);
            prefs.*i = d.*i == o.row->hi ? o.row->lo : o.row->hi;
        }
    }
}

QSet<QString> RowsOf(unsigned rules, bool withBit) {
    QSet<QString> names;
    for (const RuleOption& o : CatalogueOptions(rules))
        if ((o.bit != 0) == withBit) names << QString::fromLatin1(o.row->name);
    return names;
}

struct RuleOptions_ : ::testing::Test {
    void SetUp() override {
        ResetProgramState();
        prefs = DefaultPrefs();
    }
};

}  // namespace

TEST_F(RuleOptions_, EveryOptionAnOnlineSessionChangesComesBackWhenItEnds) {
    // Beyond the rule word the session parks the dealing and the pace of play.
    EXPECT_EQ(RowsOf(prefOnline, false),
              (QSet<QString>{"TournamentSequenceCode", "QuickDisplay", "NoAnimation", "QuickDeal", "ShowOpponent",
                             "NewGameDealCut", "LoserStarts"}));
    SetAwayFromDefaults(prefOnline);
    prefs.SameRankMeldsOnly = false;  // the two meld restrictions exclude each other
    prefs.ScoringType = ScoringTypeOf(prefs.HollywoodScoring, prefs.SeriesScoring);
    const QStringList before = AllOptions(prefs);
    ASSERT_GT(CountSetOptions(), 20);

    OfflineOptions(1);
    // What the session does: the agreed word (every rule the other way), the standard rules of the first deal,
    // a drop's hurry, and the player's own choices in the online preferences.
    OnlinePrefsDecode(~OnlinePrefsEncode() & kRuleWordMask);
    ClearOptions();
    const PrefsState d = DefaultPrefs();
    prefs.QuickDisplay = prefs.NoAnimation = prefs.QuickDeal = true;
    prefs.ShowOpponent = d.ShowOpponent;
    prefs.NewGameDealCut = d.NewGameDealCut;
    EXPECT_NE(AllOptions(prefs), before);

    OfflineOptions(3);
    EXPECT_EQ(AllOptions(prefs), before);
    EXPECT_EQ(prefs.ScoringType, ScoringTypeOf(prefs.HollywoodScoring, prefs.SeriesScoring));
}

TEST_F(RuleOptions_, TheRuleWordCarriesEveryRuleBothWays) {
    int carried = 0;
    for (const RuleOption& o : CatalogueOptions(prefOnline)) {
        EXPECT_EQ(carried & o.bit, 0) << o.row->name << " shares a bit";
        carried |= o.bit;
        if (std::holds_alternative<int PrefsState::*>(o.field)) carried |= o.bit << 1;
    }
    EXPECT_EQ(carried, kRuleWordMask);

    for (const int word : {0, kRuleWordMask, int(ruleLayoffOnGin), int(ruleRunMeldsOnly), int(ruleExtraBoxes),
                           int(ruleExtraBoxes | ruleGinOffBoxes), int(ruleHollywoodScoring | ruleDoubleSpade)}) {
        prefs = DefaultPrefs();
        OnlinePrefsDecode(word);
        EXPECT_EQ(OnlinePrefsEncode(), word) << word;
        EXPECT_EQ(prefs.ScoringType, ScoringTypeOf(prefs.HollywoodScoring, prefs.SeriesScoring)) << word;
    }
    for (int k = 0; k < kRuleBits; ++k) {
        if ((1 << k) == ruleGinOffBoxes) continue;  // only with the extra boxes
        prefs = DefaultPrefs();
        OnlinePrefsDecode(1 << k);
        EXPECT_EQ(OnlinePrefsEncode(), 1 << k) << "bit " << k;
    }
}

TEST_F(RuleOptions_, TheTutorialsStandardRulesSwitchOffEveryRuleOfTheWord) {
    EXPECT_EQ(RowsOf(prefTutorial, false), (QSet<QString>{"TournamentSequenceCode", "LoserStarts"}));
    OnlinePrefsDecode(kRuleWordMask & ~ruleRunMeldsOnly);
    prefs.TournamentSequenceCode = 12;
    EXPECT_GT(CheckSetOptions(), 15);

    ClearOptions();
    EXPECT_EQ(OnlinePrefsEncode() & ~(ruleExtraBoxes | ruleGinOffBoxes), 0);
    EXPECT_EQ(prefs.ExtraBoxes, 2);  // not a rule of play
    EXPECT_EQ(prefs.TournamentSequenceCode, -12);
    EXPECT_FALSE(prefs.LoserStarts);
    EXPECT_EQ(prefs.ScoringType, 0);
    EXPECT_EQ(CheckSetOptions(), 0);
}
