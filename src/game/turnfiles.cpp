#include "game/turnfiles.h"

TurnFilesState turnfiles;

bool SavingTurns() { return false; }  // not built yet
void CleanupTurnBackups() {}         // not built yet
void CleanupTurnFilesFor(int, int, int, int) {}  // not built yet
QStringList LoadTurnReturns() { return {}; }     // not built yet
QStringList LoadRoundReturns() { return {}; }    // not built yet
void AddTurnFilesToDiag() {}                     // not built yet
void AppendToDiagFile(const QString&, const QString&) {}  // not built yet
void ShowRestartForm() {}                        // not built yet
bool RestartChoose(int) { return false; }        // not built yet
