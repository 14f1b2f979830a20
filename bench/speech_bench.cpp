// bench_speech: the time from SpeakOut to the first audible sound of a short line, for each speech engine, heard
// on a private sound server's null sink (as the sound tests hear it; its monitor adds up to one 20 ms block).
#include <QElapsedTimer>

#include "benchmain.h"
#include "game/scoring/playersstate.h"
#include "media/sound.h"
#include "media/speech.h"
#include "soundserver.h"

namespace {

bool Ready(int engine) {
    static const bool found = [] {
        if (!soundserver::Start()) return false;
        sound.WavePresent = true;
        CheckEngines();
        return true;
    }();
    if (!found || !speech.EnginePresent[engine]) return false;
    SpeechSettings& w = speech.WorkingSpeechSettings;
    w.SpeechEngine = engine;
    SetSpchNameDefaults();
    SetSpchPSVDefaults();
    ResetPSV(0);
    ResetPSV(1);
    w.SpeechModeType = 2;
    speech.CurrentSpeechSettings = w;
    return true;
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

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
