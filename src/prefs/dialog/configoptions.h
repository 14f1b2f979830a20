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

struct OptBoxRow {
    int index;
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
