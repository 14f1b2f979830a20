#pragma once
// The rules' side of online play: the offline game parked while an online session runs and put back after it,
// the session started afresh, and the first round dealt from the shared seed.
#include "game/onlinegamestate.h"

// Puts the procedures online play reaches in the rules into its hooks (onlineRules).
void InstallOnlineRules();
