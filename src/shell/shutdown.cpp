#include "shell/shutdown.h"

#include "game/endround.h"
#include "game/gamestate.h"
#include "online/link.h"
#include "shell/entry.h"
#include "shell/pointers.h"

void EndProgram() {
    // not built yet: only the flags and the single-instance lock
    shell.EndingProgram = true;
    StopMouseTimer();
    CloseMutex();
    shell.ProgramEnded = true;
}

void Form_QueryUnload(bool& cancel, int reason) {
    if (endround.GameOverPrompt || shell.EndingProgram) {
        cancel = true;
        return;
    }
    // The opponent's turn offline runs inside this event loop: the user's close waits for it, silently.
    if (game.PlayStatus == psOpponentsTurn && (reason == 0 || reason == 1) && !onlineLink.OnlineGame) {
        cancel = true;
        return;
    }
    // not built yet: sleep instead of closing, the saving questions and the farewell
    EndProgram();
}
