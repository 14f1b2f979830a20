#include "table/statusbar.h"

#include "game/gamectrl.h"



StatusBarState statusBar;

void DrawButtonDown(int field) {
    // not built yet: the status bar itself
    statusBar.drawnFields.append(field);
    if (field == 11) statusBar.drawnMessages.append(statusField.StatusMessage);
}

void ClearButtonHilite() {
    // not built yet
    ++statusBar.hiliteClears;
}

StatusFieldState statusField;

// not built yet: the status bar's drawing
void DrawButtonUp(int element) { statusBar.drawnFields.append(-element); }
void PrintOnStatusBar(const QString& text, int, int) { statusField.printed.append(text); }
void RefreshStatusBar() {}
void RedrawStatusBar(bool) {}
void ClearCounters() {}
void DisplayGameCounter() {}
void EnableStatusBar(bool on) { statusField.Enabled = on; }

void ShowStartButton(bool) {
    // not built yet: the button's drawing and the pointer move
    game.TurnOwner = SeatNone;
    game.StockPtr = -1;
    ShowStatusDisplay(16);
    game.StartButtonArmed = true;
}
