#pragma once
// The state of the module of session.h, apart from its procedures.
#include <QString>

struct SessionState {
    // The other game chosen for a switch at exit: 1 to 8 (2 is this game), 0 none, -1 the end comes from the
    // tray menu's Terminate.
    int SwitchTarget = 0;
    QString SwitchPlayerName;  // the player handed to that game
};
extern SessionState session;
