#pragma once
// The state of the module of backups.h, apart from its procedures.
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
