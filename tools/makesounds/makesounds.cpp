// Makes the game's sound effects (16-bit PCM mono WAV, 22050 Hz) and its background music (Standard MIDI Files).
// Usage: makesounds ASSETS_DIR   (writes ASSETS_DIR/Sounds/*.wav and ASSETS_DIR/Music/*.mid)
// Everything is synthesised here from sines, noise and envelopes; the music is composed by seeded rules, so
// every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {
// Turns seconds into sample counts throughout the effects and is also written to the WAV header.
// The two must agree, or the sounds play at the wrong pitch and speed.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A small generator of our own, so the output is the same everywhere.
struct Lcg {
    uint64_t state;
    // The seed is passed through one generator step, so that small seeds such as 11 and 23 start
    // from widely separated states.
    explicit Lcg(uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    double Next() {  // 0 <= r < 1
        // Unsigned 64-bit overflow wraps by definition, which is the modulus of this generator.
        // The top 53 bits are kept because a double holds exactly that many, so the quotient stays
        // below 1.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(1ULL << 53);
    }
    double Noise() { return Next() * 2.0 - 1.0; }
    // Gives 0 to n - 1 for a positive n. The min catches a product that rounds up to n itself.
    int Pick(int n) { return std::min(n - 1, int(Next() * n)); }
};

// ---------------------------------------------------------------- effects

using Signal = std::vector<double>;

Signal Silence(double seconds) { return Signal(size_t(std::lround(seconds * kRate)), 0.0); }

// Adds one signal onto another from the given second, lengthening the target when the added part
// runs past its end. The starting length of an effect is therefore a minimum. Sums may go beyond
// 1.0 here, since Normalise scales the result later. The time must not be negative, as it becomes
// an unsigned index.
void Mix(Signal& into, const Signal& add, double at, double gain = 1.0) {
    const size_t start = size_t(std::lround(at * kRate));
    if (into.size() < start + add.size()) into.resize(start + add.size(), 0.0);
    for (size_t i = 0; i < add.size(); ++i) into[start + i] += add[i] * gain;
}

// Equal temperament from key 69 at 440 Hz: twelve keys up doubles the frequency, so key 81 gives
// 880 Hz.
double Freq(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// A struck bell or chime: partials with their own decays and a soft attack.
Signal Bell(int note, double seconds, double decay, double brightness = 0.5) {
    Signal s = Silence(seconds);
    const double f = Freq(note);
    // Each row is a frequency ratio, a strength and a decay factor. Higher partials start weaker
    // and die sooner, and the 4.2 ratio is off the harmonic series, which gives the metallic edge.
    const double partials[][3] = {{1.0, 1.0, 1.0}, {2.0, 0.5, 1.6}, {3.0, 0.25, 2.3}, {4.2, 0.12, 3.0}};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0.0;
        for (const auto& p : partials) {
            // Brightness scales the partials above the fundamental. At the default 0.5 the factor
            // is 1, so the strengths in the table apply as written.
            const double amp = p[0] == 1.0 ? p[1] : p[1] * brightness * 2.0;
            v += amp * std::exp(-t * decay * p[2]) * std::sin(2 * kPi * f * p[0] * t);
        }
        s[i] = v * attack;
    }
    return s;
}

// A brass-like tone: a few harmonics whose upper ones swell with the attack, an optional glide.
Signal Horn(int note, double seconds, double glideSemitones = 0.0) {
    Signal s = Silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // The glide grows evenly in semitones over the whole tone. With -1.0 the pitch is half a
        // semitone down at the middle and a full one at the end.
        const double f = Freq(note) * std::pow(2.0, glideSemitones * (t / seconds) / 12.0);
        // The phase is summed sample by sample because the frequency changes. Computing sin(2 * pi
        // * f * t) from the current f would bend the pitch by more than the glide asks for.
        phase += 2 * kPi * f / kRate;
        // A rise of 30 ms and a fall over the last 120 ms, so that the tone neither starts nor
        // stops with a click.
        const double env = std::min(1.0, t / 0.03) * std::min(1.0, (seconds - t) / 0.12);
        const double bright = 0.3 + 0.5 * std::min(1.0, t / 0.08);
        double v = 0.0;
        // Harmonic h has the weight bright^(h-1) / h. The third goes from 0.09 / 3 = 0.03 at the
        // onset to 0.64 / 3 = 0.21 once bright has reached 0.8, while the first stays at 1.
        for (int h = 1; h <= 6; ++h) v += std::pow(bright, h - 1) / h * std::sin(h * phase);
        s[i] = v * env * (1.0 + 0.04 * std::sin(2 * kPi * 5.0 * t));
    }
    return s;
}

