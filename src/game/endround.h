#pragma once
// The end of a round: its score, the Round Score dialog, the rounds table, and the next round or the end of
// the game.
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

void EndRound();
