#pragma once
// The places of the table's boxes in the main window, for the table input's drop tests (no widgets here).

struct BoxRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
};

enum TableBox : int { boxDeck, boxDiscard, boxPlayer, boxMeld, boxTable, boxStatusBar };

// The box's place in pixels of the window's client area; all zero without a main window.
BoxRect TableBoxRect(TableBox box);

// Whether a table box takes mouse input: the flag the rules read (`tableInput`) and, with a window, the box's
// own enabled state (a disabled box receives no mouse events).
void EnableTableBox(TableBox box, bool on);

// Repaints the strip from x, width wide, over the whole height of the hand box with the table.
void BlankPlayer(int x, int width);
// Puts the screen's pointer on a point of the main window's client area; false without a window.
bool PointerToWindow(int x, int y);
// Repaints the floating card, the table's boxes and the window (the trail of a dragged card).
void RefreshTableBoxes();
