#pragma once
// The status bar's message field and hover highlight: the least interface its callers need until the status
// bar is built. Each call is recorded so that tests can read what the bar was asked to show.
#include <QString>
#include <QList>
#include <QStringList>

struct StatusBarState {
    QStringList drawnMessages;  // StatusMessage at each draw of the message field (field 11)
    QList<int> drawnFields;     // every field drawn, in order
    int hiliteClears = 0;       // calls of ClearButtonHilite
    double fontSize = 8.25;     // point size of the bar's font (the box takes it with DialogResize)
};
extern StatusBarState statusBar;

// Draws one status-bar field; 11 is the message field showing StatusMessage.
void DrawButtonDown(int field);
// Removes the hover frame from the highlighted status-bar button.
void ClearButtonHilite();