// A burst of noise, smoothed by a one-pole low-pass, with a fast decay: the snap of a card.
Signal Snap(Lcg& rng, double seconds, double decay, double smooth) {
    Signal s = Silence(seconds);
    double low = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // Moves a fraction of the way to each new noise value. A smooth near 1 keeps the hiss, as
        // in the card's 0.55, and a small one such as 0.08 leaves a dull rush.
        low += (rng.Noise() - low) * smooth;
        s[i] = low * std::exp(-t * decay) * std::min(1.0, t / 0.001);
    }
    return s;
}

// A sine thump with falling pitch: the body of a knock or of a card landing.
Signal Thump(double f0, double f1, double seconds, double decay) {
    Signal s = Silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        // The pitch starts at f0 and closes in on f1. After 0.1 s only about 5% of the distance is
        // left (e^-3). The phase is accumulated to keep the wave continuous while the pitch falls.
        phase += 2 * kPi * (f1 + (f0 - f1) * std::exp(-t * 30.0)) / kRate;
        s[i] = std::sin(phase) * std::exp(-t * decay) * std::min(1.0, t / 0.0015);
    }
    return s;
}

// The snap comes first and the thump 4 ms later, heard as one sound. Draws from the shared
// generator, so successive calls give different noise.
Signal Card(Lcg& rng) {
    Signal s = Silence(0.14);
    Mix(s, Snap(rng, 0.06, 90.0, 0.55), 0.0, 0.9);
    Mix(s, Thump(260.0, 140.0, 0.12, 45.0), 0.004, 0.6);
    return s;
}

Signal Shuffle(Lcg& rng) {
    // A riffle: flicks that come closer together, then the bridge as the halves fall into one.
    Signal s = Silence(1.0);
    double t = 0.02;
    while (t < 0.78) {
        // The gap shrinks from about 28 ms at the start to about 10 ms at the end, give or take 4
        // ms. It stays above zero, which the loop needs in order to finish.
        const double gap = 0.028 - 0.018 * (t / 0.78) + 0.004 * rng.Noise();
        Mix(s, Snap(rng, 0.025, 160.0 + 60.0 * rng.Next(), 0.35 + 0.2 * rng.Next()), t, 0.35 + 0.2 * rng.Next());
        t += gap;
    }
    Mix(s, Snap(rng, 0.16, 22.0, 0.08), 0.80, 0.7);
    Mix(s, Thump(180.0, 110.0, 0.15, 30.0), 0.81, 0.35);
    return s;
}

Signal Knock(Lcg& rng) {
    Signal s = Silence(0.5);
    // Two raps 0.2 s apart, each made of a low body, a short higher knock and a touch of noise.
    for (double at : {0.0, 0.2}) {
        Mix(s, Thump(420.0, 190.0, 0.2, 26.0), at, 0.8);
        Mix(s, Thump(900.0, 610.0, 0.08, 60.0), at, 0.25);
        Mix(s, Snap(rng, 0.03, 120.0, 0.4), at, 0.3);
    }
    return s;
}

