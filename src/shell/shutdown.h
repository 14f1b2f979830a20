#pragma once
// The common end procedure every road out of the program takes.

// Ends the session's work: timers, forms, links, the single-instance lock; sets EndingProgram first and
// ProgramEnded last. The caller terminates the process afterwards.
void EndProgram();
