#pragma once
// The speech engines and the speech settings (the dispatcher and SpeakOut are in media/sound.h, the wordings in
// media/chatlines.h, the Speech panel in media/speechpanel.h).
//
// Engines by number, each on a real engine of this system: 1 espeak-ng and 2 flite (their libraries), 3
// speech-dispatcher (through Qt TextToSpeech). An engine that cannot be opened here counts as not installed.
#include <QString>
#include <QStringList>

#include <functional>

#include "media/soundstate.h"
#include "media/speechstate.h"
#include "platform/checked.h"

class SpeechVoice;

// The settings in force: the mode (above 0 speech is on) and the engine, whose markup the spoken texts carry.
inline int SpeechMode() { return speech.CurrentSpeechSettings.SpeechModeType; }
inline int EmphasisKind() { return speech.CurrentSpeechSettings.SpeechEngine; }
// True when the game's lines are spoken: speech on, its engine here and the toolbar's Speech button not off. The
// bell stands in for a spoken refusal whenever this is false.
inline bool SpeechIsOn() {
    const int engine = EmphasisKind();
    return SpeechMode() >= 1 && engine >= 1 && engine <= 3 && speech.EnginePresent[engine] && !sound.SpeechToggledOff;
}

// Stops the current speech when "Stop when interrupted" is on.
void ShutSpeechUp();
void ResetSpeechActions();

// ---- engines (found once at start-up)
void CheckEngines();
bool CheckWSInstalled();
bool CheckMS4Installed();
// Whether engine 3 can be had, found without opening it (its voices are not listed yet).
bool CheckMS5Installed();
// Opens engine 3 and lists its voices, once: when it first speaks, and where its voices are needed (its default
// voices, the Speech panel). The settings copies on engine 3 then get their voices' places by name, or the
// defaults. False, and engine 3 absent from then on (the settings in force move to the best engine left), when
// it cannot be opened or has no voice.
bool ListMS5Voices();
// Opens engine 1 for the game when it is closed; closes it (after the speech in progress) when it is open.
void CheckWSEngineOpen();
void CheckWSEngineClosed();
// Applies the engine chosen in the Speech panel's engine list.
void ChangeSpeechEngine();
// True while engine 2 is speaking.
bool IsMS4Speaking();
// Engine 2's audio events: its speaking flag on and off.
void TTS4_AudioStart(int hi, int lo);
void TTS4_AudioStop(int hi, int lo);
// The voices of engine 3 (0 the host, 1 the opponent), made by its probe; null before. Their stream events set
// and clear its speaking flag: through the main window when it has taken them, else here.
SpeechVoice* Sapi5Voice(int speaker);
// The main window's hand for the voices of engine 3 (empty: the speech module handles their events itself).
void SetVoiceTaker(std::function<void(SpeechVoice*, SpeechVoice*)> taker);

// Starts a line with an engine (1, 2 or 3) and the speaker's voice (0 or 1; any other speaker is refused), with
// the speaker's speed, pitch and volume of the settings in force; false when it cannot be spoken. The text
// carries the markup of that engine; EngineStop ends the engine's line in progress.
bool EngineSpeak(int engine, int speaker, const QString& text);
void EngineStop(int engine);
// What the engine is given for a line: the engine's speak text of the line (with its speed, pitch and volume
// tags) and, read back from that text, the plain words, rate, pitch and volume the engine speaks.
QString EngineText(int engine, int speaker, const QString& line);
// Text from outside (a name, a chat line, a typed test line) made safe to put into a line for the engine in force
// or a given one: it can carry no markup of that engine.
QString SpeechEscape(const QString& text);
QString SpeechEscapeFor(int engine, const QString& text);

// ---- settings
void ReadSpeechRegistry();
void WriteSpeechRegistry();
void HoldSpeechData();
void RecoverSpeechConfig();
void SetSpchNameDefaults();
void SetSpchPSVDefaults();
void SetWSDefNames();
void SetMS4DefNames();
void SetMS5DefNames();
void SetWSDefPSV(int n);
void SetMS4DefPSV(int n);
void SetMS5DefPSV(int n);
void ResetPSV(int n);

// Starts speech recognition in a mode.
void InitListen(int mode);
