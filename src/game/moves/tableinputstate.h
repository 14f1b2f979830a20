#pragma once
// The table input's shared busy flags: read and set by the table's rules, the window's handlers and the shell.

struct TableInputState {
    bool MouseInhibited = false;  // table input is blocked
    bool MouseUpBusy = false;     // a release on a table box is being handled
    bool ActionBusy = false;      // a game action runs: releases on the table do nothing
    int NewCardMarkPending = 0;   // slot of the new-card tint the pointer is over
    bool MouseHeld = false;       // a button is held on a pile or the hand
    bool DoubleClicked = false;   // a double-click was seen: the next table or status-bar release is swallowed
    bool DeckPressHandled = false;// the stock's release is completed right after its press
    bool DeckFaceShown = false;   // the stock shows its top card face up
    // The table boxes taking input.
    bool TableEnabled = false, PlayerAreaEnabled = true, DeckBoxEnabled = true, MeldAreaEnabled = true;
};
extern TableInputState tableInput;
