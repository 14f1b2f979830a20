#include "table/statusbar.h"

#include "game/gamectrl.h"

StatusBarState statusbar;

void SetCanUndo(bool on) {
    statusbar.CanUndo = on;  // not built yet: the Undo button's drawing
}

void DrawButtonDown(int field) {
    // not built yet: the status bar itself
    statusbar.drawnFields.append(field);
    if (field == 11) statusbar.drawnMessages.append(statusField.StatusMessage);
}

void ClearButtonHilite() {
    // not built yet
    ++statusbar.hiliteClears;
}

// not built yet: the highlight, the tip and the automatic-play controls record what they are asked
void ButtonHilite(int delay, int button) {
    statusbar.HilitedButton = button;
    statusbar.hilites.append(button);
    (void)delay;
}
void ShowButtonDesc() { ++statusbar.descsShown; }
void HidePicTip() { ++statusbar.tipsHidden; }
void PreparemenuPopup(int card) { statusbar.popupsPrepared.append(card); }
void ProcessAPButton(int button, int mouseButton) { statusbar.apButtons.append(button * 10 + mouseButton); }

StatusFieldState statusField;

// not built yet: the status bar's drawing
void DrawButtonUp(int element) { statusbar.drawnFields.append(-element); }
void PrintOnStatusBar(const QString& text, int, int) { statusField.printed.append(text); }
void RefreshStatusBar() {}
void RedrawStatusBar(bool) {}
void ClearCounters() {}
void ColorButtons() {}
void DisplayGameCounter() {}
void EnableStatusBar(bool on) { statusField.Enabled = on; }

void ShowStartButton(bool) {
    // not built yet: the button's drawing and the pointer move
    game.TurnOwner = SeatNone;
    game.StockPtr = -1;
    ShowStatusDisplay(16);
    game.StartButtonArmed = true;
}
void ClearMeldArea(bool) {}  // not built yet
