#pragma once
// The state of the module of scoreboard.h, apart from its procedures.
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
