#include "game/moves/mouseact.h"

#include "game/moves/moves.h"

// not built yet: the lifted card, its flight and the first-turn exchanges; a release draws the card
void DeckMouseDown(int, int, double, double) {}
void DeckMouseUp(int button, int, double, double) {
    if (button == 1) MouseOnDeck(1, 1, 1);
}
