#pragma once
// The state of the module of prefs.h, apart from its procedures.
#include <QString>
#include <cstdint>

// Colour helpers.
constexpr int RGBColor(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr int SystemColor(int index) { return static_cast<int>(0x80000000u | static_cast<unsigned>(index)); }

// The default colours; each is also the read default of its colour preference.
constexpr int DefaultMainTableColor = RGBColor(0, 128, 128);
constexpr int DefaultMatColor = RGBColor(128, 128, 0);
constexpr int DefaultScoresheetBackColor = RGBColor(254, 251, 218);
constexpr int DefaultScoresheetTextColor = SystemColor(8);  // window text
constexpr int DefaultErrorBackColor = RGBColor(255, 0, 0);
constexpr int DefaultErrorTextColor = RGBColor(0, 0, 0);
constexpr int DefaultScoreWinColor = RGBColor(0, 0, 128);
constexpr int DefaultScoreLossColor = RGBColor(128, 0, 0);
constexpr int DefaultDoubleFlashColor = RGBColor(0, 255, 255);
constexpr int DefaultDialogBackColor = SystemColor(15);  // button face
constexpr int DefaultKnockFlashColor = RGBColor(0, 255, 0);
constexpr int DefaultCardHiliteColor = RGBColor(0, 255, 0);

struct PrefsState {
    // ---- Operation
    int MinState = 0;          // 0 taskbar, 1 tray icon, 2 hidden (sleep)
    int ExitMode = 0;          // 0 terminate, 1 sleep as tray icon, 2 sleep in the background
    bool AutoSave = true;
    bool AutoRestore = true;
    bool AutoResume = true;    // top section
    int AutoPlaySpeed = 1000;  // ms
    bool DoubleAutoStep = false;
    bool AutoStart = false;
    bool ButtonNavigator = false;

    // ---- Dealing
    bool NewGameDealCut = false;
    bool LoserStarts = true;
    int TournamentSequenceCode = -1;  // -1 none; 1..100 tournament dealing
    bool QuickDeal = false;
    bool QuietDeal = false;
    bool DealIndicator = true;
    bool Deal11 = false;

    // ---- Rules
    bool NoStartChoice = false;
    bool NoRediscard = true;
    bool AceCanMeldHigh = false;
    bool SameRankMeldsOnly = false;  // from "RestrictMelds" 1
    bool RunMeldsOnly = false;       // from "RestrictMelds" 2
    bool Oklahoma = false;
    bool OklaAceGin = false;
    bool DoubleGin = false;
    bool VantryGin = false;
    bool MustGin = false;
    bool LayoffOnGin = false;

    // ---- Scoring
    bool HollywoodScoring = false;
    bool HollywoodDoubling = false;
    bool SeriesScoring = false;
    int ExtraBoxes = 0;  // 0 none, 1 extra boxes, 2 also 3 boxes for a gin off
    bool TwoClubs = false;
    bool DoubleSpade = false;
    int PointsPerGame = 100;
    int GameBonusPoints = 100;
    int LineBonusPoints = 25;
    int GinBonusPoints = 25;
    int UndercutBonusPoints = 25;
    int GinOffBonusPoints = 25;

    // ---- Derived rule values (set while reading)
    int ScoringType = 0;   // 0 standard, 1 Hollywood, 2 series
    int OwnRuleMask = 0;   // rule mask of the local options

    // ---- Player
    bool NoPlayerSort = false;
    bool SortBySuit = false;
    bool SortHighLow = false;
    bool StaggerHand = false;
    bool DeadwoodSelected = false;
    bool ConfirmDiscard = false;
    bool CheckMeldableDiscard = false;
    bool CheckMissedLayoff = false;
    bool NoMultiSelect = false;
    bool NoAutoMeld = false;
    bool NoTurnSave = false;
    bool NoTakeHilite = false;

    // ---- Opponent
    int OpponentSkill = 2;  // 0 Carefree .. 5 Master
    bool ShowOpponent = false;
    bool ShowRemaining = false;
    bool QuickPeek = false;
    bool QuickDisplay = false;
    bool NoDiscardHilite = false;
    bool NoStockHilite = false;
    bool ColorOppMelds = false;

    // ---- Mouse
    bool AutoMouse = false;
    bool AutoDialog = false;
    bool NoDragDrop = false;
    bool StandardPointers = false;
    bool MonoMouse = false;
    bool NoOnlineMouse = false;

    // ---- Microphone
    bool SpeechRecBeta = false;
    bool SRConfAct = true;
    bool SRConfGame = true;
    bool SRConfDialog = true;
    bool SRCustGram = false;
    bool SRCustTrain = false;
    bool SRSayAgain = false;
    bool SRBeep = true;

    // ---- Animation
    bool NoAnimation = false;
    bool NoFlip = false;
    bool NoCardDrag = false;
    bool NoSuperSlide = false;
    bool TrueSlide = false;
    bool ConstantSpeed = false;
    int AnimationRate = 2;  // 1..8

    // ---- Messages
    bool DisplayErrorBox = false;
    bool NoStatus = false;
    bool NoStartReminder = false;
    bool NoBell = false;
    bool NoRUSure = false;
    bool NoTips = false;

    // ---- Copies in force (set while reading; the table and status bar change them later)
    bool StaggerActive = false;
    bool SuitSortActive = false;
    bool NoSortActive = false;
    bool QuickDisplayActive = false;
    bool ConfirmPlayActions = true;
    bool ConfirmGameActions = true;
    bool ConfirmDialogActions = true;

    // ---- Screen
    bool HoldWindowPos = false;
    bool EnableToolbar = true;
    bool FullToolbar = false;
    bool LeftToolbar = false;
    int TableEffect = 99;  // -1 on, 0 off, 99 automatic (turned into -1/0 while reading)
    int MatEffect = 99;
    QString TableEffectFile;  // default: program folder + "/Effects/Mahogany.png"
    QString MatEffectFile;    // default: program folder + "/Effects/GreenCloth.png"
    bool No3D = false;
    bool NoRulesPanel = false;
    bool TitlebarScores = false;
    bool StatusScores = false;
    bool SheetScores = true;
    bool HandwriteScores = false;
    bool ScoresheetYouMe = false;
    bool ScoresheetNames = true;
    bool ShrinkScoresheetNames = true;
    QString MasterFontName;  // default: the master font in force

    // ---- Window size
    int CustomHeight = 0;  // px, 0 none
    int CustomWidth = 0;

    // ---- Colours
    int MainTableColor = DefaultMainTableColor;
    int MatColor = DefaultMatColor;
    int ScoresheetBackColor = DefaultScoresheetBackColor;
    int ScoresheetTextColor = DefaultScoresheetTextColor;
    int ErrorBackColor = DefaultErrorBackColor;
    int ErrorTextColor = DefaultErrorTextColor;
    int ScoreWinColor = DefaultScoreWinColor;
    int ScoreLossColor = DefaultScoreLossColor;
    int DoubleFlashColor = DefaultDoubleFlashColor;
    int DialogBackColor = DefaultDialogBackColor;
    int KnockFlashColor = DefaultKnockFlashColor;
    int CardHiliteColor = DefaultCardHiliteColor;

    // ---- Cards and card backs
    bool TrueCorners = true;
    bool DoubleSpread = false;
    bool DialogResize = false;
    QString CardLang = QStringLiteral("Anglo-American (A/K/Q/J)");
    QString CardDeckDesign = QStringLiteral("Standard");
    QString CardBackDesign = QStringLiteral("Standard");
    int CardPicture = 1;     // 1..6 the design's backs; above 6 the user's own back n - 6
    QString CustomCardFile;  // "" none read; program folder + "/CardBack/[none]" means none
    int CustomBackOffX = 0;
    int CustomBackOffY = 0;
    int BackOffX = 0;  // copies in force of the two offsets
    int BackOffY = 0;
    bool CardFrame = true;
    bool AutoCardBack = true;

    // ---- Sound and music
    bool SoundEnabled = true;
    bool SpeechInterrupt = false;
    QString SoundEntry;  // defaults: program folder + "/Sounds/" + the file (the catalogue)
    QString SoundExit;
    QString SoundGameWin;
    QString SoundGameLose;
    QString SoundRoundWin;
    QString SoundRoundLose;
    QString SoundShuffle;
    QString SoundCardPlace;
    QString SoundKnock;
    QString SoundWelcome;
    QString SoundGoodbye;
    bool MusicEnabled = true;  // stored "MusicEnabled" = 10 when on + MusicPlayMethod; default 12
    int MusicPlayMethod = 2;   // 0 single, 1 repeat, 2 cycle, 3 random
    QString MusicFile;         // stored as "Music"
    bool MusicFolderMode = false;
    int ShowTipOfTheDay = -999;  // -1 show, 0 do not, -999 never chosen
};

extern PrefsState prefs;
