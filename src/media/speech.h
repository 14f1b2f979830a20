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

void ShutSpeechUp();
void ResetSpeechActions();

// Reads and writes the speech settings of the player's section.
void ReadSpeechRegistry();
void WriteSpeechRegistry();
// Closes the closed speech library when it is open.
void CheckWSEngineClosed();
// Starts speech recognition in a mode.
void InitListen(int mode);
