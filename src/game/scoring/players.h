#pragma once
// The player in force.
#include <QString>

struct PlayersState {
    QString PlayerName = QStringLiteral("Player");  // the player whose section and files are in use
};
extern PlayersState players;
