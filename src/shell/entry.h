#pragma once
// Program entry, the single instance and the command line; the shell's program-wide flags.
#include <QString>

#include <functional>

#include "shell/entrystate.h"

// The program's entry: folders, the single-instance test (a second start wakes the first and ends), then the
// main window and the event loop. Gives the process's exit code.
int Main(int argc, char** argv);

// True when another instance holds the single-instance lock (or the lock cannot be had); false when this
// instance now holds it and listens for wake requests.
bool AppAlreadyRunning();
void SetMutex();
// Releases the lock and stops listening; only the first call has an effect.
void CloseMutex();
// Whether this instance holds the single-instance lock.
bool MutexHeld();
// The lock file and the local socket of the single instance, in the runtime folder.
QString InstanceLockPath();
QString InstanceSocketPath();

// What a running instance does when a second start asks it to restore its window. The default restores and
// raises the main window once start-up has completed. Returns the previous handler.
using WakeHandler = std::function<void()>;
WakeHandler SetWakeHandler(WakeHandler handler);

// The command line, in two steps that the start-up calls: reading the argument text ("/S", "...!SWITCH!"),
// and processing the handed-over scoreboard (the player to start with, the file in the documents folder).
void ReadCommandLine(const QString& argumentText);
void ProcessHandOver();
