#include "table/statusbar.h"

#include "shell/message.h"

StatusBarState statusbar;

void SetCanUndo(bool on) {
    statusbar.CanUndo = on;  // not built yet: the Undo button's drawing
}

void DisplayGameCounter() {}  // not built yet

void DrawButtonDown(int field) {
    // not built yet: the status bar itself
    statusbar.drawnFields.append(field);
    if (field == 11) statusbar.drawnMessages.append(message.StatusMessage);
}

void ClearButtonHilite() {
    // not built yet
    ++statusbar.hiliteClears;
}
