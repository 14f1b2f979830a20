#include "game/moves/mouseact.h"

#include "game/moves/moves.h"
#include "shell/notbuilt.h"
#include "table/cards/carddisp.h"

void MouseOnPlayer(int action, double x, double y) {
    // not built yet: only the popup discard
    NoteNotBuilt(QStringLiteral("MouseOnPlayer (%1, %2, %3)").arg(action).arg(x).arg(y));
    if (action != 3) return;
    moves.SelSlot = carddisp.DragSlot;
    PlayerDiscard();
}

// not built yet: the lifted card, its flight and the first-turn exchanges; a release draws the card
void DeckMouseDown(int, int, double, double) {}
void DeckMouseUp(int button, int, double, double) {
    if (button == 1) MouseOnDeck(1, 1, 1);
}
