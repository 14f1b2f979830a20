#pragma once
// Choosing, adding and renaming players.

// Chooses the player: mode 1 at start-up (the handed-over player, else the last player, else the default),
// then loads the player's scoreboard.
void SwitchPlayers(int mode);
