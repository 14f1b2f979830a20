// A whole online game between two copies of the game, each in a process of its own (tests/support/gamepeer),
// with animation off and the AutoPilot on both sides: the wall time per round played, from the start of the two
// processes to their end.
#include <QElapsedTimer>

#include "benchmain.h"
#include "support/gamepeers.h"

namespace {
void BM_OnlineGameSecondsPerRound(benchmark::State& state) {
    const int rounds = static_cast<int>(state.range(0));
    double seconds = 0;
    qint64 played = 0;
    for (auto _ : state) {
        GamePeers play;
        QElapsedTimer t;
        t.start();
        if (!play.Play(rounds, 600000)) {
            state.SkipWithError("the two copies did not end");
            return;
        }
        seconds += static_cast<double>(t.nsecsElapsed()) / 1e9;
        played += std::min(play.Lines(0, QStringLiteral("ROUND")).size(), play.Lines(1, QStringLiteral("ROUND")).size());
    }
    if (played > 0) state.counters["s_per_round"] = seconds / static_cast<double>(played);
    state.counters["rounds"] = static_cast<double>(played);
}
BENCHMARK(BM_OnlineGameSecondsPerRound)->Arg(12)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
