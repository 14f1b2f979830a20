#pragma once
// Speech output and spoken commands: what the preferences and the message box use of them (the pending
// spoken line and SpeakOut are in media/sound.h).
#include <QString>
#include <QStringList>

#include "media/speechstate.h"
#include "platform/checked.h"

// Stops the current speech when "Stop when interrupted" is on.
void ShutSpeechUp();
void ResetSpeechActions();

// Reads and writes the speech settings of the player's section.
void ReadSpeechRegistry();
void WriteSpeechRegistry();
// Closes the closed speech library when it is open.
void CheckWSEngineClosed();
// Opens WinSpeech when it is closed.
void CheckWSEngineOpen();
// True while the Speech API 4 voice is speaking.
bool IsMS4Speaking();
// Starts a line with an engine (1 WinSpeech, 2 Speech API 4, 3 Speech API 5) and the speaker's voice; false when
// the engine cannot speak it. Stop ends the engine's line in progress.
bool EngineSpeak(int engine, int speaker, const QString& text);
void EngineStop(int engine);
// Starts speech recognition in a mode.
void InitListen(int mode);
