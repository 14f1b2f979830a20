#pragma once
// The state of the module of players.h, apart from its procedures.
#include <QString>

struct PlayersState {
    QString PlayerName = QStringLiteral("Player");  // the player whose section and files are in use
};
extern PlayersState players;
