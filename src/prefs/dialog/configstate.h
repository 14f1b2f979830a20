#pragma once
// The state of the module of config.h, apart from its procedures.
#include "platform/checked.h"

// The preferences window: what the preference store uses of it.

struct ConfigState {
    bool visible = false;
    int deadwoodBox = 0;   // check box optnum(33) "Display deadwood counter": 1 or 0
    int cardResizeOption = 1;  // the selected optCardResize button, 1..3
    int ConfigStartPage = 0;    // the panel the window opens on (0 Screen .. 19 Microphone)
    int ConfigStartOption = 0;  // the section tree's node to select when it opens
    Checked<int, 0, 19> PanelTreeNode;  // the tree node of each panel
};
extern ConfigState config;
