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
};
extern StatusBarState statusbar;

// Sets CanUndo and redraws the Undo button.
void SetCanUndo(bool on);

// Draws one status-bar field; 11 is the message field showing StatusMessage.
void DrawButtonDown(int field);
// Removes the hover frame from the highlighted status-bar button.
void ClearButtonHilite();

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
