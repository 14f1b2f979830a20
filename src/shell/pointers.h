#pragma once
// Mouse pointers by code: the game's own pointer images (colour, black and white, online), or the system's
// pointers with StandardPointers; applied to the whole program, or to the main window only while the mouse
// rests on its sizing frame. Also the game's other small images (the message box's icon).
#include <QCursor>
#include <QHash>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "shell/pointersstate.h"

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
// A pointer image by name (any case) with its hot spot; throws when there is none. Above ratio 1 drawn at twice
// the size.
QCursor LoadPointerImage(const QString& name);
// The hot spot of a pointer image by name.
QPoint PointerHotSpot(const QString& name);
// The message box's icon (above ratio 1 drawn at twice the size, for the same place).
QPixmap MessageIcon();
// The screen's device pixel ratio that pointer and icon images are chosen by: the main window's, else the
// program's.
qreal ScreenRatio();
// After the main window moved to a screen of another ratio: the pointer image in use, loaded again at that ratio.
void RefreshPointerImage();
