#pragma once
// The table from the keyboard. The card places (the opponent's hand, the stock, the discard pile, the melds, the
// mat, the player's hand) and the status bar are Tab stops in that order; on each the arrow keys choose a card, a
// meld or a button, and a key clicks where a person would click: Space or Enter the left button, the Menu key or
// Shift+F10 the right one (a discard from the hand, the popup menu elsewhere). Ctrl+Left and Ctrl+Right carry the
// chosen card along the hand. The clicks go through the window's own mouse handlers, so every rule and busy guard
// holds for them as for the mouse. A frame shows where the keyboard is while the keyboard is in use. F1 opens the
// help of the window in front.
#include <QList>
#include <QRect>
#include <QString>

#include "ui/tablekeysstate.h"

class MainForm;
class QWidget;

// One thing of a place the keyboard can be on and a screen reader reads: a card, a meld, a status-bar button.
struct PlaceItem {
    QString name;
    QRect rect;   // in the place's pixels
    QPoint point; // where a click on it goes (the place's pixels)
    bool selected = false;
    int slot = 0;  // the hand's slot, the opponent's slot, the status bar's item
};

// Makes the places Tab stops with their keys and the focus frame, and installs F1.
void InstallTableKeys(MainForm& form);
// The items of a place as they lie now: the hand's cards from the left, the pile's shown cards from the top, the
// melds from the left, the opponent's cards, the status bar's buttons; empty for the stock and the mat.
QList<PlaceItem> PlaceItems(QWidget* place);
// The index in PlaceItems of the item the keyboard is on, -1 none.
int KeyboardItem(QWidget* place);
// What a screen reader says of a place beside its name: "Seven of Hearts, Queen of Clubs" and so on; the
// scoresheet's rounds and scores (ScoresheetReading).
QString PlaceDescription(QWidget* place);
