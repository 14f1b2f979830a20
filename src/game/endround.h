#pragma once
// The end of a round: its score, the Round Score dialog, the rounds table, and the next round or the end of
// the game.
#include <QString>

#include "game/endroundstate.h"
#include "game/upcalls.h"

