#pragma once
// Sleeping in the tray or the background instead of ending, and ending the process at once.
#include <functional>

// Whether Exit puts the program to sleep: true only with ExitMode 1 or 2 or after a silent start, and then only
// when the user agreed.
bool SleepExit();
// Hides the window into the tray (ExitMode 1) or the background.
void ExittoTaskbar();

// Ends the process at once. Tests replace the ending (the hook returns to the caller).
void TerminateProgram();
using TerminateHook = std::function<void()>;
TerminateHook SetTerminateHook(TerminateHook hook);
