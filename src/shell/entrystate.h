#pragma once
// The state of the module of entry.h, apart from its procedures.
#include <QString>
#include <functional>

struct ShellState {
    // Command-line results.
    bool SilentStart = false;
    bool SwitchStart = false;
    QString SwitchFile;
    QString PresetPlayerName;
    // Program-wide flags of the shell.
    bool StartupComplete = false;
    bool ContinueAfterError = false;
    bool EndingProgram = false;
    bool ProgramEnded = false;
    bool AccessClosed = false;
    // "devmode.vrg" was in the program folder at start: the game link traces its packets and drops arrivals.
    bool DevMode = false;
    // A game dialog or question is open.
    bool DialogOpen = false;
    // The diagnostic report being written.
    QString DiagFile;
};
extern ShellState shell;
