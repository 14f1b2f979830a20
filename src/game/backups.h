#pragma once
// The game backup and the turn file: one text format (version 7) of 16-bit integers, one a line ended by CR LF,
// holding the whole round state and the game's running scores.
#include <QByteArray>
#include <QString>

#include "game/gamestate.h"

// Backup kinds.
enum BackupKind : int {
    bkPlayer = 1,      // documents folder, name.tbk
    bkDiagnostic = 2,  // a section appended to the diagnostic report
    bkTemporary = 3,   // data folder, name.tbktmp
    bkParked = 4,      // data folder, name.tbkoff
    bkTurnFile = 5,    // data folder, Turn Data/name~gGrRtT.tvt
};

// Reader results.
enum BackupResult : int {
    brRestored = 0,
    brOtherVersion = 1,
    brDamaged = 2,
    brOtherGameOrRound = 3,
    brNothingDealt = 4,
};

inline constexpr int BackupVersion = 7;

struct BackupsState {
    int RequestedTurn = 0;  // the turn whose file ReadBackup reads for kind 5
};
extern BackupsState backups;

// The state a file holds: the game state's fields plus the hand display's split slot.
struct BackupImage {
    GameState Game;
    int SplitSlot = -999;
};

// Pure forms. The parse starts from `base` (fields the file does not hold keep base's values), checks the whole
// file (format, counts, ranges, card codes, each card once) and returns the result; `out` is complete only for
// brRestored.
QByteArray FormatBackup(const BackupImage& image, bool turnFile);
int ParseBackup(const QByteArray& bytes, bool turnFile, const BackupImage& base, BackupImage& out);

// Paths; "" when the player name is not a valid one.
QString BackupPath(int kind, const QString& playerName, int gameNo, int roundNo, int turnNo);
QString TurnFileName(const QString& playerName, int gameNo, int roundNo, int turnNo);

void WriteBackup(int kind);
int ReadBackup(int kind);
// After a read that restored the opponent's turn, plays that turn on instead of leaving the round stuck.
void ContinueRestoredTurn();
