#pragma once
// The state of the module of scoreboard.h, apart from its procedures.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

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

struct ScoreboardState {
    int ScoreboardGamesRead = 0;
    int ScoreboardRoundsRead = 0;
    bool RedealUnsaved = false;
    int SavedScoringType = 0;  // 999: an older-format file
};
extern ScoreboardState scoreboard;
