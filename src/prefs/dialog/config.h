#pragma once
// The preferences window: what the preference store and the menus use of it.
#include "platform/checked.h"

struct ConfigState {
    bool visible = false;
    int deadwoodBox = 0;   // check box optnum(33) "Display deadwood counter": 1 or 0
    int cardResizeOption = 1;  // the selected optCardResize button, 1..3
    // Where the window opens: the panel (0 Screen .. 19 Microphone) and the node of the section tree to select.
    int ConfigStartPage = 0;
    int ConfigStartOption = 0;
    Checked<int, 0, 19> PanelTreeNode;  // the tree node of each panel
};
extern ConfigState config;

// Fills the window's controls from the preferences in force.
void SetConfigSelector();
