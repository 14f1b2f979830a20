#pragma once
// The status bar's message field and hover highlight: the least interface its callers need until the status
// bar is built. Each call is recorded so that tests can read what the bar was asked to show.
#include <QString>
#include <QStringList>

struct StatusBarState {
    QStringList drawnMessages;  // StatusMessage at each draw of the message field (field 11)
    QList<int> drawnFields;     // every field drawn, in order
    int hiliteClears = 0;       // calls of ClearButtonHilite
    double fontSize = 8.25;     // point size of the bar's font (the box takes it with DialogResize)
    bool CanUndo = false;       // an undo of the player's actions is possible
    // The hover highlight and the buttons the main window's handlers read.
    int HilitedButton = 0;       // the button with the hover highlight, 0 none
    bool StatusBarHover = false; // the big Deal button is drawn: the hover logic is skipped
    int ButtonCount = 5;         // status-bar buttons: 5, or 6 online or while hosting
    int ChatButtonIndex = 6;     // the chat (or stop-waiting) button
    QList<int> hilites;          // ButtonHilite's buttons, in order
    int descsShown = 0;          // calls of ShowButtonDesc
    int tipsHidden = 0;          // calls of HidePicTip
    QList<int> popupsPrepared;   // PreparemenuPopup's cards, in order
    QList<int> apButtons;        // ProcessAPButton: button * 10 + mouse button, in order
};
extern StatusBarState statusbar;

// Sets CanUndo and redraws the Undo button.
void SetCanUndo(bool on);

// Draws one status-bar field; 11 is the message field showing StatusMessage.
void DrawButtonDown(int field);
// Removes the hover frame from the highlighted status-bar button.
void ClearButtonHilite();
// Highlights a button; a positive delay shows its tip after the main window's 400 ms Timer1.
void ButtonHilite(int delay, int button);
// Shows the tip of HilitedButton at once.
void ShowButtonDesc();
// Parks the tip box off the window and hides it.
void HidePicTip();
// Prepares the table's popup menu: -1 without its Discard item, else "Discard " and the card's name.
void PreparemenuPopup(int card);
// A click on an automatic-play control (3 is Stop).
void ProcessAPButton(int button, int mouseButton);

// The prompt and the refusal shown in the message field, and the bar's drawing as the game uses it.
struct StatusFieldState {
    QString StatusText;      // the prompt now shown
    QString StatusMessage;   // a numbered refusal shown instead; "" none
    int RoundFieldLeft = 0;  // x of the round counter, the bar's first field
    bool Enabled = true;
    QStringList printed;     // texts printed straight onto the bar
};
extern StatusFieldState statusField;

void DrawButtonUp(int element);
void PrintOnStatusBar(const QString& text, int x, int y);
void RefreshStatusBar();
void RedrawStatusBar(bool all);
void ClearCounters();
// Recolours the status-bar button art for the colours in force.
void ColorButtons();
void DisplayGameCounter();
void EnableStatusBar(bool on);
// The big Start button: the game waits for the player (TurnOwner 0, StockPtr -1, prompt 16).
void ShowStartButton(bool speak);
// Clears the meld mat; with true also resets it for an empty table.
void ClearMeldArea(bool reset);
