#pragma once
// The state of the module of config.h, apart from its procedures.
#include "platform/checked.h"

// The preferences window: what the preference store uses of it.

// The window's panels, numbered as its section buttons; the two values below 0 are no panel.
enum ConfigPanel : int {
    panelNone = -2,   // shown by no panel
    panelFrame = -1,  // on the window itself, below the panels
    panelScreen = 0,
    panelColors = 1,
    panelCards = 2,
    panelCardBack = 3,
    panelDealing = 4,
    panelAnimation = 5,
    panelSound = 6,
    panelMusic = 7,
    panelSpeech = 8,
    panelGame = 9,
    panelMessages = 10,
    panelPlayer = 11,
    panelOpponent = 12,
    panelRules = 13,
    panelScoring = 14,
    panelOnline = 15,
    panelQuickSet = 16,
    panelMouse = 17,
    panelDummy = 18,  // the section groups' panel
    panelMicrophone = 19,
};

struct ConfigState {
    bool visible = false;
    int deadwoodBox = 0;   // check box optnum(33) "Display deadwood counter": 1 or 0
    int cardResizeOption = 1;  // the selected optCardResize button, 1..3
    int ConfigStartPage = 0;    // the panel the window opens on (0 Screen .. 19 Microphone)
    int ConfigStartOption = 0;  // the section tree's node to select when it opens
    Checked<int, 0, 19> PanelTreeNode;  // the tree node of each panel
};
extern ConfigState config;
