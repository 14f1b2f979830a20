#pragma once
// Menu items whose visibility the preferences set, and the Game menu refresh.

struct MenusState {
    bool menusaferestore = false;   // restore the pre-safe-mode preferences
    bool menuTerminate = false;     // "Ter&minate"
    bool menuReturnTurn = true;     // "Undo &Previous Turn"
    bool menuenabletoolbar = true;  // "Hide &Toolbar"
};
extern MenusState menus;

void CheckGameMenu();
// The toolbar's height in pixels while it is docked at the top and shown; else 0.
int ToolBarTopOffset();

// Preferences menu: restore the copy taken before safe mode, and reset the player's preferences to defaults.
void clickmenuSafeRestore();
void ClickMenuResetReg();
