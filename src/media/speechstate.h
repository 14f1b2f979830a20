#pragma once
// The state of the module of speech.h, apart from its procedures.
#include <QString>
#include <QStringList>

#include "platform/checked.h"

// The speech engines by number: what the settings store and the Speech panel lists.
enum SpeechEngineNumber : int { engineNone = 0, engineWinSpeech = 1, engineSapi4 = 2, engineSapi5 = 3 };

// One player's speech settings. Index 0 is the host (and narrator), 1 the opponent; 2 is never used. Values are
// in the units of the engine (see speech.cpp).
struct SpeechSettings {
    Checked<int, 0, 2> Speed, Pitch, Volume;
    Checked<int, 0, 2> SpeedMax, SpeedDefault, SpeedMin;
    Checked<int, 0, 2> VolumeMax, VolumeDefault, VolumeMin;
    Checked<int, 0, 2> PitchMax, PitchDefault, PitchMin;
    Checked<QString, 0, 2> VoiceName;   // as the engine's voice list shows it
    Checked<int, 0, 2> VoiceNumber;     // by engine: 0; the list position from 1; the voice's token position
    int SpeechEngine = 0;               // SpeechEngineNumber; -1 only while read: none chosen yet
    int SpeechModeType = 0;             // 1 terse, 2 standard, negative: the same with speech off; 0 off
    bool operator==(const SpeechSettings&) const = default;
};

struct SpeechState {
    bool SpeechActionActive = false;
    int DialogSpeaker = 0;       // 0 or 100: offset of the confirmation phrase topics
    Checked<QString, 0, 3> DialogButtonCaptions;  // words a listening box accepts
    bool DialogListening = false;
    bool DialogSpeechActive = false;

    // The settings in force (speaking reads them, the Speech panel writes them), the copy Cancel returns to, and
    // the copy in which reading and the defaults assemble new settings.
    SpeechSettings CurrentSpeechSettings;
    SpeechSettings HeldSpeechSettings;
    SpeechSettings WorkingSpeechSettings;
    bool SpeechPanelLoading = false;  // code fills the Speech panel: its handlers do nothing

    // Found once at start-up (CheckEngines): any engine, then each by number. Engine 3 is found without being
    // opened; opening it (some seconds) waits until it speaks or its voices are needed (`ListMS5Voices`), and an
    // engine 3 that then has no voice counts as absent from there on.
    Checked<bool, 0, 3> EnginePresent;
    int BestEngine = 0;
    // The voices of engine 2 (its "modes") and of engine 3, entries 1 to the count.
    int Sapi4VoiceCount = 0;
    Checked<QString, 0, 100> Sapi4VoiceNames;
    Checked<int, 0, 100> Sapi4ModeIndexes;  // zero-based mode of each listed voice
    int SelectedSapi4Mode = 1;              // the mode selected on the engine, from 1
    int SapiVoiceCount = 0;
    bool SapiVoicesListed = false;             // engine 3 opened and its voices listed (at its first need)
    Checked<QString, 0, 100> SapiVoiceNames;   // sorted by name
    Checked<int, 0, 100> SapiTokenPositions;   // zero-based place among the engine's voices
    // Engine 1: open for the game, its handle, its volume read when it was found.
    bool WinSpeechOpen = false;
    int WinSpeechHandle = -1;
    int WinSpeechVolume = 0;

    // The speaking flag of each engine: set when a line starts, cleared at its end (by the engine's end notice;
    // for Speech API 5 by the voices' stream events) and by ShutSpeechUp.
    bool WinSpeechSpeaking = false;
    bool Sapi4Speaking = false;
    bool Sapi5Speaking = false;
    int resets = 0;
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
