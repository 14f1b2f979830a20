#include "game/endround.h"

EndRoundState endround;

void EndRound() {}  // not built yet
