#pragma once
// The table input's mouse procedures: the stock, the discard pile, the melds, the hand and the status bar. The
// main window's handlers call them once an event may act; automatic play and spoken commands call some directly.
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

void DeckMouseDown(int button, int shift, double x, double y);
void DeckMouseMove(int button, int shift, double x, double y);
void DeckMouseUp(int button, int shift, double x, double y);
void DiscardMouseDown(int button, int shift, double x, double y);
void DiscardMouseMove(int button, int shift, double x, double y);
void DiscardMouseUp(int button, int shift, double x, double y);
void MeldMouseDown(int button, int shift, double x, double y);
void MeldMouseMove(int button, int shift, double x, double y);
void MeldMouseUp(int button, int shift, double x, double y);
void PlayerMouseDown(int button, int shift, double x, double y);
void PlayerMouseMove(int button, int shift, double x, double y);
void PlayerMouseUp(int button, int shift, double x, double y);
// The hand-level end of a press on the hand: rearranging, selecting, range melds and discards (button 3: the
// popup menu's Discard of the card in DragSlot).
void MouseOnPlayer(int button, double x, double y);
// Moves the slide's gap to the slot under the carried card.
void ExtricatePlayerSlideCard();
// Hit-tests the hand: SelSlot becomes the slot under the point (0 none); 800 takes the suit stagger into account.
void GetPlayerSelect(int selector, int button, double x, double y);

// The status bar: the item under a point (1 to 6 buttons, 10/11 message field, 13 Hand, 14 Deadwood, 998 Deal,
// 999 Stop AutoPlay, 0 none), and the press, hover and release of its items.
int WhereMouseOnStatus(double x, double y);
void StatusBarMouseDown(int button, int shift, double x, double y);
void StatusBarMouseMove(int button, int shift, double x, double y);
void StatusBarMouseUp(int button, int shift, double x, double y);
