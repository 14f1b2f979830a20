/*
 * Checks how rounds become score columns, bonuses and totals, then how a single-suit hand and the
 * points in a hand are judged. The ScoreColumns tests fill a local Sheet and pass its rows and
 * rules straight to CalculateColumns. The RoundsTable tests that add rounds work on the global
 * scoring and prefs, so they clear scoring first; rows left by an earlier test would otherwise be
 * counted. On that path rounds go into the table, CalculateScoresheet turns them into columns, and
 * only then are GameOverColumnClosed and GameTotal asked.
 */
#include <gtest/gtest.h>

#include "game/scoring/scoring.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoresheet.h"
#include "game/gamestate.h"
#include "prefs/prefs.h"
#include "support/fixtures.h"

namespace {
// Rows and columns are both numbered from 1, so the pre-increment leaves rows[0] unused. The
// columns stay in the sheet between calls, and tests that call Calc again after adding a round
// expect a result worked out afresh from all rows, not added to the old one.
struct Sheet {
    RoundsTableRows rows;
    int count = 0;
    ScoreColumnSet cols;
    void Player(int v) { rows[++count] = RoundRow{0, 0, v, 0}; }
    void Opp(int v) { rows[++count] = RoundRow{0, 0, 0, v}; }
    // The result is the number of the column still open: 1 for an empty table, 2 once column 1 has
    // closed, and 4 when all three have.
    int Calc(int type, ScoringRules rules = {}) { return CalculateColumns(rows, count, type, rules, cols); }
};

// RoundsWon is the number of filled entries, so the copy stops there and ignores whatever lies
// beyond it in RoundScores.
std::vector<int> Entries(const ScoreSide& s) {
    std::vector<int> out;
    for (int i = 1; i <= s.RoundsWon; ++i) out.push_back(s.RoundScores[i]);
    return out;
}
}  // namespace

TEST(ScoreColumns, EmptyTableLeavesColumnOneOpen) {
    Sheet s;
    EXPECT_EQ(s.Calc(stStandard), 1);
    EXPECT_EQ(s.cols[1].Player.RoundsWon, 0);
    EXPECT_EQ(s.cols[1].Opp.Points, 0);
    EXPECT_EQ(CalculateLines(s.cols, true), 0);
}

TEST(ScoreColumns, EqualValuesCountForTheOpponent) {
    Sheet s;
    // A round of 0 to 0 still takes up a row and counts as a win, and the tie goes to the
    // opponent.
    s.rows[++s.count] = RoundRow{0, 0, 0, 0};
    s.Calc(stStandard);
    EXPECT_EQ(s.cols[1].Opp.RoundsWon, 1);
    EXPECT_EQ(s.cols[1].Player.RoundsWon, 0);
}

TEST(ScoreColumns, GinValueSplitsIntoPointsAndBoxes) {
    for (int extra : {0, 1}) {
        Sheet s;
        // 2025 stands for 25 points and 2 boxes, the thousands holding the boxes. The column's
        // entry keeps the whole 2025, and the boxes are counted only when the fourth rule is 1.
        s.Player(2025);
        s.Calc(stStandard, ScoringRules{100, 100, 25, extra, false});
        EXPECT_EQ(s.cols[1].Player.Points, 25);
        EXPECT_EQ(s.cols[1].Player.RoundScores[1], 2025);
        EXPECT_EQ(s.cols[1].Player.ExtraBoxes, extra ? 2 : 0);
    }
    // Closing with extra boxes counted: the box bonus counts rounds won plus the boxes.
    Sheet s;
    s.Player(2025);
    s.Player(90);
    EXPECT_EQ(s.Calc(stStandard, ScoringRules{100, 100, 25, 1, false}), 2);
    // 25 + 90 = 115 points reach the 100 that close the column. The two boxes are kept apart from
    // RoundsWon, which is also 2, so the bonus is 4 * 25 = 100.
    EXPECT_EQ(s.cols[1].Player.BoxBonus, (2 + 2) * 25);
}

