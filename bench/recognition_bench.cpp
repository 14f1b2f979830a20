// bench_recognition: the time from the end of a spoken command's last word to its execution. The words, said by
// flite's voice "slt", are fed to the recogniser in real time (10 ms of sound every 10 ms), as the microphone
// gives them; the clock runs from the last sample of the word "okay" to the moment the confirmed phrase is handed
// to the window's execution (before its half-second pause that shows the phrase in green). The recogniser needs
// a pause after the word to know that it has ended (0.3 s), then decodes the utterance whole.
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

#include "benchmain.h"
#include "game/gamestate.h"
#include "media/recognition.h"
#include "media/speech.h"
#include "media/speechrec.h"
#include "platform/recogniser.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "spokenaudio.h"

namespace {

// Feeds the samples in real time; answers the elapsed time at which the sample `mark` was fed.
void FeedInRealTime(const std::vector<short>& samples, size_t mark, QElapsedTimer& clock, qint64& markedAt,
                    const std::function<bool()>& done) {
    constexpr size_t kChunk = spokenaudio::kRate / 100;
    size_t at = 0;
    qint64 next = clock.elapsed();
    while (at < samples.size() && !done()) {
        if (clock.elapsed() >= next) {
            const size_t n = std::min(kChunk, samples.size() - at);
            RecoContext()->Feed(samples.data() + at, qsizetype(n));
            if (at <= mark && mark < at + n) markedAt = clock.elapsed();
            at += n;
            next += 10;
        }
        SleepInEvents(1);
    }
}

void BM_SpokenCommandToExecution(benchmark::State& state) {
    prefs = DefaultPrefs();
    prefs.SpeechRecBeta = true;
    if (!StartRecognitionFed()) {
        state.SkipWithError("the recogniser could not be set up (model missing?)");
        return;
    }
    game.PlayStatus = 3;
    int executed = 0;
    QElapsedTimer clock;
    qint64 executedAt = 0;
    speechRecHooks.executeSpeechAction = [&] {
        executedAt = clock.elapsed();
        ++executed;
        return true;
    };
    // "preferences", then "okay": the lead-in and the command word settle the recogniser; the clock runs for
    // "okay". (flite's "hint" is heard as "and" by this model: it would never make a phrase to confirm.)
    const std::vector<short> settle = spokenaudio::Say({QStringLiteral("preferences")});
    const std::vector<short> okay = spokenaudio::Say({QStringLiteral("okay")});
    const std::vector<short> bare = spokenaudio::Say({QStringLiteral("okay")}, 0);
    const size_t lastSample = bare.size() - 1;
    std::vector<double> latencies;
    long missed = 0;
    for (auto _ : state) {
        ResetSpeechActions();
        clock.start();
        qint64 markedAt = 0;
        const int before = executed;
        FeedInRealTime(settle, 0, clock, markedAt, [] { return false; });
        FeedInRealTime(okay, lastSample, clock, markedAt, [&] { return executed > before; });
        const qint64 until = clock.elapsed() + 2000;
        while (executed == before && clock.elapsed() < until) SleepInEvents(1);
        if (executed == before) {
            ++missed;
            state.SetIterationTime(2.0);
            continue;
        }
        const double seconds = (executedAt - markedAt) / 1000.0;
        latencies.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) state.counters["median_ms"] = latencies[latencies.size() / 2] * 1000.0;
    state.counters["missed"] = double(missed);
    ResetSpeechRec();
}
BENCHMARK(BM_SpokenCommandToExecution)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
