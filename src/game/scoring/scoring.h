#pragma once
// The rounds table of the game in play and the score columns derived from it under standard, Hollywood and
// Series scoring.
#include "game/scoring/scoringstate.h"
#include "platform/checked.h"

// Pure forms: the columns of rows 1..count under a scoring type; returns the first open column (1-3, 4 when all
// three are closed).
int CalculateColumns(const RoundsTableRows& rows, int count, int scoringType, const ScoringRules& rules,
                     ScoreColumnSet& columns);
int CalculateLines(const ScoreColumnSet& columns, bool wide);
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
// The hall of fame over every player's scoreboard on disk, in the message box.
void ShowHOF();
