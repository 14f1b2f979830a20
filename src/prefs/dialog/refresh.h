#pragma once
// Apply's refresh: the difference between the held snapshot and the state just applied, turned into the ordered
// list of what must be redrawn or redone (PlanRefresh, a pure function), and carried out by the executor the
// window installs (ConfigHooks::runRefresh).
#include <QString>

#include <array>
#include <vector>

enum class RefreshAction {
    // Done at once while the boxes are compared (in box order).
    ResetDoubling,        // DoublingAnnounced 0, RedealUnsaved -1
    MoveToolbar,          // MoveToolBarPosition
    ShowToolbar,          // LoadToolbarButtons, rebuild, ShowToolbar, CheckToolBarDisplay
    HideToolbar,
    ReloadToolbar,        // LoadToolbarButtons, rebuild, CheckToolBarDisplay
    SetSlices,
    TurnSavingOff,        // turn files removed, "Undo Previous Turn" hidden
    TurnSavingOn,         // "Undo Previous Turn" shown
    ClearStatusBar,
    SortOpponent,
    RestartRecognition,   // once per changed recognition box
    ConfirmFlags,         // the three confirmation flags from the boxes
    // Then in the fixed order.
    ReloadCardImages,
    ApplyAltBacks,
    StorePoints,          // the six point values from the labels
    RecountDeadwood,
    DeadwoodFields,       // status-bar fields 13 and 14
    ButtonPositions,
    RedrawCounters,
    KnockLevel,           // SetKnockLevel, fields 14 and 18
    StoreSkill,
    SetMasterFont,
    StoreBackOffsets,
    AllCards,
    Relayout,
    PlayerHand,
    OpponentHand,
    CardBacks,
    SkillMasts,
    Melds,
    MeldArea,
    Scoresheet,
    ScoreMasts,
    StatusBar,
    Music,
    Colors,
    MatEffect,
    TableEffect,
    PointsInHand,
    Borders3D,
    ShowRules,
    SpeakOn,              // "I will speak"
    SpeakOff,             // "I will be silent"
    SoundFiles,
    TookDiscard,
    TextBackColors,
    QuickDisplay,
    ToolbarButtons,       // CheckSoundButts, CheckOnlineButtons, CheckMuteButtons
    OwnRuleMask,
    // Cancel's undo.
    RedisplayHeldColors,  // knock field and every coloured area
    RestartHeldMusic,     // the test music stopped, the music of the opening started again
};
const char* RefreshActionName(RefreshAction a);

// What the refresh compares.
struct RefreshInput {
    std::array<int, 101> held{};   // HeldOptions
    std::array<int, 101> boxes{};  // the check boxes now
    QString deckDesign, heldDeckDesign, cardLang, heldCardLang, backDesign, heldBackDesign;
    bool altBackPending = false;  // AltBackPending is not -1
    QString fontName, heldFontName;
    float fontSize = 0, heldFontSize = 0;
    QString matFile, heldMatFile, tableFile, heldTableFile, customFile, heldCustomFile;
    int cardPicture = 0, heldCardPicture = 0;
    int backOffX = 0, backOffY = 0, customBackOffX = 0, customBackOffY = 0;
    int speechMode = 0, heldSpeechMode = 0;
    std::array<int, 6> pointLabels{}, points{};
    int pendingMusicMethod = 0, heldMusicMethod = 0;
    QString pendingMusicFile, heldNowPlaying;
    int pendingSkill = 0, opponentSkill = 0;
    bool colorsDiffer = false;
    int pendingScreenSize = 0, appliedScreenSize = 0, pendingCardSize = 0, appliedCardSize = 0;
    bool toolbarVisible = false;
};

std::vector<RefreshAction> PlanRefresh(const RefreshInput& in);

// The input as the window stands after its controls were copied into the preferences.
RefreshInput GatherRefreshInput();
// Gathers, plans and runs the refresh.
void ApplyConfigRefresh();
// Runs one action through the executor (Cancel's undo).
void RunRefreshAction(RefreshAction a);
