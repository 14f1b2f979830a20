#pragma once
#include "shell/pointers.h"  // SetMousePointer
#include "ui/menus.h"         // StartMenusEnabled, ClearMustWait

// The main window's input state and the menu switches the game sets, until the main window is built.

struct TableInputState {
    bool MouseInhibited = false;  // table input is blocked
    bool MouseUpBusy = false;     // a release on a table box is being handled
    bool ActionBusy = false;      // a game action runs: releases on the table do nothing
    int NewCardMarkPending = 0;   // slot of the new-card tint the pointer is over
    // The table boxes taking input.
    bool TableEnabled = false, PlayerAreaEnabled = true, DeckBoxEnabled = true, MeldAreaEnabled = true;
};
extern TableInputState tableInput;


