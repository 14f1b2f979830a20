#include "table/cards/handdisplay.h"

#include "game/cardctrl.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "prefs/prefs.h"
#include "table/cards/carddisp.h"

void SetSlices() {
    // not built yet
}

void SetPlayerStagger(int) {
    // not built yet
}

// not built yet: the split of the hand; the cards move within the row
void ShiftPlayerCards(const int& from, const int& to) {
    if (from < 1 || from > game.PlayerSlots || to == from) return;
    const int target = to < 0 ? game.PlayerSlots : to;
    const int card = game.PlayerHand[from];
    const bool flag = game.PlayerHiliteFlags[from];
    if (from < target) {
        for (int i = from + 1; i <= target; ++i) {
            game.PlayerHand[i - 1] = game.PlayerHand[i];
            game.PlayerHiliteFlags[i - 1] = game.PlayerHiliteFlags[i];
        }
        game.PlayerHand[target] = card;
        game.PlayerHiliteFlags[target] = flag;
    } else {
        for (int i = from - 1; i >= target + 1; --i) {
            game.PlayerHand[i + 1] = game.PlayerHand[i];
            game.PlayerHiliteFlags[i + 1] = game.PlayerHiliteFlags[i];
        }
        game.PlayerHand[target + 1] = card;
        game.PlayerHiliteFlags[target + 1] = flag;
    }
}

// not built yet: the drawing; an unlocked hand is sorted again
void SetPlayerSort() {
    if (prefs.NoSortActive) return;
    SortPlayer(800);
    AdjustPlayerDisplay();
    ShowPlayer(true);
}