Signal Arpeggio(const std::vector<int>& notes, double step, double ring, double decay, double total) {
    Signal s = Silence(total);
    for (size_t i = 0; i < notes.size(); ++i) Mix(s, Bell(notes[i], ring, decay), step * double(i), 0.45);
    return s;
}

Signal GameWon() {
    Signal s = Silence(1.8);
    const int melody[] = {67, 72, 76, 79};
    // The three short notes last 0.16 s but start 0.15 s apart, so they overlap slightly and sound
    // joined. The fourth starts at 0.45 s, where the chord and the bell below come in with it.
    for (int i = 0; i < 4; ++i) Mix(s, Horn(melody[i], i == 3 ? 1.0 : 0.16), 0.15 * i, 0.4);
    for (int n : {60, 64, 67}) Mix(s, Horn(n, 1.0), 0.45, 0.2);
    Mix(s, Bell(84, 1.2, 3.0), 0.45, 0.2);
    return s;
}

Signal GameLost() {
    // A sad descending trombone: three steps down and a long sagging note.
    Signal s = Silence(1.8);
    const int notes[] = {58, 57, 56};
    // Plays keys 46, 45 and 44 with a gap of 10 ms between them. The long note on 43 then
    // continues the descent and glides down one more semitone.
    for (int i = 0; i < 3; ++i) Mix(s, Horn(notes[i] - 12, 0.32), 0.33 * i, 0.5);
    Mix(s, Horn(43, 0.8, -1.0), 1.0, 0.5);
    return s;
}

// Scales the signal so that its highest peak is at the given level (0.891 is -1 dBFS), and fades the last 10 ms.
void Normalise(Signal& s, double peak) {
    double top = 0.0;
    for (double v : s) top = std::max(top, std::fabs(v));
    // A silent or empty signal is left alone, since scaling it would divide by zero.
    if (top <= 0.0) return;
    for (double& v : s) v *= peak / top;
    const size_t fade = std::min(s.size(), size_t(kRate / 100));
    // Counts backwards from the end, so the last sample is multiplied by 0 and the cut is not
    // heard as a click. At 22050 Hz the fade covers 220 samples, or the whole signal if it is
    // shorter.
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= double(i) / double(fade);
}

// Low byte first, as WAV files require whatever the byte order of the machine. The MIDI writer
// needs the opposite order and uses PutBE.
void Put16(std::string& out, uint32_t v) { out += char(v & 0xff); out += char((v >> 8) & 0xff); }
void Put32(std::string& out, uint32_t v) { Put16(out, v & 0xffff); Put16(out, v >> 16); }

bool WriteWav(const std::filesystem::path& path, const Signal& s) {
    std::string out = "RIFF";
    const uint32_t dataBytes = uint32_t(s.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data heading make 36, and the samples are added. Two bytes per sample keep the data
    // length even, so no padding byte is needed.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    // Bytes per second, then the bytes of one sample frame and the bits per sample. All three
    // follow from 16-bit mono and have to change together.
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (double v : s) {
        // Clamping comes before the conversion, because a value outside -1 to 1 would not fit 16
        // bits and would wrap into a loud crack.
        const long sample = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        Put16(out, uint32_t(uint16_t(int16_t(sample))));
    }
    std::ofstream f(path, std::ios::binary);
    f.write(out.data(), std::streamsize(out.size()));
    return bool(f);
}

// ---------------------------------------------------------------- music

struct Note {
    // Counted in ticks from the start of the song, except in Melody's stored phrase, where it
    // counts from the start of the bar.
    uint32_t tick;
    uint32_t length;
    int channel;
    int key;
    int velocity;
};

// Collects a whole piece before it is written. The part functions append notes in any order of
// time, and WriteMidi sorts them. The name also becomes the file name.
struct Song {
    std::string name;
    int tempo;  // beats per minute
    int beatsPerBar;
    std::vector<std::pair<int, int>> programs;  // channel, General MIDI program
    std::vector<Note> notes;
};

// Divides evenly by 2 and 3, so the half beats (240) and the swung strokes (320) fall on whole
// ticks.
constexpr uint32_t kDivision = 480;  // ticks per quarter note

// Writes a MIDI variable-length number: groups of 7 bits, the highest first, with the top bit set
// on every byte but the last. The groups come out lowest first, so they are collected and then
// reversed. 480 becomes 0x83 0x60. Five bytes are enough for 32 bits.
void PutVar(std::string& out, uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = char(v & 0x7f);
    while (v >>= 7) bytes[n++] = char((v & 0x7f) | 0x80);
    while (n) out += bytes[--n];
}

void PutBE(std::string& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xff);
}

