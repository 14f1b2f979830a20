#include "game/backups.h"

BackupsState backups;

QString BackupPath(int, const QString&, int, int, int) { return {}; }  // not built yet
QString TurnFileName(const QString&, int, int, int) { return {}; }    // not built yet
void WriteBackup(int) {}                                             // not built yet
int ReadBackup(int) { return brDamaged; }                            // not built yet
void ContinueRestoredTurn() {}                                       // not built yet
