#pragma once
// The score of a finished round from the deadwood left in both hands: winner, points, bonus and its name,
// single-suit bonus, doubling, extra boxes and the values the rounds table stores.
#include <QString>

enum class RoundCase { NoKnocker, Gin, KnockWon, Undercut, GinOff };

struct RoundScoreInput {
    int Knocker = 0;            // 100 the player, 5 the opponent, anything else none
    int PlayerDeadwood = 0;
    int OppDeadwood = 0;
    bool DoubleGinMade = false;
    int SingleSuitWinner = 0;
    bool Doubled = false;       // spade or Hollywood doubling applies
    int GinBonusPoints = 25;
    int UndercutBonusPoints = 25;
    int GinOffBonusPoints = 25;
};

struct RoundScoreResult {
    RoundCase Case = RoundCase::NoKnocker;
    int Winner = 0;             // 100, 5, or 0 when no knocker was recorded
    int Points = 0;             // the winner's points without bonuses
    int Bonus = 0;
    QString BonusType;          // "Gin", "Double Gin", "Undercut", "Gin Off" or ""
    int SuitBonus = 0;
    bool SingleSuit = false;    // the gin hand was all of one suit (its bonus may be 0)
    int ExtraBoxes = 0;         // doubled with the round
    int PlayerTotal = 0;
    int OppTotal = 0;
    int PlayerValue = 0;        // the rounds-table entries: the winner's total + 1000 x boxes, the loser 0
    int OppValue = 0;
    // The side-statistics word the round moves (4 after a gin, 5 after an undercut or gin off) and whose.
    int StatsSeat = 0;
    int StatsWord = 0;
};

RoundScoreResult ScoreRound(const RoundScoreInput& in);
// A side-statistics word moved one step toward the turn number when it lies more than 2 away.
int AdjustStatsWord(int word, int turnNo);
// A number with its sign place: a blank before a number that is not negative.
QString SignPlace(int n);
