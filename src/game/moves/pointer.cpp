#include "game/moves/pointer.h"

#include "ui/tableinput.h"

// not built yet: the pointer moves with AutoMouse and the busy pointer
void MouseInhibit(bool on) { tableInput.MouseInhibited = on; }
void AutoMouseToDeck() {}
void AutoMouseToDiscard(int) {}
void AutoMouseToPlayer() {}
void AutoMouseToTable() {}
void CheckMousePosition() {}
