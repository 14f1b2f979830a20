#pragma once
#include <QString>
#include <QStringList>
// Sound effects and speech output: what the shell uses of them.

struct SoundState {
    bool WavePresent = false;  // a sound output exists; set by GetSysDetails
    int SpeechMode = 0;        // 0 while speech output is off
    int CurrentSoundKind = 0;  // 0 nothing playing
    int bellsRung = 0;         // how often the bell sounded
    // The pending spoken line and its voice (0 the host, 1 the opponent), spoken by the next box or SpeakOut.
    QString SpeechText;
    int SpeechSpeaker = 0;
    QString DialogText;      // spoken by the next box after SpeechText, with the host voice
    QString ChatPointsText;  // inserted into a phrase that names points
    QStringList spoken;      // "speaker:text" of each line SpeakOut was given to speak (until speech is built)
    QString ChatInsert;      // inserted into the next phrase (a game or round number)
    int EmphasisKind = 1;    // emphasis markup of the engine: 1 none, 2 backslash tags, 3 XML tags
};
extern SoundState sound;

// Spins the event loop until the sound or speech in progress has ended, at most 4000 ms.
void WaitForQuiet();

// Speaks a text with a voice (0 host, 1 opponent).
void SpeakOut(int speaker, const QString& text);
// One wording of a spoken phrase of the topic.
QString GetRandomText(int topic);
// Plays one effect file.
void PlaySoundEffect(const QString& file, bool option1, bool option2);
