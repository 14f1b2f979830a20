#include "game/gamectrl.h"

GameState game;

void SetPlayStatus(int status) {
    game.PlayStatus = status;  // not built yet: the prompt for the player's states
}
