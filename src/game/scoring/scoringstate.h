#pragma once
// The state of the module of scoring.h, apart from its procedures.
#include "game/scoring/scoringtypes.h"
#include "platform/checked.h"

// One finished round: the skill in effect, the day and each side's round value (points + 1000 x boxes, or 0).
struct RoundRow {
    int Skill = 0;
    int Date = 0;
    int PlayerValue = 0;
    int OppValue = 0;
    // Whether spade or Hollywood doubling applied: known for the rounds played in this session, not for those
    // read back from the board (its records do not carry it).
    bool DoublingKnown = false;
    bool Doubled = false;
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

// The scoring type in force is the preference value prefs.ScoringType.
struct ScoringState {
    RoundsTableRows RoundsTable;
    int RoundCount = 0;
    int GameSkill = 0;
    ScoreColumnSet ScoreColumns;
    bool WideScoresheet = false;  // the three-column sheet is shown
};
extern ScoringState scoring;
