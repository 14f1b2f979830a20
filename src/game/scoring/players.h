#pragma once
// The player in force.
#include <QString>

#include "game/scoring/playersstate.h"
#include "game/scoring/skillnames.h"


// Switches to another player: 100 the player PresetPlayerName names.
void ChangePlayers(int mode);
