#pragma once
// The state of the module of mouseact.h, apart from its procedures.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct MouseActState {
    // The stock and pile drags.
    bool StockDragLeft = false;  // the stock card has been over a target or outside the stock since the press
    int FloatPrevX = 0, FloatPrevY = 0;  // pointer at the floating card's last move
    int PressX = 0, PressY = 0;          // the press on the pile or the hand
    int SavedDiscardTop = 0;             // the pile's size at the press (restored by every release)
    // The hand drag.
    bool DragMoved = false;      // the carried card is over another slot than its own
    int LastRightClickSlot = 0;  // the slot of the previous right click with ConfirmDiscard, 0 none
    // The status bar.
    bool StatusBarPressed = false;  // a press on an element of the bar is in progress
    // The mat.
    QString lastMeldDescription;  // the meld card last named while the right button is held; "" none

    // Test seams: each procedure call is recorded ("DeckMouseDown 1 0 10 20") and `during` runs inside it;
    // statusItem and selectSlot, when set, stand in for the hit tests.
    QStringList calls;
    std::function<void(const QString&)> during;
    std::optional<int> statusItem;
    std::optional<int> selectSlot;
};
extern MouseActState mouseAct;