// Turns the notes into separate on and off events, sorts them by time and writes them with the
// time since the previous event, which is how a MIDI track stores them.
bool WriteMidi(const std::filesystem::path& path, const Song& song) {
    struct Event {
        uint32_t tick;
        // At one tick the tempo and metre come first (0), then programs and volumes (1), note-offs
        // (2) and note-ons (3). If an off came after an on for the same key, it would silence the
        // note that had just begun.
        int order;  // note-offs before note-ons at the same tick
        std::string bytes;
    };
    std::vector<Event> events;
    // The tempo must not be zero, and the result has to fit the three bytes written below. 138
    // beats per minute gives 434782 microseconds.
    const uint32_t usPerQuarter = 60000000u / uint32_t(song.tempo);
    events.push_back({0, 0, std::string("\xff\x51\x03", 3) + char(usPerQuarter >> 16) +
                                char((usPerQuarter >> 8) & 0xff) + char(usPerQuarter & 0xff)});
    // The metre's lower number is stored as a power of two, so 2 means quarter notes. 24 clocks
    // per metronome click and 8 thirty-second notes per quarter are the usual values.
    events.push_back({0, 0, std::string("\xff\x58\x04", 3) + char(song.beatsPerBar) + char(2) + char(24) + char(8)});
    for (const auto& [channel, program] : song.programs) {
        events.push_back({0, 1, std::string(1, char(0xc0 | channel)) + char(program)});
        events.push_back({0, 1, std::string(1, char(0xb0 | channel)) + char(7) + char(channel == 9 ? 90 : 100)});
    }
    uint32_t end = 0;
    for (const Note& n : song.notes) {
        events.push_back({n.tick, 3, std::string(1, char(0x90 | n.channel)) + char(n.key) + char(n.velocity)});
        events.push_back({n.tick + n.length, 2, std::string(1, char(0x80 | n.channel)) + char(n.key) + char(0)});
        end = std::max(end, n.tick + n.length);
    }
    // Stable, so events with equal tick and order keep the order in which they were added and the
    // output does not depend on the sort's inner workings.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string track;
    uint32_t last = 0;
    for (const Event& e : events) {
        PutVar(track, e.tick - last);
        track += e.bytes;
        last = e.tick;
    }
    // The latest event is normally the note-off at end, so this delta comes to 480 ticks.
    PutVar(track, end + kDivision - last);  // a beat of rest lets the last notes ring out
    // The length is given because the marker ends in a zero byte, where a plain C string would
    // stop.
    track += std::string("\xff\x2f\x00", 3);
    std::string out = "MThd";
    PutBE(out, 6, 4);
    PutBE(out, 0, 2);  // format 0: one track
    PutBE(out, 1, 2);
    PutBE(out, kDivision, 2);
    out += "MTrk";
    // The track length goes before the data, so the track has to be built completely first.
    PutBE(out, uint32_t(track.size()), 4);
    out += track;
    std::ofstream f(path, std::ios::binary);
    f.write(out.data(), std::streamsize(out.size()));
    return bool(f);
}

// A chord: its root (a MIDI key) and its quality, as semitone steps above the root.
struct Chord {
    int root;
    // Bass reads the second entry as the chord's third, so a chord needs at least two steps.
    std::vector<int> steps;
};
const std::vector<int> kMajor{0, 4, 7}, kMinor{0, 3, 7}, kDom7{0, 4, 7, 10}, kMaj7{0, 4, 7, 11},
    kMin7{0, 3, 7, 10};

