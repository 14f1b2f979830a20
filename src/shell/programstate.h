#pragma once
// One reset of the whole program's state: every module's state struct goes back to its start value, the cached
// data and documents folders included. Tests call it before each test; a new module's state struct is added here
// (scripts/check-rules fails the build when one is missing).

void ResetProgramState();
