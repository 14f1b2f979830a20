#pragma once
// The state of the module of config.h, apart from its procedures.
#include <QString>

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
inline constexpr int kConfigPanels = 20;
inline constexpr int kOptBoxes = 101;  // check boxes optnum(0..100)

// A colour target of the Colors panel: back colour, then text colour.
struct ColorPair {
    int back = 0;
    int text = 0;
    bool operator==(const ColorPair&) const = default;
};

// What the panels write at once, held so that Cancel can give it back.
struct HeldAtOnce {
    bool CardFrame = true;
    bool DesignResizable = true;
    float MasterFontSize = 8.25f;
    bool CardSizeSmall = false, CardSizeStandard = true, CardSizeLarge = false, CardSizeXLarge = false;
    bool SmallFits = true, StandardFits = true, LargeFits = true, XLargeFits = true;
    int PendingCardSize = 2;
};

struct ConfigState {
    bool visible = false;          // the window is showing
    int deadwoodBox = 0;           // check box optnum(33) "Display deadwood counter": 1 or 0
    int cardResizeOption = 1;      // the selected optCardResize button, 1..3
    int ConfigStartPage = 0;       // the panel the window opens on (0 Screen .. 19 Microphone)
    int ConfigStartOption = 0;     // the section tree's node to select when it opens
    Checked<int, 0, 19> PanelTreeNode;  // the tree node of each panel
    bool ConfigChecking = false;   // code is setting the controls: their handlers do nothing
    bool ConfigActivated = false;  // the first activation since the opening has run
    int LastPanel = 999;           // the panel shown before the current choice
    bool ResWarningShown = false;  // the colour-depth warning was shown in this opening
    int HelpContext = 2000;        // the topic F1 opens

    // Snapshots: taken at each loading and after each Apply.
    Checked<int, 0, 100> HeldOptions;  // each check box's value, 0 or 1
    Checked<ColorPair, 0, 9> HeldColors;
    Checked<ColorPair, 0, 9> WorkingColors;
    QString HeldTableEffectFile, HeldMatEffectFile, HeldMasterFontName, HeldCardLang, HeldCardDeckDesign,
        HeldCardBackDesign, HeldCustomCardFile;
    int HeldCardPicture = 1;
    HeldAtOnce heldAtOnce;
    int HeldSpeechMode = 0;    // the speech mode at the last hold
    bool ColorsPreviewed = false;  // the Colors panel's Preview painted the working colours
    bool MusicTested = false;      // the Music panel's Test played music

    // Touched flags: the box was clicked, so Apply also copies the preference into the status bar's toggle.
    bool StaggerChanged = false, SuitSortChanged = false, NoSortChanged = false;

    // Working values of the panels, taken over by Apply.
    int PendingSkill = 2;
    int PendingCardPicture = 1;
    QString PendingCustomCardFile;
    int PendingMusicPlayMethod = 2;
    QString PendingMusicFile;
    Checked<QString, 0, 10> PendingSounds;  // in the order of SoundGameWin .. SoundGoodbye
    QString HeldNowPlaying;
    QString HeldMusicMethodText;
    int PendingScreenSize = 0;  // window size code 1..6 chosen in the Screen panel
    int AppliedScreenSize = 0;
    int AppliedCardSize = 0;
};
extern ConfigState config;
