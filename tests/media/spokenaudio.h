#pragma once
// Spoken commands as sound for the recognition tests and the benchmark: words said by flite's voice "slt" at the
// recogniser's 16 kHz, one after the other with a pause between them, over a faint room noise.
#include <QString>
#include <QStringList>

#include <vector>

namespace spokenaudio {

constexpr int kRate = 16000;

// The words said one at a time, each followed by the pause (in ms); a quiet lead-in before the first.
std::vector<short> Say(const QStringList& words, int pauseMs = 900);
// Room noise alone, and loud white noise, for the given time.
std::vector<short> Quiet(int ms);
std::vector<short> Noise(int ms, double level = 0.3);
// A 16-bit mono WAV file of the samples; false when it cannot be written.
bool WriteWav(const QString& path, const std::vector<short>& samples);

}  // namespace spokenaudio
