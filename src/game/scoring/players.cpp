#include "game/scoring/players.h"

#include "game/ai/autoplaystate.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"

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

void ChangePlayers(int mode) {
    NoteNotBuilt(QStringLiteral("ChangePlayers (%1)").arg(mode));
    // not built yet: only what automatic play needs; 801 starts a round for the automatic player
    if (mode == 801) {
        game.StartButtonArmed = false;
        SetPlayStatus(psDealing);
        StartRound(false);
    }
}

namespace {
// test hook: the form's stand-in
SwitchFormStandIn switchFormStandIn;
}  // namespace

void SetSwitchFormStandIn(SwitchFormStandIn standIn) { switchFormStandIn = std::move(standIn); }

void ShowSwitchForm() {
    NoteNotBuilt(QStringLiteral("ShowSwitchForm"));
    if (switchFormStandIn) {
        switchFormStandIn();
        return;
    }
    // not built yet: the form; the automatic player is the Master, neither quick nor quiet
    if (autoPlay.AutoSessionActive) autoPlay.AutoPlayerSkill = 5;
}
