#pragma once
// Spoken commands: the recogniser's words gathered into a phrase for the table ("Take 7 Hearts", "Meld 7 8 9
// Hearts", "Hint"), checked against the round after every word, shown on the status bar, and carried out once
// confirmed with "OK".
#include <QString>

#include "media/speechrecstate.h"

// Word types.
enum SpokenWordType : int {
    swUnknown = 0,
    swVerb = 1,
    swRank = 2,
    swSuit = 3,
    swDone = 4,
    swGame = 100,
    swJunk = 900,
    swOK = 999,
    swNo = -1,
    swForget = -999,
};

// Handles speechRec.RecognisedText in the main game.
void ProcessWord();
// Hands a heard word to the interpreter as the recognition event does, then confirms automatically when the
// confirmation that applies is off.
void HearWord(const QString& word);
int WhatTypeIsIt(const QString& word);
bool IsExpected(int type);
bool ValidSoFar();
bool CardExistOK();
void ConstructCommands();
int ConvertSpokenCard(const QString& rank, const QString& suit);
int WhatSuitSpoken(const QString& word);
int WhatRankSpoken(const QString& word);
// 1 phrase in progress, 2 being executed, 3 last word rejected.
void ShowSoFar(int mode);
void SayAgain();
// Carries out a confirmed phrase; false when it was refused.
bool ExecuteSpeechAction();
