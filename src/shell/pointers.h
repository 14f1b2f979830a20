#pragma once
// Mouse pointers by code: the game's own pointer images (colour, black and white, online), or the system's
// pointers with StandardPointers; applied to the whole program, or to the main window only while the mouse
// rests on its sizing frame. Also the game's other small images (the message box's icon).
#include <QCursor>
#include <QHash>
#include <QPixmap>
#include <QRect>
#include <QString>

// Pointer codes of SetMousePointer.
enum PointerCode : int {
    ptSystemDefault = 0,  // the system's default pointer
    ptHand = 89,          // the open hand
    ptCardNoDrop = 90,    // a dragged card that cannot be dropped here
    ptCardDrop = 91,      // a dragged card that can be dropped here
    ptCardShift = 93,     // a dragged card that moves within the hand
    ptCardDropHere = 94,  // the drop image again (the system's icon pointer with StandardPointers)
    ptCardDiscard = 95,   // a dragged card that is discarded here
    ptNormal = 96,        // the game's normal pointer
    ptBusy = 97,          // the busy pointer
    ptWaiting = 98,       // the pointer with the waiting mark (online: waiting for the peer)
    ptLoadedImage = 99,   // the pointer image loaded last (pointer kind)
    ptRestore = 999,      // the pointer handed back to the system
};

struct PointerState {
    int PendingPointer = 0;     // code applied last to the whole program (after the standard mapping)
    bool PointerPending = false;// applied to the main window only; the program-wide pointer is still due
    bool PointerBusy = false;   // set by a caller just before SetMousePointer to force the request
    int CurrentPointer = 0;     // -1 outside the main window, 0 on its sizing frame, 1 inside; -99 standard
    int RequestedPointer = 0;   // code of the last request past the automatic-play test
    int lastApplied = 0;        // code applied last by SetMousePointer
    int lastLoaded = 0;         // code whose image AssignMouseIcon loaded last
    bool StatusBarPointerSet = false; // the status bar's hover handling runs

    // What the screen shows, for the pointer timer and for tests.
    int appKind = 0;            // the program-wide pointer kind (0 default, 99 the loaded image)
    int mainKind = 0;           // the main window's own pointer kind
    QString loadedImage;        // name of the pointer image loaded last ("" none)
    int applied = 0;            // how many pointers were applied

    QHash<QString, QCursor> images;  // each pointer image read once, by its lower-case name
    int imagesRead = 0;              // how many were read from the resources
};
extern PointerState pointers;

// The one entry point: 89 hand, 90/91/93/94/95 card drag pointers, 96 normal, 97 busy, 98 waiting, 999 restore;
// 0, 4, 9, 11, 12 and 13 ask for that system pointer.
void SetMousePointer(int code);
// Re-applies the normal (or online waiting) pointer after the status bar's hover handling.
void ResetMousePointer();
// Where the mouse is relative to the main window: -1 outside, 0 on the sizing frame, 1 inside.
int GetMouseFramePos();
// The same for a given window rectangle (screen pixels), mouse position, frame widths and window state.
int FramePosition(const QRect& window, int x, int y, int fx, int fy, bool minimisedOrMaximised);
// Target 0 the whole program, 1 the main window only.
void AssignMouseIcon(int target, int code, bool force);
void AssignMousePointer(int target, int kind);
// One tick of the main window's 100 ms pointer timer.
void MouseTimer_Timer();
// The pointer entered or left the main window: the pointer timer looks again (custom pointers only).
void PointerCrossedWindow();
bool MouseTimerRunning();
// Stops the pointer timer (the end procedure and going to sleep); the next request starts it again.
void StopMouseTimer();

// The name of the pointer image for a code ("" none), with its online and black-and-white forms.
QString PointerImageName(int code, bool online, bool mono);
// A pointer image by name (any case) with its hot spot; throws when there is none.
QCursor LoadPointerImage(const QString& name);
// The hot spot of a pointer image by name.
QPoint PointerHotSpot(const QString& name);
// The message box's icon.
QPixmap MessageIcon();
