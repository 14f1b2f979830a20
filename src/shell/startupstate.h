#pragma once
// The state of the module of startup.h, apart from its procedures.
#include <QString>
#include <QStringList>

struct StartupState {
    bool LoadStarted = false;  // the sequence runs once per process
    int CheckSprecState = 0;   // "CheckSprec" as this start found it
    bool GameResumed = false;  // the player's game backup was restored
    int BackupError = 0;       // ReadBackup's result for the resume: 0 none, 1 version, 2 corrupt, 3 mismatch
    QString BackupNotice;      // with 1 to 3: the box's text, which names the kept copy
    bool CardImagesFailed = false;  // the card images could not be loaded: the program ends at once
    bool FirstStart = false;   // no earlier run left its marks in the store
    // How far this start has come: an end before a step keeps what that step has not taken over yet.
    bool SafeModeChecked = false;  // the earlier run's exit marker was read and this run's written
    bool PreferencesRead = false;  // the player's preferences are in memory
};
extern StartupState startup;
