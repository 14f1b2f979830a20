#include "shell/shutdown.h"

#include "shell/entry.h"

void EndProgram() {
    // not built yet: only the flags and the single-instance lock
    shell.EndingProgram = true;
    CloseMutex();
    shell.ProgramEnded = true;
}
