#pragma once
// The state of the spoken-command interpreter of speechrec.h.
#include <QString>

#include <array>

// One command built from the heard words: its verb, rank and suit words.
struct SpeechCommand {
    QString VerbWord;
    QString RankWord;
    QString SuitWord;  // a suit or "Stock"
    int VerbType = 0;  // 1 play verb, 4 "Done", 100 game command; 0 none
};

struct SpeechRecState {
    // The phrase: entries 1 to SpokenWordCount (entry 0 holds nothing).
    std::array<QString, 51> SpokenWords{};
    std::array<int, 51> SpokenWordTypes{};
    int SpokenWordCount = 0;
    int ShownWordCount = 0;   // SpokenWordCount, or one less after the last word was shown as rejected
    int PhraseState = 3;      // 1 complete, 2 executable but more may follow, 3 not executable
    int PrevPhraseState = 3;  // before the latest word; put back when it is rejected
    QString RecognisedText;   // the word just heard
    QString RecognisedPhraseText;  // the whole phrase it was heard in
    // The commands of the phrase: entries 1 to SpeechCommandCount; entry 0 is the blank one.
    std::array<SpeechCommand, 51> SpeechCommands{};
    int SpeechCommandCount = 0;
    // The simulated-action and dialog-answer flags are the speech module's (speech.SpeechActionActive, ...).
};
extern SpeechRecState speechRec;
