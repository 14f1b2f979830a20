#pragma once
// The program's start-up: the first half runs in the main window's load (Form_Load), the second on the first
// tick of Timer2 (Timer2_Timer); the start-up log; the installation check; the build's date and the update
// advisory. Widget-free: the rules call ShowMainWindow to make the window visible.
#include <QString>
#include <QStringList>

#include "shell/startupstate.h"

// The log of the start-up steps in the documents folder, deleted once start-up completes.
QString StartupLogPath();
// Appends one line; never fails.
void Logit(const QString& text);
// The lines of the log now (empty when it is gone).
QStringList StartupLogLines();

// The installation check: the card and button images and the forum communicator must be where the program
// expects them. When one is missing it shows the installation error and runs the end procedure.
void CheckInstallOK();
// The forum communicator: online/Lobbyhost of the build folder (or of the program folder the environment names)
// for a program of the build tree, else the
// package's own programs beside the game's folder (../lib/tavoline/online/Lobbyhost).
QString LobbyhostPath();

// The first half of start-up, in order; arms Timer2 at 1 ms at its end.
void Form_Load();
// The first tick of Timer2: the window shown, the game's part of the start-up, "RunState" 2, the advisory.
void Timer2_Timer();
// Makes the main window visible (with the display frozen around it and a full redraw after) and removes the
// splash; nothing without a main window.
void ShowMainWindow();

// The date code (days since 1 January 1994) of the day this build was compiled, and of a build code "YMMDD"
// or "YYMMDD".
int DateCodeOfBuild();
int DateCodeOfBuildCode(const QString& buildCode);
// True when the user asked to check for an update now.
bool CheckUpdateAdvisory();
// Puts the updater's own newer copy in place before the updater starts.
void CheckUpdaterIntegrity();
// The companion program to start ("updater", "retriever"): the data folder's copy when it carries the maker's
// signature, else the package's own (beside the game in the build tree, ../lib/tavoline/ once installed); ""
// when there is neither.
QString CompanionProgram(const QString& name);
// The same for a game whose program lies in programDir (a game of the build tree when inBuildTree).
QString CompanionProgramOf(const QString& name, const QString& programDir, bool inBuildTree);
// Shows the table, the stock and the status bar.
void ShowTableBoxes();
