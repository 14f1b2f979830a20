#include "table/statusbar.h"

#include "shell/message.h"

StatusBarState statusBar;

void DrawButtonDown(int field) {
    // not built yet: the status bar itself
    statusBar.drawnFields.append(field);
    if (field == 11) statusBar.drawnMessages.append(message.StatusMessage);
}

void ClearButtonHilite() {
    // not built yet
    ++statusBar.hiliteClears;
}
