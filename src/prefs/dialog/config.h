#pragma once
// The preferences window "Rev Orari Preferences" (form Config): twenty panels chosen from a tree of sections or a
// column of section buttons, with Help, OK, Cancel and Apply.
#include <QString>

#include <functional>

#include "prefs/dialog/configstate.h"
#include "prefs/dialog/refresh.h"

class ConfigDialog;
class QCheckBox;
class QDialog;
class QWidget;

// Fills the window's controls from the preferences in force and takes the held snapshots. A preference read
// calls it too: the window, when it is not loaded, stays unloaded (the next opening loads it afresh).
void SetConfigSelector();
// Fills PanelTreeNode.
void SetTreeEquivs();
// The window's file-name boxes take the dialog background colour.
void SetTextBackColors();
// Loads the window, shows it modally and returns when it is closed (the Preferences command's steps 3 to 7).
void ShowConfigModal();

// The window while it is loaded, or nullptr.
QDialog* ConfigForm();
// Panel p's widget, check box optnum(i) and any control by its form name, while the window is loaded.
QWidget* ConfigPanelWidget(int panel);
QCheckBox* OptBox(int index);
QWidget* ConfigControl(const QString& name);

// The heading of a section caption: one final "s" dropped, then " Preferences" ("Preferences" stays alone).
QString HeadingOf(const QString& caption);
// The caption of each of the 26 tree nodes (1..26), its parent node (0 at the top) and the panel it shows.
struct TreeNodeRow {
    const char* caption;
    int parent;
    int panel;
};
const TreeNodeRow& TreeNode(int node);
inline constexpr int kTreeNodes = 26;

// Makes a panel's controls while the window is built: each panel's own builder (prefs/dialog/panelbuilders.h),
// then what another module adds to it, in the order they were registered.
using ConfigPanelBuilder = std::function<void(ConfigDialog& form)>;
void AddConfigPanelBuilder(int panel, ConfigPanelBuilder build);

// What the window asks of the modules above the preferences: the window installs them (InstallConfigHooks).
struct ConfigHooks {
    std::function<void(int topic)> showHelp;
    std::function<bool(int scoringType)> switchScoresOK;  // the game in play fits that scoring
    std::function<void()> checkGameMenu;
    std::function<void(const std::vector<RefreshAction>&)> runRefresh;  // Apply's executor
};
extern ConfigHooks configHooks;
