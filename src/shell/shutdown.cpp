#include "shell/shutdown.h"

#include "shell/entry.h"
#include "shell/pointers.h"

void EndProgram() {
    // not built yet: only the flags and the single-instance lock
    shell.EndingProgram = true;
    StopMouseTimer();
    CloseMutex();
    shell.ProgramEnded = true;
}