// A melody over a chord progression: chord tones on strong beats, scale steps between, phrases that rest and
// repeat their opening a bar later so the tune can be followed.
void Melody(Song& song, Lcg& rng, const std::vector<Chord>& chords, const std::vector<int>& scale, int channel,
            uint32_t start, int low, int high, int repeats) {
    const uint32_t bar = kDivision * uint32_t(song.beatsPerBar);
    // Starts in the middle of the range and then holds the last note chosen, so that each new note
    // is picked near the one before.
    int key = (low + high) / 2;
    // Finds the key from low to high whose pitch class is in the list and which lies nearest to
    // the wanted one. Scanning upwards with a strict comparison gives ties to the lower key. This
    // also brings a wanted key outside the range back into it.
    auto nearestIn = [&](const std::vector<int>& pitchClasses, int around) {
        int best = around, bestDistance = 99;
        for (int k = low; k <= high; ++k) {
            for (int pc : pitchClasses) {
                if ((k - pc) % 12 == 0 && std::abs(k - around) < bestDistance) best = k, bestDistance = std::abs(k - around);
            }
        }
        return best;
    };
    std::vector<Note> phrase;  // the first bar of each four, replayed in the third
    for (int r = 0; r < repeats; ++r) {
        for (size_t c = 0; c < chords.size(); ++c) {
            const uint32_t barStart = start + bar * uint32_t(r * int(chords.size()) + int(c));
            std::vector<int> tones;
            for (int s : chords[c].steps) tones.push_back((chords[c].root + s) % 12);
            // The third bar of four repeats the first bar's rhythm, with each note moved to the
            // nearest tone of the current chord. It draws no random numbers and leaves key alone,
            // so the fourth bar carries on from the second.
            if (c % 4 == 2 && !phrase.empty()) {
                for (Note n : phrase) {
                    n.tick += barStart;
                    n.key = nearestIn(tones, n.key);
                    song.notes.push_back(n);
                }
                continue;
            }
            const bool cadence = c % 4 == 3;
            uint32_t t = 0;
            std::vector<Note> thisBar;
            while (t < bar) {
                const bool strong = t % kDivision == 0;
                uint32_t len = kDivision;
                const double r2 = rng.Next();
                // In the fourth bar, a note that starts within the last two beats is held to the
                // bar line, which closes the phrase.
                if (cadence && t >= bar - kDivision * 2) len = bar - t;
                else if (r2 < 0.35) len = kDivision / 2;
                else if (r2 > 0.85 && t + kDivision * 2 <= bar) len = kDivision * 2;
                // Keeps a note from crossing the bar line: a quarter note starting half a beat
                // before the end is cut to 240 ticks.
                len = std::min(len, bar - t);
                // Rests fall only between beats, so the beats keep sounding and the pulse stays
                // clear.
                if (!strong && rng.Next() < 0.12) { t += len; continue; }  // a breath
                int next;
                if (strong) {
                    // Aims up to 4 semitones below or above the last note, then moves to the
                    // nearest chord tone, so the tune leaps only moderately.
                    next = nearestIn(tones, key + (rng.Pick(5) - 2) * 2);
                } else {
                    std::vector<int> pcs(scale.begin(), scale.end());
                    // Aims a whole tone away and settles on the scale. In C major, going up from
                    // 64 aims at 66, which ties between 65 and 67 and gives 65.
                    next = nearestIn(pcs, key + (rng.Next() < 0.5 ? -2 : 2));
                }
                key = next;
                const int velocity = 70 + (strong ? 18 : 0) + rng.Pick(10);
                // Sounds for seven eighths of its length, 420 of 480 ticks, so that repeated keys
                // are heard as separate notes.
                Note n{t, std::max<uint32_t>(len - len / 8, 30), channel, key, velocity};
                // Stored before the bar's start is added, because the replay adds the start of its
                // own bar.
                thisBar.push_back(n);
                n.tick += barStart;
                song.notes.push_back(n);
                t += len;
            }
            if (c % 4 == 0) phrase = thisBar;
        }
    }
}

