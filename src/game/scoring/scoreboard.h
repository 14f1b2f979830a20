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
// The board with the games a session finished beyond it, as the session's end would have saved them: the list
// begins with the board's own games, and the board's rounds belonged to the first game after them, which is
// over. nullopt when the list adds no game the board can take (none beyond the board's, a list that does not
// begin with them, a game of automatic play) or either is damaged.
std::optional<QByteArray> BoardWithSessionGames(const QByteArray& board, const QByteArray& list);
// The board a start makes of a parked copy that an online session left (a crash or an exit during the online
// game). Whole: the parked board is the offline game as it went online, taken when it is at least as new as the
// board and begins with the board's games; its game backup goes with it. Otherwise only the finished games it
// holds beyond the board's join the board. nullopt when the board stays as it is (either damaged, nothing new).
struct ParkedBoard {
    QByteArray Board;
    bool Whole = false;
};
std::optional<ParkedBoard> BoardFromParked(const QByteArray& board, const QByteArray& parked, bool parkedIsNewer);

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

// At a start after an abnormal end: the games the last session finished, still in its list, go into the board of
// its player (the last player), which the session's end would have saved.
void KeepSessionGames();
// At every start: the offline games parked by an online session that did not end in the program (a crash, an exit
// during the online game) come back into their players' files, and the parked copies go.
void RecoverParkedGames();
// Once the restored offline game is in play again and the finished-games list holds the parked board's games,
// the parked copies go: from then on a crash keeps the session's games as in any offline session.
void ReleaseParkedCopies(const QString& playerName);
void LoadPlayerScoreboard();
void ResetScoreboard(int selector);
bool ScoreSaveOutDated();
void ReconcileScoreboardType();
