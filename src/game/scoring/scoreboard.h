#pragma once
// The player's scoreboard file (finished games, a separator carrying the scoring type of the game in progress,
// and its rounds), the session's finished-games list "tavoli.tmp", the date code, and the board's lifecycle.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "platform/savefile.h"

// One record of a finished game, in the six-field form.
struct GameRecord {
    int Pack = 0;
    double Seed = 0;
    int Code = 0;
    int Date = 0;
    int PlayerScore = 0;
    int OppScore = 0;
    bool operator==(const GameRecord&) const = default;
};

// One round of the game in progress as the file holds it.
struct RoundRecord {
    int Pack = 0;
    double Seed = 0;
    int Skill = 0;
    int Date = 0;
    int PlayerValue = 0;
    int OppValue = 0;
    bool operator==(const RoundRecord&) const = default;
};

// A scoreboard file read whole.
struct ScoreboardContent {
    int Fields = 6;              // 2, 4 or 6: the record version
    QList<GameRecord> Games;     // in the six-field form
    bool OlderFormat = false;    // two fields, or a separator above -10: the rounds are not read
    int SavedScoringType = 0;    // 999 for an older format
    QList<RoundRecord> Rounds;
};

// What the finished-games list says of its last game, from its last read and the program's own appends since,
// so that a new game need not read the whole list again. Good while the file keeps the stamp it had then.
struct FinishedGamesMemo {
    bool Known = false;
    FileStamp Stamp;
    qint64 ReadClock = 0;     // the stamp clock before the read
    bool OwnAppend = false;   // the stamp is that of our own append: no settling needed
    bool Appendable = false;  // plain ASCII ending at a line's end: an appended record is a line of its own
    bool Ended = false;       // the separator line was read: later lines do not count
    bool Damaged = false;     // a line before the separator has fewer than six fields
    bool HasGame = false;
    bool PlayerWon = false;   // of the last game line
};

struct ScoreboardState {
    FinishedGamesMemo FinishedGames;
    int ScoreboardGamesRead = 0;
    int ScoreboardRoundsRead = 0;
    bool RedealUnsaved = false;
    int SavedScoringType = 0;  // 999: an older-format file
};
extern ScoreboardState scoreboard;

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
