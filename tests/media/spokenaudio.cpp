/*
 * Makes speech and noise as 16-bit mono samples in memory, and writes such samples as a WAV file.
 * Say strings together a quiet lead-in, each word from flite and a pause after it, with the quiet
 * parts drawn from the noise generator. The same arguments give the same noise, and the voice is
 * set up once and shared by later calls.
 */
#include "spokenaudio.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <random>

extern "C" {
#include <flite/flite.h>
cst_voice* register_cmu_us_slt(const char*);
}

namespace spokenaudio {
namespace {
cst_voice* Voice() {
    // The static's initialiser runs at the first call only, so flite is initialised before the
    // voice is registered, and neither is done twice.
    static cst_voice* voice = [] {
        flite_init();
        return register_cmu_us_slt(nullptr);
    }();
    return voice;
}

void Append(std::vector<short>& to, const std::vector<short>& more) { to.insert(to.end(), more.begin(), more.end()); }

template <typename T>
void Put(QByteArray& b, T v) {
    // Lowest byte first whatever the machine's own order, as a WAV header needs: 16 as a uint32_t
    // becomes 16, 0, 0, 0.
    for (size_t i = 0; i < sizeof(T); ++i) b.append(char((uint64_t(v) >> (8 * i)) & 0xff));
}
}  // namespace

std::vector<short> Quiet(int ms) { return Noise(ms, 0.002); }

std::vector<short> Noise(int ms, double level) {
    // Seeded by the length, so two pauses of the same length are identical.
    std::mt19937 gen(ms);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    // Multiplied before the division to keep the fraction of a second: 16000 * 500 / 1000 is 8000
    // samples.
    std::vector<short> out(size_t(kRate) * ms / 1000);
    for (short& s : out) s = short(d(gen) * level * 32767);
    return out;
}

std::vector<short> Say(const QStringList& words, int pauseMs) {
    std::vector<short> out = Quiet(500);
    for (const QString& w : words) {
        // The voice's breath noise comes from the C library's generator: seeded the same for each word, a word
        // sounds the same whatever ran before it in the program.
        std::srand(1);
        cst_wave* wave = flite_text_to_wave(w.toUtf8().constData(), Voice());
        // Resampled before the copy, because this may change both the samples and their count.
        if (wave && wave->sample_rate != kRate) cst_wave_resample(wave, kRate);
        if (wave) {
            // Copied out before delete_wave frees the samples. A word without a wave leaves only
            // its pause.
            Append(out, std::vector<short>(wave->samples, wave->samples + wave->num_samples));
            delete_wave(wave);
        }
        Append(out, Quiet(pauseMs));
    }
    return out;
}

bool WriteWav(const QString& path, const std::vector<short>& samples) {
    QByteArray b;
    const uint32_t data = uint32_t(samples.size() * 2);
    b.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's head make 36, plus the samples.
    Put<uint32_t>(b, 36 + data);
    b.append("WAVEfmt ");
    Put<uint32_t>(b, 16);
    Put<uint16_t>(b, 1);
    Put<uint16_t>(b, 1);
    Put<uint32_t>(b, kRate);
    Put<uint32_t>(b, kRate * 2);
    Put<uint16_t>(b, 2);
    Put<uint16_t>(b, 16);
    b.append("data");
    Put<uint32_t>(b, data);
    b.append(reinterpret_cast<const char*>(samples.data()), qsizetype(data));
    QFile f(path);
    // A short write counts as a failure too.
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

}  // namespace spokenaudio
