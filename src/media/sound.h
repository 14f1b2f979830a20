#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "media/chatlines.h"
#include "media/soundstate.h"

// The speaking flag of an engine (1 WinSpeech, 2 Speech API 4, 3 Speech API 5).
bool& EngineSpeaking(int engine);
// The clock of the quiet wait, in milliseconds; tests put their own in place (nullptr: the monotonic clock).
void SetSoundClock(std::function<qint64()> clock);

// The one entry of every game event's effect: plays the file unless sound is silenced (see the .cpp).
void PlaySoundEffect(const QString& file, bool bell, bool wait);
// Starts the effect for the dispatcher (kind 1).
void PlayEffect(const QString& file);
// The 60-byte silent wave image of the busy probe.
QByteArray PrepareSilence();
// True when no effect of the program is still playing on the wave device.
bool SilenceExists();

// Starts one output: kind 1 a wave file (text = the path), 2 to 4 a line with an engine's voice for the speaker.
void SoundPlay(int kind, int speaker, const QString& text);
// Spins the event loop until the sound or speech in progress has ended, at most 4000 ms.
void WaitForQuiet();

// Speaks a text with a voice (0 host, 1 opponent) through the engine in force, unless speech is silenced.
void SpeakOut(int speaker, const QString& text);
// The engines' entries: each hands the line to SoundPlay with its kind.
void WSSpeak(int speaker, const QString& text);
void MS4Speak(int speaker, const QString& text);
void MS5Speak(int speaker, const QString& text);