TEST(ScoreColumns, StandardShutoutWithAndWithoutTwoClubs) {
    for (bool twoClubs : {false, true}) {
        Sheet s;
        s.Player(60);
        s.Player(50);
        EXPECT_EQ(s.Calc(stStandard, ScoringRules{100, 100, 25, 0, twoClubs}), 2);
        const ScoreColumn& c = s.cols[1];
        EXPECT_TRUE(c.Status);
        EXPECT_EQ(c.Player.Points, 110);
        EXPECT_EQ(c.Player.BoxBonus, 50);
        EXPECT_EQ(c.Player.GameBonus, 100);
        // The shutout bonus repeats the points and the game bonus, 110 + 100 = 210; with twoClubs
        // it grows by 50, the size of the box bonus. The totals are then 110 + 50 + 100 + 210 =
        // 470, or 520.
        EXPECT_EQ(c.Player.ShutoutBonus, twoClubs ? 260 : 210);
        EXPECT_EQ(c.Player.Total, twoClubs ? 520 : 470);
        EXPECT_EQ(c.Opp.Total, 0);
    }
}

TEST(ScoreColumns, LoserWithPointsGivesNoShutout) {
    Sheet s;
    s.Opp(30);
    s.Player(100);
    EXPECT_EQ(s.Calc(stStandard), 2);
    EXPECT_EQ(s.cols[1].Player.ShutoutBonus, 0);
    EXPECT_EQ(s.cols[1].Player.Total, 25 + 100 + 100);
    // The loser of a closed column keeps its points and its box bonus, 30 + 25, and misses only
    // the game bonus.
    EXPECT_EQ(s.cols[1].Opp.Total, 25 + 30);
    EXPECT_EQ(s.cols[1].Opp.GameBonus, 0);
}

// A side's first win enters column 1, its second columns 1 and 2, its third all three. So 10
// appears once, 20 twice and 30 three times.
TEST(ScoreColumns, HollywoodCascade) {
    Sheet s;
    s.Player(10);
    s.Player(20);
    s.Player(30);
    EXPECT_EQ(s.Calc(stHollywood), 1);
    EXPECT_EQ(Entries(s.cols[1].Player), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Entries(s.cols[2].Player), (std::vector<int>{20, 30}));
    EXPECT_EQ(Entries(s.cols[3].Player), (std::vector<int>{30}));
    EXPECT_EQ(CalculateLines(s.cols, true), 3);
    EXPECT_EQ(CalculateLines(s.cols, false), 3);
}

TEST(ScoreColumns, HollywoodCountsEachSideSeparately) {
    Sheet s;
    s.Player(10);
    s.Opp(15);
    // This is the third round but only the player's second win, so it reaches column 2 and not
    // column 3.
    s.Player(20);
    s.Opp(25);
    s.Calc(stHollywood);
    EXPECT_EQ(Entries(s.cols[1].Player), (std::vector<int>{10, 20}));
    EXPECT_EQ(Entries(s.cols[1].Opp), (std::vector<int>{15, 25}));
    EXPECT_EQ(Entries(s.cols[2].Player), (std::vector<int>{20}));
    EXPECT_EQ(Entries(s.cols[2].Opp), (std::vector<int>{25}));
    EXPECT_EQ(s.cols[3].Player.RoundsWon, 0);
}

TEST(ScoreColumns, HollywoodAfterColumnOneCloses) {
    Sheet s;
    s.Player(60);
    s.Player(50);  // column 1 closes; column 2 holds 50
    EXPECT_EQ(s.Calc(stHollywood), 2);
    s.Player(40);  // column 2 now has two wins: also column 3
    EXPECT_EQ(s.Calc(stHollywood), 2);
    EXPECT_EQ(Entries(s.cols[2].Player), (std::vector<int>{50, 40}));
    EXPECT_EQ(Entries(s.cols[3].Player), (std::vector<int>{40}));
    // A closed column takes no further entries: the 40 went to columns 2 and 3 only.
    EXPECT_EQ(s.cols[1].Player.RoundsWon, 2);
}

// Each column must reach 100 before the next one gets anything. 60 + 50 closes column 1 and 30 +
// 80 closes column 2; 99 then leaves column 3 one point short, and the last 2 makes it 101.
TEST(ScoreColumns, SeriesFillsOneColumnAfterAnother) {
    Sheet s;
    s.Player(60);
    s.Player(50);
    EXPECT_EQ(s.Calc(stSeries), 2);
    s.Opp(30);
    EXPECT_EQ(s.Calc(stSeries), 2);
    EXPECT_EQ(Entries(s.cols[2].Opp), (std::vector<int>{30}));
    EXPECT_EQ(s.cols[3].Opp.RoundsWon, 0);
    s.Opp(80);
    EXPECT_EQ(s.Calc(stSeries), 3);
    s.Player(99);
    EXPECT_EQ(s.Calc(stSeries), 3);
    s.Player(2);
    EXPECT_EQ(s.Calc(stSeries), 4);
    EXPECT_TRUE(s.cols[3].Status);
    EXPECT_EQ(s.cols[3].Player.Total, 50 + 101 + 100 + 201);
}

