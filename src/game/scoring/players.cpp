#include "game/scoring/players.h"

#include "game/scoring/roster.h"
#include "game/scoring/scoreboard.h"
#include "platform/errors.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/notbuilt.h"
#include "shell/runstate.h"

// not built yet: the roster, adding, renaming and switching players.
PlayersState players;

void SwitchPlayers(int mode) {
    Guard("Scoring:SwitchPlayers", [&] {
        // not built yet: the selection box; start-up takes the handed-over or the last player
        if (mode != 1) return;
        QString name = shell.PresetPlayerName;
        if (!shell.SwitchStart || !ValidPlayerName(name)) name = ReadLastPlayer();
        if (!ValidPlayerName(name)) name = QStringLiteral("Player");
        players.PlayerName = name;
        LoadPlayerScoreboard();
    });
}

void ChangePlayers(int mode) { NoteNotBuilt(QStringLiteral("ChangePlayers (%1)").arg(mode)); }
