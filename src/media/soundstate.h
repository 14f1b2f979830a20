#pragma once
// The state of the module of sound.h, apart from its procedures.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Sound effects and the one dispatcher of everything audible: wave effects and spoken lines go out one at a
// time, each waiting (at most 4 s) for the one before.

// What plays (CurrentSoundKind) and the kinds SoundPlay starts.
enum SoundKind : int { kindNothing = 0, kindWave = 1, kindWinSpeech = 2, kindSapi4 = 3, kindSapi5 = 4 };

struct SoundState {
    bool WavePresent = false;  // a sound output exists; set by GetSysDetails
    int CurrentSoundKind = 0;  // SoundKind of the output started last; 0 nothing playing
    int bellsRung = 0;         // how often the bell sounded
    // The pending spoken line and its voice (0 the host, 1 the opponent), spoken by the next box or SpeakOut.
    QString SpeechText;
    int SpeechSpeaker = 0;
    QString DialogText;      // spoken by the next box after SpeechText, with the host voice
    QString ChatPointsText;  // inserted into a phrase that names points
    QStringList spoken;      // "speaker:text" of each line SpeakOut handed to an engine
    QString ChatInsert;      // inserted into the next phrase (a game or round number)

    // The request in progress (PlaySoundEffect keeps them for PlayEffect).
    bool EffectBell = false;
    bool EffectWait = false;
    // Switched off with the toolbar's Sound and Speech buttons.
    bool EffectsToggledOff = false;
    bool SpeechToggledOff = false;
    // True while card sounds are suppressed during a drag over the melds: SoundPlay does not wait for quiet.
    bool SoundSuppressed = false;
    // The busy probe: its image and state (0 not built, 1 built, 2 the probe failed and is not used again).
    QByteArray SilentWave;
    int SilentWaveState = 0;
    int effectsStarted = 0;  // effects handed to the wave player
};
extern SoundState sound;
