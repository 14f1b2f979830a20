#pragma once
// Spoken commands: the recogniser's words gathered into a phrase for the table ("Take 7 Hearts", "Meld 7 8 9
// Hearts", "Hint"), checked against the round after every word, shown on the status bar, and carried out once
// confirmed with "OK".
#include <QString>

#include <functional>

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

// What the interpreter reaches above media: the window carries out a confirmed phrase (ui/speechaction), and the
// Round Score dialog, while it is open, presses its buttons (0 OK, 1 Replay, 2 Undo) for a spoken answer.
struct SpeechRecHooks {
    std::function<bool()> executeSpeechAction;
    std::function<void(int button)> pressRoundScoreButton;
};
extern SpeechRecHooks speechRecHooks;

// Handles speechRec.RecognisedText in the main game.
void ProcessWord();
// Hands a heard word (with the whole phrase it was heard in; the word itself when empty) to the interpreter or,
// while a dialog listens, to the dialog's answers, as the recognition triggers do, then confirms automatically
// when the confirmation that applies is off.
void HearWord(const QString& word, const QString& phrase = QString());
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

// ---- Spoken answers to the listening dialog (the message box or the Round Score dialog)
// Handles speechRec.RecognisedText and RecognisedPhraseText as an answer to the dialog.
void ProcessDialog();
// The first button (0 to 3) whose answering word is the word; -1 none.
int IsDialogButton(const QString& word);
// The buttons that can be answered (0 to 4).
int CountDialogButtons();
