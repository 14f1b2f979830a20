// bench_speech: the time from SpeakOut to the first audible sound of a short line, for each speech engine, heard
// on a private sound server's null sink (as the sound tests hear it; its monitor adds up to one 20 ms block).
// TAVOLINE_SPEECH_RENDER=folder records a few phrases of each engine into that folder instead.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <vector>

#include "benchmain.h"
#include "game/scoring/playersstate.h"
#include "media/sound.h"
#include "media/speech.h"
#include "soundserver.h"
#include "support/speechmachine.h"

namespace {

bool Ready(int engine) {
    static const bool found = [] {
        if (!soundserver::Start()) return false;
        sound.WavePresent = true;
        CheckEngines();
        return true;
    }();
    if (!found || !speech.EnginePresent[engine]) return false;
    fx::UseEngine(engine);
    return true;
}

// With TAVOLINE_SPEECH_RENDER=folder, each engine's few phrases are recorded from the sink into that folder as
// WAV files (engine<e>-<n>.wav) to listen to and to measure with sox.
void RenderPhrases() {
    const QString folder = qEnvironmentVariable("TAVOLINE_SPEECH_RENDER");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QStringList lines = {QStringLiteral("Welcome to Ruz Ivize "), QStringLiteral("I undercut you Ann "),
                               QStringLiteral("Round  3 is mine "), QStringLiteral("Would you like the discard? ")};
    for (int engine = 1; engine <= 3; ++engine) {
        if (!Ready(engine)) continue;
        for (int n = 0; n < lines.size(); ++n) {
            QProcess rec;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PULSE_SERVER"), soundserver::Address());
            rec.setProcessEnvironment(env);
            rec.start(QStringLiteral("parecord"),
                      {QStringLiteral("--device=tavoline_null.monitor"), QStringLiteral("--file-format=wav"),
                       QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
                       folder + QStringLiteral("/engine%1-%2.wav").arg(engine).arg(n + 1)});
            rec.waitForStarted(3000);
            soundserver::SpinUntil(300, [] { return false; });
            SpeakOut(n % 2, lines[n]);
            soundserver::Listen(8000, [engine] { return !EngineSpeaking(engine); });
            rec.terminate();
            rec.waitForFinished(3000);
        }
    }
}

void BM_FirstSoundOfALine(benchmark::State& state) {
    const int engine = int(state.range(0));
    if (!Ready(engine)) {
        state.SkipWithError("engine not found");
        return;
    }
    long heard = 0, missed = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        SpeakOut(0, QStringLiteral("Your deal"));
        const qint64 started = clock.elapsed();
        const soundserver::Heard h = soundserver::Listen(3000, [engine] { return !EngineSpeaking(engine); });
        if (h.firstMs < 0) {
            ++missed;
            state.SetIterationTime(3.0);
            continue;
        }
        ++heard;
        state.SetIterationTime(double(started + h.firstMs) / 1000.0);
        soundserver::SpinUntil(200, [] { return false; });
    }
    state.counters["missed"] = double(missed);
    state.counters["heard"] = double(heard);
}

}  // namespace

BENCHMARK(BM_FirstSoundOfALine)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("TAVOLINE_SPEECH_RENDER")) {
        // Rendering only: one pass that records the phrases, run by the benchmarks' own main.
        benchmark::RegisterBenchmark("RenderPhrases", [](benchmark::State& state) {
            for (auto _ : state) RenderPhrases();
        })->Iterations(1)->Unit(benchmark::kSecond);
        static const char* only = "--benchmark_filter=^RenderPhrases";
        std::vector<char*> args(argv, argv + argc);
        args.push_back(const_cast<char*>(only));
        int n = int(args.size());
        const int result = RunBenchmarks(n, args.data());
        soundserver::Stop();
        return result;
    }
    const int result = RunBenchmarks(argc, argv);
    soundserver::Stop();
    return result;
}
