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
                SetMousePointer(ptBusy);
            } else {
                pointers.PointerBusy = true;
                SetMousePointer(ptNormal);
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
void AfterDragRefresh() {}  // not built yet
