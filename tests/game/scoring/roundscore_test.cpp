/*
 * Checks how a finished round becomes a winner, points, bonuses and packed round values. A table
 * pairs inputs built by In with the expected results, and one loop runs ScoreRound on each row and
 * compares field by field. The other tests check the statistics word and the number text with a
 * few direct calls. Nothing is carried from one row to the next.
 */
#include <gtest/gtest.h>

#include "game/scoring/roundscore.h"

namespace {
constexpr int P = 100;
// P and O are the seat codes of player and opponent; 0 in their place means nobody, as in the row
// without a knocker.
constexpr int O = 5;

struct Case {
    const char* name;
    RoundScoreInput in;
    RoundCase kind;
    int winner;
    int points;
    int bonus;
    const char* bonusType;
    int suitBonus;
    int boxes;
    // The winner's value is 1000 for each box plus points, bonus and suit bonus; the other side
    // gets 0. Doubling applies to both parts: gin with 20 points and bonus 25 gives 4 boxes and
    // 90, so 4090, while points and bonus stay 20 and 25.
    int playerValue;
    int oppValue;
};

RoundScoreInput In(int knocker, int pd, int od, bool dbl = false, int suit = 0, bool doubled = false,
                   int gin = 25, int under = 25, int ginOff = 25) {
    RoundScoreInput in;
    in.Knocker = knocker;
    in.PlayerDeadwood = pd;
    in.OppDeadwood = od;
    in.DoubleGinMade = dbl;
    in.SingleSuitWinner = suit;
    in.Doubled = doubled;
    in.GinBonusPoints = gin;
    in.UndercutBonusPoints = under;
    in.GinOffBonusPoints = ginOff;
    return in;
}

// A knocker with no deadwood has gin, even at 0 against 0. Otherwise the other side wins by gin
// off when it has none and by undercut when it has no more than the knocker; if it has more, the
// knock wins.
const Case kCases[] = {
    {"player knock won", In(P, 4, 19), RoundCase::KnockWon, P, 15, 0, "", 0, 0, 15, 0},
    {"opponent knock won", In(O, 30, 8), RoundCase::KnockWon, O, 22, 0, "", 0, 0, 0, 22},
    {"player gin", In(P, 0, 33), RoundCase::Gin, P, 33, 25, "Gin", 0, 2, 2058, 0},
    {"gin against no deadwood", In(P, 0, 0), RoundCase::Gin, P, 0, 25, "Gin", 0, 2, 2025, 0},
    {"gin with zero bonus", In(P, 0, 0, false, 0, false, 0), RoundCase::Gin, P, 0, 0, "Gin", 0, 2, 2000, 0},
    {"opponent double gin single suit", In(O, 12, 0, true, O), RoundCase::Gin, O, 12, 50, "Double Gin", 45,
     2, 0, 2107},
    {"single suit for the other side gives nothing", In(P, 0, 10, false, O), RoundCase::Gin, P, 10, 25, "Gin", 0, 2,
     2035, 0},
    {"gin single suit", In(P, 0, 10, false, P, false, 30), RoundCase::Gin, P, 10, 30, "Gin", 40, 2, 2080, 0},
    {"equal deadwood is an undercut", In(P, 7, 7), RoundCase::Undercut, O, 0, 25, "Undercut", 0, 1, 0, 1025},
    {"player undercut", In(O, 3, 9), RoundCase::Undercut, P, 6, 25, "Undercut", 0, 1, 1031, 0},
    {"zero undercut bonus", In(P, 7, 7, false, 0, false, 25, 0), RoundCase::Undercut, O, 0, 0, "Undercut", 0, 1, 0,
     1000},
    {"opponent knocks with 5 against 12", In(O, 12, 5, false, 0, false, 25, 25, 20), RoundCase::KnockWon, O, 7, 0, "",
     0, 0, 0, 7},
    {"player lays off to nothing", In(O, 0, 5, false, 0, false, 25, 25, 20), RoundCase::GinOff, P, 5, 20, "Gin Off", 0,
     3, 3025, 0},
    {"opponent gin off", In(P, 8, 0), RoundCase::GinOff, O, 8, 25, "Gin Off", 0, 3, 0, 3033},
    {"doubled undercut", In(P, 7, 4, false, 0, true), RoundCase::Undercut, O, 3, 25, "Undercut", 0, 2, 0, 2056},
    {"doubled gin", In(P, 0, 20, false, 0, true), RoundCase::Gin, P, 20, 25, "Gin", 0, 4, 4090, 0},
    {"doubled gin off", In(O, 0, 6, false, 0, true), RoundCase::GinOff, P, 6, 25, "Gin Off", 0, 6, 6062, 0},
    {"doubled knock", In(P, 2, 12, false, 0, true), RoundCase::KnockWon, P, 10, 0, "", 0, 0, 20, 0},
    {"no knocker", In(0, 12, 20), RoundCase::NoKnocker, 0, 0, 0, "", 0, 0, 0, 0},
};
}  // namespace

TEST(ScoreRound, CasesGiveExactPointsBonusesAndRoundValues) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const RoundScoreResult r = ScoreRound(c.in);
        EXPECT_EQ(r.Case, c.kind);
        EXPECT_EQ(r.Winner, c.winner);
        EXPECT_EQ(r.Points, c.points);
        EXPECT_EQ(r.Bonus, c.bonus);
        EXPECT_EQ(r.BonusType, QString::fromLatin1(c.bonusType));
        EXPECT_EQ(r.SuitBonus, c.suitBonus);
        EXPECT_EQ(r.ExtraBoxes, c.boxes);
        EXPECT_EQ(r.PlayerValue, c.playerValue);
        EXPECT_EQ(r.OppValue, c.oppValue);
        // The remainder drops the boxes, so 6062 leaves 62; as the loser's value is 0, the sum is
        // the winner's total.
        EXPECT_EQ(r.PlayerTotal + r.OppTotal, (c.playerValue + c.oppValue) % 1000);
    }
}

// The word is 4 for the knocker's gin, 5 for an undercut or gin off by the other side, and 0 for a
// plain won knock.
TEST(ScoreRound, StatisticsWordFollowsTheDecidingSide) {
    EXPECT_EQ(ScoreRound(In(P, 0, 9)).StatsSeat, P);
    EXPECT_EQ(ScoreRound(In(P, 0, 9)).StatsWord, 4);
    EXPECT_EQ(ScoreRound(In(P, 9, 3)).StatsSeat, O);
    EXPECT_EQ(ScoreRound(In(P, 9, 3)).StatsWord, 5);
    EXPECT_EQ(ScoreRound(In(O, 0, 9)).StatsSeat, P);
    EXPECT_EQ(ScoreRound(In(O, 0, 9)).StatsWord, 5);
    EXPECT_EQ(ScoreRound(In(P, 3, 9)).StatsWord, 0);
    // The word moves one step toward the turn only when the turn lies more than 2 away.
    EXPECT_EQ(AdjustStatsWord(16, 10), 15);
    EXPECT_EQ(AdjustStatsWord(16, 14), 16);
    EXPECT_EQ(AdjustStatsWord(16, 18), 16);
    EXPECT_EQ(AdjustStatsWord(16, 19), 17);
}

// A number that is not negative gets a space where the minus would stand.
TEST(ScoreRound, SignPlace) {
    EXPECT_EQ(SignPlace(3), " 3");
    EXPECT_EQ(SignPlace(0), " 0");
    EXPECT_EQ(SignPlace(-4), "-4");
}
