#pragma once
// Every road out of the program: the main window's close request, its last moment, the common end procedure,
// and the close requests of the desktop session and of SIGTERM.
#include <QString>

// Ends the session's work: window position, preference backup, the shutdown marker, timers, forms, the
// single-instance lock; sets EndingProgram and last ProgramEnded. The caller terminates the program afterwards.
void EndProgram();
// Disables menus, toolbar and the main window, once per run.
void CloseAccess();
// Ends the event loop (the process then returns from Main).
void TerminateProgram();

// Close reasons of the main window.
enum CloseReason : int {
    crUser = 0,      // the user closes the window
    crProgram = 1,   // the program closes it from its own code
    crSession = 2,   // the desktop session ends, or the process is told to end (SIGTERM, SIGINT, SIGHUP)
    crTaskEnd = 3,   // the process is told to end and leave a dump (SIGQUIT)
};

// The main window is asked to close; cancel keeps it open. A close that goes ahead does the end of the session,
// runs EndProgram and terminates the program.
void Form_QueryUnload(bool& cancel, int reason);
// The main window's last moment before it closes.
void Form_Unload(bool& cancel);

// The diagnostic file a close by SIGQUIT leaves in the documents folder.
QString DumpFilePath();

// Turns signals and the desktop session's end into a close of the main window: SIGTERM, SIGINT and SIGHUP as the
// session's end (reason 2: in order, without a question), SIGQUIT with the dump (reason 3). A close that goes
// ahead ends the process right after the end procedure, also in the middle of the start-up.
void InstallShutdownSignals();
