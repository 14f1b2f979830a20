#include "game/ai/playerexec.h"

// not built yet: lands with the table's request procedures
void ExecutePlayerSequence() {}
