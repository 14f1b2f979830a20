#pragma once
// The refusals of the player's moves: a numbered message in the status bar, remembered for tests.
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "shell/message.h"

// Shows a numbered refusal (0 clears the one shown) and remembers it.
inline void Refuse(int number) {
    ErrorMessage(number);
    if (number != 0) moves.LastRefusal = number;
}

// The pointer record of the table's requests.
inline void RecordPointer(int button, int x, int y) {
    moves.PointerX = x;
    moves.PointerY = y;
    moves.PointerButton = button;
}

// A take is refused unless the player has yet to take a card: a second take, the opponent's turn, a finished
// round.
inline bool TakeRefused() {
    if (game.PlayStatus == psHoldsExtra) {
        Refuse(2);
        return true;
    }
    if (game.PlayStatus != psMustTake) {
        Refuse(1);
        return true;
    }
    return false;
}
