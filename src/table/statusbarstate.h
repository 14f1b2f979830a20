#pragma once
// The state of the module of statusbar.h, apart from its procedures.
#include <QString>
#include <QStringList>
#include <array>

// One field of the bar as a screen reader reads it: its left and right edge (pixels of the bar) and its whole text.
struct StatusBarField {
    int left = 0, right = 0;
    QString text;
};

struct StatusBarState {
    // Geometry of the cells (pixels of the bar), set by SetButtonPositions.
    int ButtonSize = 16;
    int StockFieldLeft = 3, StockFieldWidth = 0;
    int MessageFieldLeft = 0, MessageFieldWidth = 0;
    int ButtonsLeft = 0;
    int RoundFieldLeft = 0, TurnFieldLeft = 0, KnockFieldLeft = 0, HandFieldLeft = 0, DeadFieldLeft = 0;
    int CounterWidth = 0;
    int ButtonCount = 5, CounterCount = 4, ChatButtonIndex = 6;
    // Drawing flags.
    bool StatusRefreshHeld = false;  // a batch of cells is drawn; the bar refreshes once at its end
    bool ButtonsRepainting = false;  // the whole button block is being repainted
    bool StatusBarHover = false;     // pointer moves over the bar go to the hover logic
    std::array<int, 7> ButtonDown{};  // [0] control mode (0 normal, 1 automatic play, 2 AutoStep waits); 1..6 shown
    int HilitedButton = 0;            // the highlighted button, 0 none
    int PressedButton = 0;            // the button held down, 0 none, negative after the pointer left it
    bool StartPromptSpoken = false;   // the spoken start prompt was given in this run
    bool CanUndo = false;             // an undo of the player's actions is possible
    double fontSize = 8.25;           // point size of the bar's font (the message box follows it)
    // What the game asked the bar to draw, in order (ids of DrawButtonDown; DrawButtonUp as negative ids), and
    // the refusal shown at each draw of field 11: what the rules' tests read without a window (the latest few
    // thousand).
    QList<int> drawnFields;
    QStringList drawnMessages;
    int hiliteClears = 0;         // calls of ClearButtonHilite
    QList<int> hilites;           // ButtonHilite's buttons, in order
    int descsShown = 0;           // calls of ShowButtonDesc
    int tipsHidden = 0;           // calls of HidePicTip
    QList<int> popupsPrepared;    // PreparemenuPopup's cards, in order
    QList<int> apButtons;         // ProcessAPButton: button * 10 + mouse button, in order
    QList<StatusBarField> readableFields;  // the fields with text, from the left, as last drawn
};
extern StatusBarState statusbar;

// The prompt and the refusal shown in the message field.
struct StatusFieldState {
    QString StatusText;      // the prompt now shown
    QString StatusMessage;   // a numbered refusal shown instead; "" none
    int RoundFieldLeft = 0;  // x of the round counter (mirrors statusbar.RoundFieldLeft)
    bool Enabled = true;     // the bar takes input
    QStringList printed;     // texts printed straight onto the bar
};
extern StatusFieldState statusField;
