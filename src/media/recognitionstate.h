#pragma once
// The state of the module of recognition.h, apart from its procedures.
#include <QList>
#include <QString>
#include <QStringList>

#include "media/speechgrammar.h"

struct RecognitionState {
    bool SpeechRecInit = false;      // the recogniser is set up and listening
    QList<GrammarPhrase> Phrases;    // the grammar in force
    // The last utterance heard, waiting for its trigger: its command words and its text. One slot: an utterance
    // heard before the trigger has run takes the place of the one before.
    QStringList HeardWords;
    QString HeardPhrase;
};
extern RecognitionState recognition;
