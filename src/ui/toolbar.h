#pragma once
// The toolbar's buttons as the menus' group switches reach them: by position (1 to the count) with their key
// (the action's object name) and tool tip.
class QAction;

int ToolbarButtonCount();
// The button at a position 1..count; nullptr outside.
QAction* ToolbarButton(int index);

// The online, start, sibling-switch, preference and update buttons set by the connection state.
void CheckOnlineButtons();
// The start buttons ("New Game", "Restart Game", "Restart Round", ...) set for whether play may start.
void CheckStartToolButtons(bool enabled);
