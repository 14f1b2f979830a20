#pragma once
// The preferences window's bindings: the check boxes optnum(0..100) and the other controls bound to preferences,
// loading and applying them, the held snapshots and Cancel's undo, the dependency rules and the QuickSet presets.
#include <QString>

#include "prefs/dialog/configstate.h"

// How a check box shows its preference.
enum class BoxSense {
    Normal,       // OnOff on loading, TrueFalse on applying
    Inverted,     // box 63: OffOn on loading, the negation of TrueFalse on applying
    ExtraBoxes,   // boxes 18 and 53 together: ExtraBoxes 0, 1 or 2
    Tournament,   // box 58: the sign of TournamentSequenceCode
    Opposite,     // boxes 61 and 67: no preference, the opposite of another box
    SpeechSign,   // box 88: the sign of the speech mode, set at once
};

// The check boxes optnum(i) by name, in index order.
enum BoxName : int {
    boxAutoSave = 0,
    boxTableEffect = 1,
    boxMatEffect = 2,
    boxNo3D = 3,
    boxMusicEnabled = 4,
    boxSoundEnabled = 5,
    boxShrinkScoresheetNames = 6,
    boxNewGameDealCut = 7,
    boxQuickDeal = 8,
    boxDisplayErrorBox = 9,
    boxNoStatus = 10,
    boxNoStartReminder = 11,
    boxNoBell = 12,
    boxAutoStart = 13,
    boxAutoResume = 14,
    boxAutoMouse = 15,
    boxAutoDialog = 16,
    boxTrueCorners = 17,
    boxExtraBoxes = 18,
    boxNoCardDrag = 19,
    boxNoAnimation = 20,
    boxConfirmDiscard = 21,
    boxCheckMeldableDiscard = 22,
    boxNoPlayerSort = 23,
    boxAceCanMeldHigh = 24,
    boxSortBySuit = 25,
    boxStaggerHand = 26,
    boxQuickDisplay = 27,
    boxNoDiscardHilite = 28,
    boxNoStockHilite = 29,
    boxShowOpponent = 30,
    boxShowRemaining = 31,
    boxColorOppMelds = 32,
    boxDeadwoodSelected = 33,
    boxHollywoodScoring = 34,
    boxSeriesScoring = 35,
    boxNoStartChoice = 36,
    boxDoubleGin = 37,
    boxLayoffOnGin = 38,
    boxMustGin = 39,
    boxVantryGin = 40,
    boxOklahoma = 41,
    boxSameRankMeldsOnly = 42,
    boxRunMeldsOnly = 43,
    boxDoubleSpade = 44,
    boxTwoClubs = 45,
    boxNoTips = 46,
    boxCheckMissedLayoff = 47,
    boxTitlebarScores = 48,
    boxStatusScores = 49,
    boxStandardPointers = 50,
    boxSheetScores = 51,
    boxQuietDeal = 52,
    boxGinOffBoxes = 53,
    boxNoRulesPanel = 54,
    boxNoFlip = 55,
    boxConstantSpeed = 56,
    boxHollywoodDoubling = 57,
    boxTournamentSequenceCode = 58,
    boxDoubleAutoStep = 59,
    boxLoserStarts = 60,
    boxAlternatingStarts = 61,
    boxDeal11 = 62,
    boxNoRediscard = 63,
    boxAutoRestore = 64,
    boxScoresheetYouMe = 65,
    boxScoresheetNames = 66,
    boxOwnPointers = 67,
    boxMonoMouse = 68,
    boxNoOnlineMouse = 69,
    boxHandwriteScores = 70,
    boxDialogResize = 71,
    boxCardFrame = 72,
    boxHoldWindowPos = 73,
    boxNoRUSure = 74,
    boxQuickPeek = 75,
    boxLeftToolbar = 76,
    boxEnableToolbar = 77,
    boxFullToolbar = 78,
    boxNoMultiSelect = 79,
    boxNoAutoMeld = 80,
    boxNoTakeHilite = 81,
    boxNoSuperSlide = 82,
    boxTrueSlide = 83,
    boxNoDragDrop = 84,
    boxDoubleSpread = 85,
    boxSpeechInterrupt = 86,
    boxButtonNavigator = 87,
    boxSpeechEnabled = 88,
    boxNoTurnSave = 89,
    boxDealIndicator = 90,
    boxAutoCardBack = 91,
    boxSortHighLow = 92,
    boxSpeechRecBeta = 93,
    boxSRConfAct = 94,
    boxSRCustGram = 95,
    boxSRCustTrain = 96,
    boxSRSayAgain = 97,
    boxSRBeep = 98,
    boxSRConfGame = 99,
    boxSRConfDialog = 100,
};

struct OptBoxRow {
    BoxName index;
    ConfigPanel panel;
    const char* frame;    // the caption of the frame that holds it; "" on the panel itself
    const char* caption;  // "&&" shows one "&"
    const char* pref;     // the catalogue's stored name; "" for none
    BoxSense sense = BoxSense::Normal;
};
// The 101 rows, by index.
const OptBoxRow& OptBoxRowOf(int index);

// Check-box values and preference flags.
int OnOff(int value);
int OffOn(int value);
int TrueFalse(int value);

// The value of the preference a normal or inverted box shows (-1/0; other numbers as stored).
int BoxPrefValue(const OptBoxRow& row);
void SetBoxPrefValue(const OptBoxRow& row, int value);

void LoadConfigOptions();
void ApplyConfigOptions();
// Every rule once (-1), or the rules of one clicked box.
void CheckEnabled(int index);
// The click behaviour of check box optnum(index).
void optNum_Click(int index);

// The twelve colour preferences from a set of colour targets.
void WriteColorPrefs(const Checked<ColorPair, 0, 9>& from);

void HoldOptions();
void HoldColors();
void HoldOthers();
void RevertColors();
void RevertMusic();
void RevertOthers();

// The QuickSet panel's buttons (0 "All", 1 "None").
void allpreset_Click(int index);
void aupreset_Click(int index);
void vispreset_Click(int index);
void effpreset_Click(int index);
void respreset_Click(int index);

// The points panel: bar index 0..6, its range and the value shown.
struct CountBar {
    const char* caption;
    int lo, hi, small, large;
};
const CountBar& CountBarOf(int index);
void SetPointsPanel();
void SetSkillControl();
void SetAnimateSpeedControl();
void SetScreenSizeControl();
void SetCardSizeControl(int selector);
void ResetPoints();
int CountValue(int index);  // the number CountLabel(index) shows
// The preference of point bar k (0..5), and of sound k (0..10, SoundGameWin .. SoundGoodbye).
int& PointsPreference(int k);
QString& SoundPreference(int k);
