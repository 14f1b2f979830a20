#pragma once
// The state of the module of pointers.h, apart from its procedures.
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
