#pragma once
// What the player's moves use of the rest of the program.
#include <QString>

#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "game/moves/pointer.h"
#include "platform/errors.h"
#include "table/cards/carddisp.h"
#include "prefs/prefs.h"
#include "shell/message.h"
#include "neighbours_wip.h"
void OpponentLayoffSequence();
