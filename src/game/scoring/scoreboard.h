#pragma once
// The player's scoreboard file (finished games, a separator carrying the scoring type of the game in progress,
// and its rounds), the session's finished-games list "tavoli.tmp", the date code, and the board's lifecycle.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "game/scoring/scoreboardstate.h"
#include "platform/savefile.h"

// ---- File formats (pure) ----
// nullopt when the file is corrupt: no separator, a field that is not a number, a record with the wrong number
// of fields, an impossible value, more than 100 rounds in progress.
std::optional<ScoreboardContent> ParseScoreboard(const QByteArray& bytes);
QByteArray FormatGameRecord(const GameRecord& g);
QByteArray FormatSeparator(int scoringType);
QByteArray FormatRoundRecord(const RoundRecord& r);
// Six-field records of the finished-games list; reading stops at a record whose first two fields are -1.
std::optional<QList<GameRecord>> ParseFinishedGames(const QByteArray& bytes);
QString SeedText(double seed);

// ---- Files ----
// Lower-case file names; the name must pass the player-name rule, else "".
QString ScoreboardPath(const QString& playerName);     // documents folder, name.tvs
QString ParkedScoreboardPath(const QString& playerName);  // data folder, name.tvsoff
QString FinishedGamesListPath();                          // data folder, tavoli.tmp

// ---- The procedures ----
void ReadScoreboard(int mode);
void SaveScoreboard(int mode);
void NewScoreboard(const QString& playerName);
void WriteGameRec(int playerTotal, int oppTotal);
// Whether the player won the last finished game of the list (before its separator line), the list read as a
// text stream reads it: a blank line is passed over, one of fewer than six fields raises, as does a list that
// cannot be read. The answer is kept with the file's stamp and follows the program's own appends.
bool PlayerWonLastFinishedGame();
int GetPreviousPack();
double GetPreviousSeed();
// Days since 1 January 1994 (local date); DateDecode gives a day number counted from 30 December 1899.
int DateCode();
int DateCodeOf(int year, int month, int day);
int DateDecode(int code);

void LoadPlayerScoreboard();
void ResetScoreboard(int selector);
bool ScoreSaveOutDated();
void ReconcileScoreboardType();
