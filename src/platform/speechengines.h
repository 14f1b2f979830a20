#pragma once
// The speech engines of this system in place of the platform's three: 1 espeak-ng and 2 flite through their
// libraries, 3 speech-dispatcher through Qt TextToSpeech's plugin. Each speaks plain text with one of its own
// voices at a rate, pitch and volume, one line at a time, into the sound server libpulse finds. An engine whose
// library data, plugin or service is missing cannot be opened and counts as absent.
#include <QString>
#include <QStringList>

#include <functional>

namespace tts {

inline constexpr int kEspeak = 1;
inline constexpr int kFlite = 2;
inline constexpr int kSpeechd = 3;

// Whether the engine can be had, without opening it: for speech-dispatcher, Qt's plugin is there and the service
// answers with at least one voice module (started when it is not running), in well under a second; the others
// are opened (they open at once).
bool Available(int engine);
// Opens the engine when it is not open (a few seconds for speech-dispatcher, which lists every voice); false when
// it cannot be had. Close ends it; a later Open starts it afresh (a changed environment is seen then).
bool Open(int engine);
void Close(int engine);
bool IsOpen(int engine);

// The engine's own voices, in the engine's order (espeak-ng: its one English voice; flite: its five).
QStringList Voices(int engine);

struct Line {
    int voice = 0;        // position in Voices
    double rate = 0;      // -1 slowest .. 0 normal .. 1 fastest
    double pitch = 0;     // -1 lowest .. 1 highest
    double volume = 1;    // 0 silent .. 1 full
    QString text;         // spoken as it stands: no markup is read in it
};
// Starts a line for a channel (0 or 1) after ending the engine's line in progress; false when the engine is not
// open or refuses it.
bool Speak(int engine, int channel, const Line& line);
// Ends the line in progress at once.
void Stop(int engine);
// True from Speak until the line has been heard to its end or stopped.
bool Speaking(int engine);

// Called on the thread of the application's event loop when a line starts to sound (started) and when it has
// ended or was stopped, with the engine and the channel of the line.
using Notice = std::function<void(int engine, int channel, bool started)>;
void SetNotice(Notice notice);

}  // namespace tts
