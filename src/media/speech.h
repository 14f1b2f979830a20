#pragma once
// Speech output and spoken commands: what the preferences and the message box use of them. Spoken lines are
// recorded so that tests can read them.
#include <QString>
#include <QStringList>

#include "platform/checked.h"

struct SpeechState {
    int SpeechSpeaker = 0;       // speaker of the pending line: 0 the player's side, 1 the opponent
    QString SpeechText;          // the pending spoken line, heard when the next box opens
    bool SpeechActionActive = false;
    QString DialogText;          // a second line spoken by speaker 0 when a box opens
    int DialogSpeaker = 0;       // 0 or 100: offset of the confirmation phrase topics
    Checked<QString, 0, 3> DialogButtonCaptions;  // words a listening box accepts
    bool DialogListening = false;
    bool DialogSpeechActive = false;
    Checked<bool, 0, 3> EnginePresent;  // any engine, the closed library, the two system engines
    QStringList spoken;          // "speaker:text" of each line handed to SpeakOut
    int shutUps = 0;
    int resets = 0;
};
extern SpeechState speech;

void SpeakOut(int speaker, const QString& text);
QString GetRandomText(int topic);
void ShutSpeechUp();
void ResetSpeechActions();

// Reads and writes the speech settings of the player's section.
void ReadSpeechRegistry();
void WriteSpeechRegistry();
// Closes the closed speech library when it is open.
void CheckWSEngineClosed();
// Starts speech recognition in a mode.
void InitListen(int mode);
