#pragma once
// Sound output in place of the platform's wave player and media devices: short PCM WAV effects through Qt
// Multimedia, music files through QMediaPlayer (OGG, MP3, WAV and whatever GStreamer plays) and MIDI files through
// FluidSynth with the General MIDI sound font. Everything reaches the sound server (PulseAudio or PipeWire) that
// libpulse finds, PULSE_SERVER included; without one nothing plays and every call fails quietly.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <vector>

namespace audio {

// The wait of the calls below that wait (an effect loading, a wave played to its end): one event-loop pass that
// sleeps until an event comes or ms pass, false when no event may be dispatched now. The shell's wait helpers
// lend it; until then such a call does not wait.
using EventWait = bool (*)(int ms);
void SetEventWait(EventWait wait);

// True when a sound server answers and has an output (its default sink). Asks at most about one second.
bool OutputPresent();

// ---- effects
// Starts the desktop's alert sound (the sound theme's "bell" event, through libcanberra) without waiting. False
// when no sound server or theme plays it.
bool PlayDesktopBell();
// Starts a WAV file; with wait, returns when it has ended. False when the file is missing, unreadable, not a
// wave file or there is no output. The file is read once and kept while it does not change on disk.
bool PlayWave(const QString& file, bool wait);
// True while an effect started by PlayWave is still sounding.
bool WavePlaying();
// The playing time of a PCM wave file from its chunks; 0 when it is no wave file or its chunks are damaged.
qint64 WaveLengthMs(QIODevice& wave);
qint64 WaveLengthMs(const QString& file);

// ---- music: one piece at a time, positions and lengths in milliseconds
// Opens the file (MIDI by its .mid, .midi or .kar extension, anything else through the media player) and
// answers its length; false when it cannot be opened or its length cannot be known.
bool OpenMusic(const QString& file, int& lengthMs);
// Plays the open piece from a position to a position (the length: to its end).
bool PlayMusic(int fromMs, int toMs);
bool PauseMusicDevice();
bool StopMusicDevice();
// Closes the piece; false when none is open.
bool CloseMusic();
// The play position of the open piece; -1 when none is open.
int MusicPosition();
// True while the open piece is audibly playing (not paused, stopped or ended).
bool MusicSounding();

// ---- MIDI timing (a Standard MIDI File's tempo map), used for the length and positions of MIDI pieces
struct MidiTiming {
    int division = 0;                          // ticks per quarter note
    std::vector<std::pair<long, long>> tempo;  // (tick, microseconds per quarter) in tick order, from tick 0
    long lastTick = 0;                         // the tick of the last event of any track
    double MsAt(long tick) const;
    long TickAt(double ms) const;
    double LengthMs() const { return MsAt(lastTick); }
};
// Reads the tempo map of a Standard MIDI File; false when the data is not a complete, readable MIDI file or it
// uses SMPTE time.
bool ReadMidiTiming(const QByteArray& data, MidiTiming& timing);

}  // namespace audio
