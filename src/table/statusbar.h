#pragma once
// The status bar: what the game's round control uses of it.

struct StatusBarState {
    bool CanUndo = false;  // an undo of the player's actions is possible
};
extern StatusBarState statusbar;

// Sets CanUndo and redraws the Undo button.
void SetCanUndo(bool on);
// Redraws the Round and Turn counters.
void DisplayGameCounter();
