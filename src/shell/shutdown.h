#pragma once
// The common end procedure every road out of the program takes.

// Ends the session's work: timers, forms, links, the single-instance lock; sets EndingProgram first and
// ProgramEnded last. The caller terminates the process afterwards.
void EndProgram();

// The main window is asked to close (reason 0 the user, 1 the program, 2 the session ends, 3 the task is
// ended); cancel keeps it open.
void Form_QueryUnload(bool& cancel, int reason);
