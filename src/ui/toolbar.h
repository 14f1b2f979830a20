#pragma once
// The toolbar: its saved layout and its offsets are what the table layout asks of it.

struct ToolbarState {
    bool ToolbarRebuild = false;  // the toolbar's saved layout is restored before the next table layout
};
extern ToolbarState toolbar;

// Restores the player's saved toolbar layout when the toolbar is visible and enabled.
void CheckToolBarDisplay();
