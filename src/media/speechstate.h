#pragma once
// The state of the module of speech.h, apart from its procedures.
#include <QString>
#include <QStringList>

#include "platform/checked.h"

struct SpeechState {
    bool SpeechActionActive = false;
    int DialogSpeaker = 0;       // 0 or 100: offset of the confirmation phrase topics
    Checked<QString, 0, 3> DialogButtonCaptions;  // words a listening box accepts
    bool DialogListening = false;
    bool DialogSpeechActive = false;
    Checked<bool, 0, 3> EnginePresent;  // any engine, the closed library, the two system engines
    // The speaking flag of each engine: set when a line starts, cleared at its end (for Speech API 5 by the
    // voices' stream events) and by ShutSpeechUp.
    bool WinSpeechSpeaking = false;
    bool Sapi4Speaking = false;
    bool Sapi5Speaking = false;
    int resets = 0;
    bool WinSpeechOpen = false;
    bool SpeechRecReady = false;  // speech recognition is set up and listening
    bool MicMuted = false;        // the toolbar's Microphone button: recognised words are ignored
};
extern SpeechState speech;

// The words heard of a spoken command, shown in the status bar's message field.
struct HeardWordsState {
    int HeardState = 0;   // 0 none, 1 words being collected, 2 accepted, 3 a word was rejected
    QString HeardText;
    double HeardTimer = 0;  // width in pixels of the words accepted before the rejected one
};
extern HeardWordsState heard;
