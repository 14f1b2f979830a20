#pragma once
// What the player's moves use of the rest of the program.
#include <QString>

#include "game/ai/autoplay.h"
#include "game/ai/narration.h"
#include "game/ai/playerside.h"
#include "game/ai/oppnent.h"
#include "game/cardctrl.h"
#include "game/endround.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "game/moves/pointer.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoring.h"
#include "game/undo.h"
#include "media/sound.h"
#include "online/link.h"
#include "platform/errors.h"
#include "prefs/prefs.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "table/cards/carddisp.h"
#include "table/images/animation.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/tableinput.h"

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
    if (game.PlayStatus == 3) {
        Refuse(2);
        return true;
    }
    if (game.PlayStatus != 2) {
        Refuse(1);
        return true;
    }
    return false;
}

// After the knock: the opponent lays its cards off onto the knocker's melds.
void OpponentLayoffSequence();

// Some meld on the table holds fewer than three cards (not only the last one: three selected cards may start a
// new meld beside an unfinished one).
bool ShortMeldOnTable();
