#pragma once
// The preferences window: what the preference store uses of it.

struct ConfigState {
    bool visible = false;
    int deadwoodBox = 0;   // check box optnum(33) "Display deadwood counter": 1 or 0
    int cardResizeOption = 1;  // the selected optCardResize button, 1..3
};
extern ConfigState config;

// Fills the window's controls from the preferences in force.
void SetConfigSelector();
