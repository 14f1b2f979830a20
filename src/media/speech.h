#pragma once
// Speech output and spoken commands: what the preferences and the message box use of them (the pending
// spoken line and SpeakOut are in media/sound.h).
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
    bool Sapi5Speaking = false;  // a voice is speaking (set by the voices' stream events)
    int shutUps = 0;
    int resets = 0;
};
extern SpeechState speech;

// The words heard of a spoken command, shown in the status bar's message field.
struct HeardWordsState {
    int HeardState = 0;   // 0 none, 1 words being collected, 2 accepted, 3 a word was rejected
    QString HeardText;
    double HeardTimer = 0;  // width in pixels of the words accepted before the rejected one
};
extern HeardWordsState heard;

void ShutSpeechUp();
void ResetSpeechActions();

// Reads and writes the speech settings of the player's section.
void ReadSpeechRegistry();
void WriteSpeechRegistry();
// Closes the closed speech library when it is open.
void CheckWSEngineClosed();
// Starts speech recognition in a mode.
void InitListen(int mode);
