#pragma once
// The state of the module of onlinegame.h, apart from its procedures.

struct OnlineGameState {
    bool ParkedStartArmed = false;  // the offline table waited at the Start button when it was parked
    bool ParkedRoundIdle = false;   // RoundIdle when it was parked
    bool ParkedGame = false;        // an offline game is parked now
    // What the player's own scoreboard file held of the parked board, so that a save after the session still
    // knows which games and rounds it lacks.
    int ParkedGamesRead = 0;
    int ParkedRoundsRead = 0;
    bool ParkedRedealUnsaved = false;
};
extern OnlineGameState onlineGame;
