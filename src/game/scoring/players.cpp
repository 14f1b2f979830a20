#include "game/scoring/players.h"

// not built yet: the roster, adding, renaming and switching players.
PlayersState players;
