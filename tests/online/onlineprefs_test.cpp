/*
 * Checks how the rule options in the global prefs are packed into one integer word, how a word is
 * unpacked again, and how options that depart from plain play are counted. The fixture gives each
 * test a fresh PrefsState; the tests then set fields and encode, or decode a word and look at the
 * fields. ExtraBoxes and ScoringType each take the values 0 to 2 from two bits.
 */
#include <gtest/gtest.h>

#include "online/onlineprefs.h"
#include "prefs/prefsstate.h"

namespace {
struct RuleWord : ::testing::Test {
    void SetUp() override { prefs = PrefsState{}; }
};
}  // namespace

TEST_F(RuleWord, EncodesEachOptionAsItsBit) {
    prefs.NoRediscard = false;
    EXPECT_EQ(OnlinePrefsEncode(), 0);
    prefs.Deal11 = true;
    prefs.Oklahoma = true;
    prefs.DoubleSpade = true;
    EXPECT_EQ(OnlinePrefsEncode(), 1 + 64 + 262144);
    prefs.ExtraBoxes = 1;
    EXPECT_EQ(OnlinePrefsEncode() & (16384 | 32768), 16384);
    prefs.ExtraBoxes = 2;
    EXPECT_EQ(OnlinePrefsEncode() & (16384 | 32768), 16384 | 32768);
}

TEST_F(RuleWord, DecodeThenEncodeGivesTheSameWord) {
    // Every word whose bit 15 comes with bit 14, as the preferences form produces them.
    for (int word = 0; word < (1 << 19); word += 37) {
        const int w = (word & ruleGinOffBoxes) ? (word | ruleExtraBoxes) : word;
        OnlinePrefsDecode(w);
        ASSERT_EQ(OnlinePrefsEncode(), w) << w;
    }
}

TEST_F(RuleWord, DecodeEdgeCases) {
    OnlinePrefsDecode(0);
    EXPECT_FALSE(prefs.NoRediscard);
    EXPECT_EQ(prefs.ExtraBoxes, 0);
    EXPECT_EQ(prefs.ScoringType, 0);

    OnlinePrefsDecode(ruleGinOffBoxes);  // bit 15 without bit 14
    EXPECT_EQ(prefs.ExtraBoxes, 2);
    EXPECT_EQ(OnlinePrefsEncode(), ruleGinOffBoxes | ruleExtraBoxes);

    // No reset comes between the decodes, so each must overwrite what the last one left: with both
    // scoring bits set Hollywood wins, and the series bit alone then gives 2.
    OnlinePrefsDecode(ruleHollywoodScoring | ruleSeriesScoring);
    EXPECT_EQ(prefs.ScoringType, 1);
    OnlinePrefsDecode(ruleSeriesScoring);
    EXPECT_EQ(prefs.ScoringType, 2);
}

TEST_F(RuleWord, CountsOptionsThatDifferFromPlainPlay) {
    prefs.NoRediscard = false;
    prefs.LoserStarts = false;
    prefs.TournamentSequenceCode = -1;
    EXPECT_EQ(CountSetOptions(), 0);
    prefs.LoserStarts = true;  // counts at its default
    prefs.TournamentSequenceCode = 5;
    prefs.ExtraBoxes = 2;
    prefs.QuickDeal = true;
    EXPECT_EQ(CountSetOptions(), 4);
}