TEST(ScoreColumns, ClosingTheLastColumnStopsCrediting) {
    Sheet s;
    s.Player(100);
    s.Player(100);
    s.Player(100);
    // Each 100 before this closed one column, so the 40 finds none open and is credited nowhere.
    s.Opp(40);
    EXPECT_EQ(s.Calc(stSeries), 4);
    EXPECT_EQ(s.cols[3].Opp.RoundsWon, 0);
    EXPECT_EQ(s.cols[1].Opp.RoundsWon, 0);
}

TEST(RoundsTable, AddAndSubtractRestoreTheSheet) {
    scoring = {};
    prefs = DefaultPrefs();
    ASSERT_TRUE(AddRoundToScoreboard(40, 0));
    CalculateScoresheet();
    const ScoreColumnSet before = scoring.ScoreColumns;
    // A row records the skill in force when it is added, so this must be set before the next round
    // goes in.
    scoring.GameSkill = 3;
    ASSERT_TRUE(AddRoundToScoreboard(0, 1025));
    EXPECT_EQ(scoring.RoundCount, 2);
    EXPECT_EQ(scoring.RoundsTable[2].Skill, 3);
    EXPECT_EQ(scoring.RoundsTable[2].OppValue, 1025);
    EXPECT_EQ(scoring.RoundsTable[2].Date, DateCode());
    SubtractRoundFromScoreboard(0, 1025);
    EXPECT_EQ(scoring.RoundCount, 1);
    // The freed row must be back to its default values, not merely left outside RoundCount.
    EXPECT_EQ(scoring.RoundsTable[2], RoundRow{});
    CalculateScoresheet();
    EXPECT_EQ(scoring.ScoreColumns, before);
}

TEST(RoundsTable, HundredRoundsAtMost) {
    scoring = {};
    // Rounds of 0 to 0 use up rows like any other, so the table is full after these, and the
    // refused round must leave the count at 100.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(AddRoundToScoreboard(0, 0));
    EXPECT_FALSE(AddRoundToScoreboard(5, 0));
    EXPECT_EQ(scoring.RoundCount, 100);
}

TEST(RoundsTable, SwitchScoresOK) {
    scoring = {};
    prefs = DefaultPrefs();
    prefs.ScoringType = stHollywood;
    AddRoundToScoreboard(60, 0);
    AddRoundToScoreboard(50, 0);  // column 1 closed
    // Two rounds of 60 and 50 have closed column 1, which would already end a Standard game, while
    // Series would still have column 2 open.
    EXPECT_FALSE(SwitchScoresOK(stStandard));
    EXPECT_TRUE(SwitchScoresOK(stSeries));
    EXPECT_TRUE(SwitchScoresOK(stHollywood));
    // Asking about another type must leave the one in use unchanged.
    EXPECT_EQ(prefs.ScoringType, stHollywood);
    prefs.PointsPerGame = 25;  // a third round closes every column
    AddRoundToScoreboard(40, 0);
    // With no column left open, even the type already in use is refused.
    EXPECT_FALSE(SwitchScoresOK(stHollywood));
}

TEST(RoundsTable, GameSkillAndTotals) {
    scoring = {};
    prefs = DefaultPrefs();
    scoring.GameSkill = 2;
    AddRoundToScoreboard(60, 0);
    scoring.GameSkill = 4;
    AddRoundToScoreboard(50, 0);
    // Cleared so that the 4 expected after AddGameToScoreboard can come only from the skills
    // stored in the rows, not from a value left here.
    scoring.GameSkill = 0;
    CalculateScoresheet();
    EXPECT_TRUE(GameOverColumnClosed());
    EXPECT_EQ(GameTotal(true), 470);
    EXPECT_EQ(GameTotal(false), 0);
    AddGameToScoreboard(1, 470, 0);
    EXPECT_EQ(scoring.GameSkill, 4);
    ResetRoundScores();
    EXPECT_EQ(scoring.RoundCount, 0);
    EXPECT_EQ(scoring.GameSkill, 0);
}

