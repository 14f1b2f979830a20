#pragma once
// Round and turn control: the play status, the rule queries, the deal, who starts, the cut and the prompts.
#include "game/gamestate.h"
