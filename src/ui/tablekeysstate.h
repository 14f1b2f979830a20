#pragma once
// The state of the module of tablekeys.h, apart from its procedures.
#include <QPoint>
#include <QString>

#include <array>

#include <optional>

// Where the keyboard is on the table's places, and whether the keyboard is in use.
struct TableKeysState {
    int HandSlot = 0;    // the hand's slot the keyboard is on; 0 the first card
    int MeldIndex = 1;   // the meld the keyboard is on
    int StatusItem = 0;  // the status bar's item (a button, the wide button or the Dead counter) by its order
    bool KeyboardInUse = false;  // the last input was a key: the focus frame shows
    bool Acting = false;         // a key's click runs (its waits may move the focus meanwhile)
    std::optional<QPoint> PopupAt;  // where the popup menu opens for a key (global pixels); none: at the pointer
    int HeldKey = 0;  // the key held down on the opponent's hand, as the left button there (0 none)
    QPoint HeldAt;    // where that button went down, in the hand's pixels
    int keysActed = 0;              // clicks the keyboard made
    std::array<QString, 8> Told{};  // what each place and the scoresheet last told a screen reader (description, items)
    int changesTold = 0;            // the changes told
};
extern TableKeysState tableKeys;