TEST(RoundsTable, GameOverAndTotalsOnTheWideSheet) {
    // Hollywood: column 1 closing does not end the game; the totals sum all three columns.
    scoring = {};
    prefs = DefaultPrefs();
    prefs.ScoringType = stHollywood;
    scoring.WideScoresheet = true;
    AddRoundToScoreboard(60, 0);
    AddRoundToScoreboard(50, 0);
    EXPECT_EQ(CalculateScoresheet(), 2);
    EXPECT_FALSE(GameOverColumnClosed());
    AddRoundToScoreboard(100, 0);  // columns 2 and 3 close together
    EXPECT_EQ(CalculateScoresheet(), 4);
    EXPECT_TRUE(GameOverColumnClosed());
    // Column 2 holds 50 + 100 = 150 points, so with 50 for boxes, 100 for the game and 250 for the
    // shutout it makes 550. Column 3 has the 100 alone: 100 + 25 + 100 + 200 = 425.
    EXPECT_EQ(GameTotal(true), 470 + 550 + 425);
    EXPECT_EQ(GameTotal(false), 0);

    // Series: three games on one sheet, each column won by its own side.
    scoring = {};
    prefs.ScoringType = stSeries;
    scoring.WideScoresheet = true;
    AddRoundToScoreboard(60, 0);
    AddRoundToScoreboard(50, 0);
    AddRoundToScoreboard(0, 120);
    EXPECT_EQ(CalculateScoresheet(), 3);
    EXPECT_FALSE(GameOverColumnClosed());
    AddRoundToScoreboard(100, 0);
    EXPECT_EQ(CalculateScoresheet(), 4);
    EXPECT_TRUE(GameOverColumnClosed());
    EXPECT_EQ(GameTotal(true), 470 + 0 + 425);
    // The opponent's 120 fills column 2 alone: 120 + 25 + 100 + 220 = 465. A side without a win in
    // a column adds 0 for it.
    EXPECT_EQ(GameTotal(false), 0 + 465 + 0);

    // Standard: the first column decides.
    scoring = {};
    prefs.ScoringType = stStandard;
    AddRoundToScoreboard(0, 100);
    CalculateScoresheet();
    EXPECT_TRUE(GameOverColumnClosed());
    EXPECT_EQ(GameTotal(false), 100 + 25 + 100 + 200);
}

// Without the second option the type is Standard; with it, the first option decides between
// Hollywood and Series.
TEST(RoundsTable, ScoringTypeOfTheOptions) {
    EXPECT_EQ(ScoringTypeOf(false, false), stStandard);
    EXPECT_EQ(ScoringTypeOf(true, true), stHollywood);
    EXPECT_EQ(ScoringTypeOf(false, true), stSeries);
}

TEST(SingleSuit, RunsOfOneSuitOnly) {
    prefs = DefaultPrefs();
    game = {};
    fx::SetMelds("AS 2S 3S | 9S TS JS QS");
    CheckSingleSuit(SeatPlayer);
    EXPECT_EQ(game.SingleSuitWinner, 0);  // the option is off
    prefs.VantryGin = true;
    CheckSingleSuit(SeatPlayer);
    EXPECT_EQ(game.SingleSuitWinner, SeatPlayer);
    fx::SetMelds("AS 2S 3S | 9H TH JH");
    CheckSingleSuit(SeatOpponent);
    // The winner found by the call before must not linger when this hand mixes suits.
    EXPECT_EQ(game.SingleSuitWinner, 0);
    // Three nines are a valid meld but span suits, so one such set is enough to rule the hand out.
    fx::SetMelds("AS 2S 3S | 9S 9H 9D");
    CheckSingleSuit(SeatOpponent);
    EXPECT_EQ(game.SingleSuitWinner, 0);
    fx::SetMelds("5D 6D 7D");
    CheckSingleSuit(SeatOpponent);
    EXPECT_EQ(game.SingleSuitWinner, SeatOpponent);
}

TEST(HandPoints, GapsCountNothingAndFaceCardsTen) {
    // An ace counts 1, and the number after the dot adds nothing to a card's value.
    fx::SetPlayerHand("5H -- KD AC.2 -- TS");
    fx::SetOppHand("-- QC 2D.1 -- JH AS");
    EXPECT_EQ(PointsinPlayerHand(), 5 + 10 + 1 + 10);
    EXPECT_EQ(PointsInOpponentHand(), 10 + 2 + 10 + 1);
    fx::SetOppHand("-- --");
    EXPECT_EQ(PointsInOpponentHand(), 0);
    // With no slots at all the sum must be 0 too, just as with slots that hold only gaps.
    game.OppSlots = 0;
    EXPECT_EQ(PointsInOpponentHand(), 0);
}
