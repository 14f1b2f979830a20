#pragma once
// The state of the module of endround.h, apart from its procedures.
#include <QString>

struct EndRoundState {
    int LastRoundWinner = 0;
    int LastGameWinner = 0;
    int PlayerGamesWon = 0;
    int OppGamesWon = 0;
    bool GameOverPrompt = false;
    bool TerminateOffered = false;
    bool ReplayRequested = false;
    bool UndoRequested = false;
    bool OnlineRoundEnded = false;
};
extern EndRoundState endround;
