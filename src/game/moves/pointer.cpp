#include "game/moves/pointer.h"

#include "game/ai/autoplay.h"
#include "platform/errors.h"
#include "shell/pointers.h"

// Only the pointer's shape: the callers set and clear MouseInhibited themselves.
void MouseInhibit(bool on) {
    Guard(
        "Mouseact:MouseInhibit",
        [&] {
            if (autoPlay.AutoPlayActive) return;
            if (on) {
                SetMousePointer(97);
            } else {
                pointers.PointerBusy = true;
                SetMousePointer(96);
                pointers.PointerBusy = false;
            }
        },
        on);
}

// not built yet: the pointer moves with AutoMouse
void AutoMouseToDeck() {}
void AutoMouseToDiscard(int) {}
void AutoMouseToPlayer() {}
void AutoMouseToTable() {}
void AutoMouseToStart() {}  // not built yet
void CheckMousePosition() {}
