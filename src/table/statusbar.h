#pragma once
// The status bar: what the game's round control and the shell use of it. Until the bar is built, its fields
// record what they were asked to show so that tests can read it.
#include <QList>
#include <QString>
#include <QStringList>

struct StatusBarState {
    bool CanUndo = false;       // an undo of the player's actions is possible
    QStringList drawnMessages;  // StatusMessage at each draw of the message field (field 11)
    QList<int> drawnFields;     // every field drawn, in order
    int hiliteClears = 0;       // calls of ClearButtonHilite
    double fontSize = 8.25;     // point size of the bar's font (the message box takes it with DialogResize)
};
extern StatusBarState statusbar;

// Sets CanUndo and redraws the Undo button.
void SetCanUndo(bool on);
// Redraws the Round and Turn counters.
void DisplayGameCounter();
// Draws one status-bar field; 11 is the message field showing StatusMessage.
void DrawButtonDown(int field);
// Removes the hover frame from the highlighted status-bar button.
void ClearButtonHilite();
