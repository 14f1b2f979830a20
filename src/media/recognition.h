#pragma once
// The recognition context of the hidden resources form: the recogniser listening with the command grammar (the
// shipped "tavlgram.xml" or the player's own copy), each recognised utterance handed on, through a 1 ms one-shot
// trigger, to the spoken commands or to the listening dialog's answers; and the personal grammar and training
// files the Microphone panel's buttons make, edit and reset.
#include <QString>

#include <functional>

#include "media/recognitionstate.h"

namespace asr {
class Recogniser;
}

// What recognition reaches above media: the window shows the training item while recognition listens.
struct RecognitionHooks {
    std::function<void(bool shown)> trainingItems;
};
extern RecognitionHooks recognitionHooks;

// InitListen (declared in media/speech.h): 1 tests whether recognition is available here and then starts it when
// the preferences want it; 2 starts it when it is available and wanted.
// Starts recognition as InitListen does, the recogniser fed by the caller (RecoContext()->Feed) instead of the
// sound input: the benchmark's way in. False when it cannot be set up.
bool StartRecognitionFed();
// Releases the recogniser when it is set up.
void ResetSpeechRec();
// The recogniser's event: what it heard in one utterance (its words separated by blanks).
void RecoContext_Recognition(const QString& hypothesis);
// The triggers' bodies: the stored words to the spoken commands, or to the listening dialog.
void MainListenTrigger_Timer();
void DialogListenTrigger_Timer();
// The recogniser in use; null when recognition is not set up.
asr::Recogniser* RecoContext();

// True when a recogniser is installed (its model and dictionary) and there is a sound input to hear.
bool CheckSRInstalled();
// The start-up test: speech.SpeechRecReady tells whether a recogniser, a sound input and the shipped grammar are
// there (the recogniser itself is loaded only when recognition starts). The player's preferences are untouched.
void CheckSpeechRec();

// The grammar and training files: the shipped ones in the program folder, the player's own in the documents
// folder ("" when the player's name is not a valid one).
QString ShippedGrammarFile();
QString PersonalGrammarFile();
QString ShippedTrainingFile();
QString PersonalTrainingFile();
// The training text of a training file: its lines joined, an empty line a line break.
QString TrainingText(const QString& file);
// Whether the recogniser can be trained to the player's voice: this one cannot, so the Admin menu shows no
// training item.
bool SpeechTrainingAvailable();
// The recogniser's own training: this one has none, and says so.
void SAPI5Train();
// Makes the player's own file from the shipped one when it is missing, then opens it in the editor ($VISUAL,
// $EDITOR, else the desktop's program for it), started with the file as its one argument.
void SpeechGramEdit();
void SpeechTrainEdit();
// Asks, then deletes the player's own file.
void SpeechGramReset();
void SpeechTrainReset();