void Bass(Song& song, const std::vector<Chord>& chords, int channel, uint32_t start, int repeats, bool walking) {
    const uint32_t bar = kDivision * uint32_t(song.beatsPerBar);
    for (int r = 0; r < repeats; ++r) {
        for (size_t c = 0; c < chords.size(); ++c) {
            const uint32_t at = start + bar * uint32_t(r * int(chords.size()) + int(c));
            // Puts the root in the octave from 36 to 47, whatever octave the chord was written in.
            const int root = 36 + chords[c].root % 12;
            if (walking) {
                // Wraps round, so the last bar of the progression leads back to its first chord.
                const int next = 36 + chords[(c + 1) % chords.size()].root % 12;
                // Root, third, fifth, then a semitone beside the next root, from below if that
                // root is higher and otherwise from above. From D minor 7 to G this is 38, 41, 45,
                // 42, and then 43.
                const int line[] = {root, root + chords[c].steps[1], root + 7, next + (next > root ? -1 : 1)};
                for (int b = 0; b < song.beatsPerBar; ++b) {
                    song.notes.push_back({at + kDivision * uint32_t(b), kDivision - 40, channel, line[b % 4], 92});
                }
            } else {
                song.notes.push_back({at, kDivision - 30, channel, root, 96});
                for (int b = 1; b < song.beatsPerBar; ++b) {
                    // After the root on the first beat come the fifth and the fifth an octave
                    // higher in turn: for a root of 36, 43, 55 and 43.
                    song.notes.push_back({at + kDivision * uint32_t(b), kDivision / 2, channel, root + 7 - (b % 2) * 12 + 12, 70});
                }
            }
        }
    }
}

// Chords held (pad) or struck on the off-beats (vamp).
void Harmony(Song& song, const std::vector<Chord>& chords, int channel, uint32_t start, int repeats, bool vamp,
             int velocity) {
    const uint32_t bar = kDivision * uint32_t(song.beatsPerBar);
    for (int r = 0; r < repeats; ++r) {
        for (size_t c = 0; c < chords.size(); ++c) {
            const uint32_t at = start + bar * uint32_t(r * int(chords.size()) + int(c));
            std::vector<int> keys;
            // Folds each chord tone into the octave from 55 to 66, so chords change with little
            // movement. C major becomes 60, 64 and 55. Adding 120, a multiple of 12, keeps the
            // remainder from going negative for low roots without changing the pitch.
            for (int s : chords[c].steps) keys.push_back(55 + (chords[c].root + s - 55 + 120) % 12);
            for (int key : keys) {
                if (!vamp) {
                    // Released 20 ticks early, so a key shared with the next chord is struck
                    // afresh.
                    song.notes.push_back({at, bar - 20, channel, key, velocity});
                } else {
                    for (int b = 1; b < song.beatsPerBar; ++b) {
                        song.notes.push_back({at + kDivision * uint32_t(b), kDivision / 2, channel, key, velocity});
                    }
                }
            }
        }
    }
}

