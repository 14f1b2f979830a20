#pragma once
// The table input's mouse procedures: the stock, the discard pile, the melds, the hand and the status bar. The
// main window's handlers call them once an event may act; automatic play and spoken commands call some directly.
#include <QString>
#include <QStringList>

#include <functional>

// Until the drags and the status-bar buttons are built, each call is recorded ("DeckMouseDown 1 0 10 20").
struct MouseActState {
    QStringList calls;
    // Runs inside each recorded call with its text (tests stand in for a procedure's work and its waits).
    std::function<void(const QString&)> during;
    int statusItem = 0;    // what WhereMouseOnStatus answers
    int selectSlot = 0;    // the slot GetPlayerSelect finds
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
// Hit-tests the hand: SelSlot becomes the slot under the point (0 none); 800 takes the suit stagger into account.
void GetPlayerSelect(int selector, int button, double x, double y);

// The status bar: the item under a point (1 to 6 buttons, 10/11 message field, 13 Hand, 14 Deadwood, 998 Deal,
// 999 Stop AutoPlay, 0 none), and the press, hover and release of its items.
int WhereMouseOnStatus(double x, double y);
void StatusBarMouseDown(int button, int shift, double x, double y);
void StatusBarMouseMove(int button, int shift, double x, double y);
void StatusBarMouseUp(int button, int shift, double x, double y);

// The hand's mouse actions; 3 discards the card in DragSlot as the popup menu's Discard does.
void MouseOnPlayer(int action, double x, double y);
