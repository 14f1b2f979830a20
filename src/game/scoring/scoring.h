#pragma once
// The rounds table of the game in play and the score columns derived from it under standard, Hollywood and
// Series scoring.
#include "platform/checked.h"

// One finished round: the skill in effect, the day and each side's round value (points + 1000 x boxes, or 0).
struct RoundRow {
    int Skill = 0;
    int Date = 0;
    int PlayerValue = 0;
    int OppValue = 0;
    bool operator==(const RoundRow&) const = default;
};

struct ScoreSide {
    int RoundsWon = 0;
    int Points = 0;
    Checked<int, 0, 100> RoundScores;
    int GameBonus = 0;
    int BoxBonus = 0;
    int ExtraBoxes = 0;
    int ShutoutBonus = 0;
    int Total = 0;
    bool operator==(const ScoreSide&) const = default;
};

struct ScoreColumn {
    bool Status = false;  // true once the column is closed
    ScoreSide Player;
    ScoreSide Opp;
    bool operator==(const ScoreColumn&) const = default;
};

using RoundsTableRows = Checked<RoundRow, 0, 100>;
using ScoreColumnSet = Checked<ScoreColumn, 0, 3>;

// The options the columns are computed under.
struct ScoringRules {
    int PointsPerGame = 100;
    int GameBonusPoints = 100;
    int LineBonusPoints = 25;
    int ExtraBoxes = 0;      // above 0: a round's boxes count on the sheet
    bool TwoClubs = false;   // the box bonus joins the shutout bonus
    bool operator==(const ScoringRules&) const = default;
};

enum ScoringTypes : int { stStandard = 0, stHollywood = 1, stSeries = 2 };

// The scoring type in force is the preference value prefs.ScoringType.
struct ScoringState {
    RoundsTableRows RoundsTable;
    int RoundCount = 0;
    int GameSkill = 0;
    ScoreColumnSet ScoreColumns;
    bool WideScoresheet = false;  // the three-column sheet is shown
};
extern ScoringState scoring;

// Pure forms: the columns of rows 1..count under a scoring type; returns the first open column (1-3, 4 when all
// three are closed).
int CalculateColumns(const RoundsTableRows& rows, int count, int scoringType, const ScoringRules& rules,
                     ScoreColumnSet& columns);
int CalculateLines(const ScoreColumnSet& columns, bool wide);
// The scoring type the options name: Hollywood before Series.
int ScoringTypeOf(bool hollywood, bool series);
// The options in force.
ScoringRules CurrentScoringRules();

// The procedures of the module, on `scoring`.
bool AddRoundToScoreboard(int playerValue, int oppValue);
void SubtractRoundFromScoreboard(int playerValue, int oppValue);
int CalculateScoresheet();
int CalculateScoreLines();
bool SwitchScoresOK(int scoringType);
void ResetRoundScores();
void AddGameToScoreboard(int gameNo, int playerTotal, int oppTotal);
// The game is over when the deciding column is closed (column 3 on the wide sheet, else column 1).
bool GameOverColumnClosed();
// The single-suit test when a side goes out (the table holds only its melds): sets game.SingleSuitWinner.
void CheckSingleSuit(int seat);
// The game totals: column 1's, plus columns 2 and 3 on the wide sheet.
int GameTotal(bool player);