void Drums(Song& song, uint32_t start, int bars, Lcg& rng) {
    const uint32_t bar = kDivision * uint32_t(song.beatsPerBar);
    for (int b = 0; b < bars; ++b) {
        const uint32_t at = start + bar * uint32_t(b);
        for (int beat = 0; beat < song.beatsPerBar; ++beat) {
            const uint32_t t = at + kDivision * uint32_t(beat);
            song.notes.push_back({t, 60, 9, 51, 52 + rng.Pick(12)});  // ride
            // Comes two thirds of the way through the beat, at 320 ticks, on about six beats in
            // ten.
            if (rng.Next() < 0.6) song.notes.push_back({t + kDivision * 2 / 3, 40, 9, 51, 38});  // swung ride
            if (beat % 2 == 1) song.notes.push_back({t, 60, 9, 38, 40});  // brushed snare
            if (beat % 2 == 0) song.notes.push_back({t, 60, 9, 35, 55});  // kick
        }
        // In every fourth bar a snare stroke half a beat before the bar line leads into the next
        // group.
        if (b % 4 == 3) song.notes.push_back({at + bar - kDivision / 2, 60, 9, 38, 62});
    }
}

// Shifts every note of a section after the intro; used to add an ending.
void Ending(Song& song, const Chord& chord, uint32_t at, const std::vector<int>& channels) {
    // The closing chord is held for two bars, 3840 ticks in 4/4.
    const uint32_t hold = kDivision * uint32_t(song.beatsPerBar) * 2;
    for (int ch : channels) {
        for (int s : chord.steps) song.notes.push_back({at, hold, ch, 55 + (chord.root + s - 55 + 120) % 12, 80});
    }
    // The low root goes to the first channel alone, so the list of channels must not be empty.
    song.notes.push_back({at, hold, channels.front(), 36 + chord.root % 12, 90});
}

std::vector<Chord> Chords(std::initializer_list<Chord> list) { return list; }

Song ParlourWaltz() {
    Song song{"Parlour Waltz", 138, 3, {{0, 0}, {1, 48}, {2, 32}}, {}};
    Lcg rng(11);
    const auto verse = Chords({{60, kMajor}, {57, kMinor}, {65, kMajor}, {67, kDom7},
                               {60, kMajor}, {64, kMinor}, {62, kMin7}, {67, kDom7},
                               {65, kMajor}, {60, kMajor}, {62, kMinor}, {67, kDom7},
                               {57, kMinor}, {62, kDom7}, {67, kMajor}, {67, kDom7}});
    const std::vector<int> scale{0, 2, 4, 5, 7, 9, 11};
    const int repeats = 4;  // 64 bars of 3/4 at 138: about 84 s
    Melody(song, rng, verse, scale, 0, 0, 67, 86, repeats);
    Harmony(song, verse, 1, 0, repeats, false, 48);
    Bass(song, verse, 2, 0, repeats, false);
    // The parts fill 64 bars of 1440 ticks, so the closing chord enters at tick 92160, just as
    // they stop.
    const uint32_t end = kDivision * 3 * uint32_t(verse.size() * repeats);
    Ending(song, {60, kMajor}, end, {1});
    return song;
}

Song EveningStroll() {
    Song song{"Evening Stroll", 100, 4, {{0, 4}, {1, 11}, {2, 33}, {3, 89}}, {}};
    Lcg rng(23);
    const auto verse = Chords({{62, kMin7}, {67, kDom7}, {60, kMaj7}, {57, kMin7},
                               {62, kMin7}, {67, kDom7}, {64, kMin7}, {57, kDom7},
                               {65, kMaj7}, {64, kMin7}, {62, kMin7}, {67, kDom7},
                               {64, kMin7}, {57, kDom7}, {62, kMin7}, {67, kDom7}});
    const std::vector<int> scale{0, 2, 4, 5, 7, 9, 11};
    const int repeats = 2;  // 32 bars of 4/4 at 100: about 77 s
    Melody(song, rng, verse, scale, 1, 0, 64, 84, repeats);
    Harmony(song, verse, 0, 0, repeats, true, 58);
    // The same keys as the struck chords above, held softly. They need a channel of their own,
    // since the note-offs of the struck chords would otherwise cut them short.
    Harmony(song, verse, 3, 0, repeats, false, 36);
    Bass(song, verse, 2, 0, repeats, true);
    // Uses the generator after Melody has drawn from it, so a change to the melody rules also
    // changes the drum pattern.
    Drums(song, 0, int(verse.size()) * repeats, rng);
    const uint32_t end = kDivision * 4 * uint32_t(verse.size() * repeats);
    Ending(song, {60, kMaj7}, end, {0, 3});
    return song;
}

