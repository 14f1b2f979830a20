#pragma once
// The main window's toolbar: its buttons built from one table (the short bar, or the full bar while FullToolbar
// is on), the dispatch of a click to the command behind its key, the buttons' states, the player's layout kept in
// the settings store, and the bar's place (docked on top or at the left) with the offsets the table layout reads.
//
// Each entry of the bar is a QAction of the `Toolbar` widget: its key is the object name ("New Game"; separators
// and the placeholder have none), its tool tip the text shown, and the properties "Style" (0 push button,
// 3 separator, 4 placeholder), "Image" (1-based index into the window's ToolbarImages) and "Description". The
// entries that the customise dialog took off the bar stay children of the widget, off the bar.
#include <QString>
#include <QStringList>

class QAction;

#include "table/toolbarroom.h"  // the room the bar takes: ToolBarTopOffset, ToolBarLeftOffset
#include "ui/toolbarstate.h"

// ---- The button table ----

// Binds the pictures to the toolbar and builds its buttons.
void LoadToolBar();
// Builds the whole bar from the table (the short or the full one by FullToolbar), then sets the starting states.
void LoadToolbarButtons();
// The keys of the bar as LoadToolbarButtons builds it for `full`, separators as "|<row>" (the row of the full
// bar), the placeholder left out; the default layout.
QStringList DefaultToolbarEntries(bool full);

// ---- Placement ----

// Docks (top or left by LeftToolbar), sizes and shows the toolbar.
void ShowToolbar();
void FlattenToolbar();
// Docks the toolbar again after LeftToolbar changed, puts the player's layout back and lays the table out.
void MoveToolBarPosition();
// Restores the player's saved toolbar layout when the toolbar is visible and enabled.
void CheckToolBarDisplay();

// ---- The buttons ----

int ToolbarButtonCount();
// The button at a position 1..count; nullptr outside.
QAction* ToolbarButton(int index);
// The button of the bar with that key (exact, case-sensitive); nullptr when the bar has none.
QAction* ToolbarButtonByKey(const QString& key);

// ---- Button states ----

// The online, start, sibling-switch, preference and update buttons set by the connection state.
void CheckOnlineButtons();
// The start buttons ("New Game", "Restart Game", "Restart Round", "ChangePlayer", "OppSkill") set to `enabled`.
void CheckStartToolButtons(bool enabled);
// Shows the audio buttons whose feature is available; hides the separator after "Sound" when none is.
void CheckSoundButts();
// Draws the four audio toggles pressed while their output is off, then CheckOnlineButtons.
void CheckMuteButtons();

// ---- Dispatch ----

// Runs the command behind the clicked button's key, unless the busy rule drops the click.
void ClickToolbar(QAction* button);

// ---- Layout persistence ----

// Opens the customise dialog, then saves the layout.
void CustomizeToolbar();
// Saves the bar's layout for the player into "Current Toolbar" and copies it to "Full Toolbar" or "Short Toolbar".
void SaveBar();
// Puts back the player's layout of the bar in use (a missing one leaves the bar, a damaged one gives the default).
void RecoverBar();
// Copies value sourceValue of subkey sourceKey to value targetValue of subkey targetKey (subkeys of the game's
// key: "Current Toolbar", ...), byte for byte.
void ToolBarRegCopy(const QString& sourceValue, const QString& sourceKey, const QString& targetValue,
                    const QString& targetKey);
// The bar's layout as it is stored.
QString ToolbarLayoutText();
// Arranges the bar by a stored layout; false (and the bar unchanged) when the layout is damaged or not of this bar.
bool ApplyToolbarLayout(const QString& text);
