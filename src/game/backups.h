#pragma once
// The game backup and the turn file: one text format (version 7) of 16-bit integers, one a line ended by CR LF,
// holding the whole round state and the game's running scores.
#include <QByteArray>
#include <QString>

#include "game/backupsstate.h"
#include "game/gamestate.h"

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

// A backup that cannot be resumed (results 1 to 3) is kept beside itself before it goes: the box's text, which
// says where the copy is.
QString UnresumableBackupText(const QString& path);

void WriteBackup(int kind);
int ReadBackup(int kind);
// After a read that restored the opponent's turn, plays that turn on instead of leaving the round stuck.
void ContinueRestoredTurn();
