#pragma once
// The player in force.
#include <QString>

struct PlayersState {
    QString PlayerName = QStringLiteral("Player");  // the player whose section and files are in use
};
extern PlayersState players;

// Switches to another player: 100 the player PresetPlayerName names.
void ChangePlayers(int mode);
