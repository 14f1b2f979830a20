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

// Every change of the main window's size or state: the tray, the fitting card sizes, the minimum size after
// leaving the maximised state, a window off the screen brought back, and the table laid out again.
void Form_Resize();

// The diagnostic file a close by SIGQUIT leaves in the documents folder.
QString DumpFilePath();

// Turns signals and the desktop session's end into a close of the main window: SIGTERM, SIGINT and SIGHUP as the
// session's end (reason 2: in order, without a question), SIGQUIT with the dump (reason 3). A close that goes
// ahead ends the process right after the end procedure, also in the middle of the start-up. Catches them first
// (CatchShutdownSignals) when that was not done.
void InstallShutdownSignals();
// The handlers alone, at the program's first step: a signal that comes before the application and the main window
// exist waits in the self-pipe until InstallShutdownSignals hands it to the event loop, and the signals are
// unblocked (a parent may start the program with them blocked).
void CatchShutdownSignals();
// Flushes the program's own output (stdout, stderr) before it ends at once. Never every stream: the speech
// service's library holds the lock of its socket's stream while its reader thread waits for the service, so a
// flush of all streams would wait for it forever.
void FlushStandardStreams();