Song CardTableRag() {
    Song song{"Card Table Rag", 116, 4, {{0, 3}, {1, 71}, {2, 58}}, {}};
    Lcg rng(37);
    const auto verse = Chords({{65, kMajor}, {65, kMajor}, {62, kDom7}, {62, kDom7},
                               {67, kDom7}, {60, kDom7}, {65, kMajor}, {60, kDom7},
                               {65, kMajor}, {69, kDom7}, {58, kMajor}, {58, kMinor},
                               {65, kMajor}, {62, kDom7}, {67, kDom7}, {60, kDom7}});
    // Pitch classes of F major, the home key here. nearestIn gives the same result whatever their
    // order.
    const std::vector<int> scale{5, 7, 9, 10, 0, 2, 4};
    const int repeats = 3;  // 48 bars of 4/4 at 116: about 99 s
    Melody(song, rng, verse, scale, 1, 0, 65, 84, repeats);
    Harmony(song, verse, 0, 0, repeats, true, 62);
    Bass(song, verse, 2, 0, repeats, false);
    const uint32_t end = kDivision * 4 * uint32_t(verse.size() * repeats);
    Ending(song, {65, kMajor}, end, {0});
    return song;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makesounds ASSETS_DIR\n");
        return 2;
    }
    const std::filesystem::path top(argv[1]);
    std::filesystem::create_directories(top / "Sounds");
    std::filesystem::create_directories(top / "Music");
    // Shared by the three noise effects, which draw from it in the order of the table. Moving one
    // of them or changing its number of draws alters the noise of those after it.
    Lcg rng(2026);
    struct Effect {
        const char* file;
        std::function<Signal()> make;
        double peak;
    };
    const Effect effects[] = {
        {"card.wav", [&] { return Card(rng); }, 0.7},
        {"shuffle.wav", [&] { return Shuffle(rng); }, 0.7},
        {"knock.wav", [&] { return Knock(rng); }, 0.85},
        {"vrenter.wav", [] { return Arpeggio({60, 64, 67, 72, 76}, 0.11, 1.0, 3.2, 1.3); }, 0.8},
        {"welcome.wav", [] { return Arpeggio({67, 72}, 0.18, 0.9, 3.5, 1.1); }, 0.8},
        {"vrwnrnd.wav", [] { return Arpeggio({72, 76, 79, 84}, 0.08, 0.7, 4.5, 0.95); }, 0.8},
        {"vrlsrnd.wav", [] { return Arpeggio({64, 60, 57}, 0.17, 0.7, 4.0, 1.0); }, 0.8},
        {"vrwngame.wav", [] { return GameWon(); }, 0.7},
        {"vrlsgame.wav", [] { return GameLost(); }, 0.4},
        {"goodbye.wav", [] { return Arpeggio({72, 67}, 0.2, 0.9, 3.5, 1.1); }, 0.8},
        {"vrexit.wav", [] { return Arpeggio({55, 60, 64}, 0.0, 0.8, 4.0, 0.8); }, 0.7},
    };
    bool ok = true;
    for (const Effect& e : effects) {
        Signal s = e.make();
        Normalise(s, e.peak);
        // The write stands before "&& ok", so one failure does not keep the remaining files from
        // being made. The songs below follow the same rule.
        ok = WriteWav(top / "Sounds" / e.file, s) && ok;
    }
    for (const Song& song : {ParlourWaltz(), EveningStroll(), CardTableRag()}) {
        ok = WriteMidi(top / "Music" / (song.name + ".mid"), song) && ok;
    }
    if (!ok) std::fprintf(stderr, "makesounds: a file could not be written\n");
    return ok ? 0 : 1;
}
