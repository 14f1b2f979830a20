#include "game/scoring/players.h"

#include "shell/notbuilt.h"

// not built yet: the roster, adding, renaming and switching players.
PlayersState players;

void ChangePlayers(int mode) { NoteNotBuilt(QStringLiteral("ChangePlayers (%1)").arg(mode)); }
