#include "table/statusbar.h"

StatusBarState statusbar;

void SetCanUndo(bool on) {
    statusbar.CanUndo = on;  // not built yet: the Undo button's drawing
}

void DisplayGameCounter() {}  // not built yet
