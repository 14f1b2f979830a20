#pragma once
// The state of the module of players.h, apart from its procedures.
#include <QString>

// The uses of the selection form (SwitchFormMode); any other value is the switch.
enum SwitchFormUse : int {
    sfAutoPlayer = 0,   // with AutoSessionActive: the automatic player's skill
    sfStartup = 1,
    sfSwitch = 3,
    sfOpponentSkill = 5,
    sfRename = 99,
};

struct PlayersState {
    QString PlayerName = QStringLiteral("Player");  // the player whose section and files are in use
    int SwitchFormMode = 0;
    bool SwitchCancelled = false;  // the form closed without a choice
    int SelectedPlayerIndex = 0;   // entry 0..11 last chosen on the form
    QString NewPlayerName;         // the name being added or given, in its stored form
    QString InheritSourceName;     // the player whose preferences the new one may copy
    bool PointToStartPending = false;  // a player change or the scoring-type check runs: the pointer stays put
};
extern PlayersState players;

// At most this many players are listed, and no more can be added.
inline constexpr int MaxPlayers = 12;
