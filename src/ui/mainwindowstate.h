#pragma once
// The state of the module of mainwindow.h, apart from its procedures.
#include <QtGlobal>

// The routing state of the table's mouse events, and the window's own state for the player's hand.
struct MainFormState {
    bool MouseDownSeen = false;    // a press on a table box or the status bar since the last stock release
    bool PilePressActive = false;  // a left press on the stock or the pile is forwarded and not yet released
    bool DragMoveRunning = false;  // a forwarded drag move runs: moves and releases meanwhile are queued
    int QueuedMouseEvent = 0;      // 0 none, 1 a move, 2 a release
    int QueuedMouseButton = 0, QueuedMouseShift = 0, QueuedMouseX = 0, QueuedMouseY = 0;
    qint32 DragMoveCount = 0;      // moves with a button held since the last accepted press
    qint32 QueuedMoveCount = 0;    // DragMoveCount of the move queued last
    bool QueueWriting = false;     // the queue is being written
    bool QuickPeekShowing = false; // the opponent's hand is shown while the left button is held on it
    int PlayerPressButton = 0;     // the button of the last press on the hand
    bool PlayerUpRunning = false;  // the hand's release runs: the hand's events are dropped
    int popupsShown = 0;           // times the table's popup menu opened
    // The window's size and state the resize handling laid the table out for last, whether a change waits for
    // it, and whether a change of state has waited long enough for its size.
    int HandledWidth = -1, HandledHeight = -1, HandledState = -1;
    bool ResizePending = false;
    bool SizeWaitOver = false;
    bool ChangedWhileBusy = false;  // a change came while the program itself changed the window
};
extern MainFormState mainForm;
