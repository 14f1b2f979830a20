#pragma once
// Turn files: written at the start of each of the player's turns, cleaned up as the round moves on, listed
// and read back by the return to an earlier turn or round, and copied into the diagnostic report.
#include <QString>
#include <QStringList>

#include <functional>

#include "game/turnfilesstate.h"
#include "game/upcalls.h"
#include "platform/savefile.h"

void CleanupTurnBackups();
// The cleanup for given counters (the reader uses it before anything of the live game changes).
void CleanupTurnFilesFor(int gameNo, int roundNo, int turnNo, int returnTurn);
// The earlier turns with a file, newest first; the rounds of the game, newest first.
QStringList LoadTurnReturns();
QStringList LoadRoundReturns();
void AddTurnFilesToDiag();
void AppendToDiagFile(const QString& path, const QString& name);

// What the Restart form shows for RestartMode.
struct RestartView {
    QString Caption;
    QString Label1;
    QStringList Choices;    // newest first; the first is selected
    bool NotFound = false;  // "Turn data not found!" instead of the list, only Cancel
};
RestartView RestartFormView();
// Tests answer the form without showing it: the responder returns the chosen entry, or "" for Cancel.
using RestartResponder = std::function<QString(const RestartView&)>;
RestartResponder SetRestartResponder(RestartResponder responder);
// The Restart form: shows it modally for RestartMode.
void ShowRestartForm();
// Its OK for a choice (turn or round number), as the form's button runs it; false when nothing was restored.
bool RestartChoose(int choice);
