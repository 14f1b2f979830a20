#pragma once
// The toolbar: its saved layout and its offsets are what the table layout asks of it; its buttons as the menus'
// group switches reach them, by position (1 to the count) with their key (the action's object name) and tool tip.
class QAction;

struct ToolbarState {
    bool ToolbarRebuild = false;  // the toolbar's saved layout is restored before the next table layout
};
extern ToolbarState toolbar;

// Restores the player's saved toolbar layout when the toolbar is visible and enabled.
void CheckToolBarDisplay();

int ToolbarButtonCount();
// The button at a position 1..count; nullptr outside.
QAction* ToolbarButton(int index);

// The online, start, sibling-switch, preference and update buttons set by the connection state.
void CheckOnlineButtons();
// The start buttons ("New Game", "Restart Game", "Restart Round", ...) set for whether play may start.
void CheckStartToolButtons(bool enabled);
