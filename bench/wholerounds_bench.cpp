// Whole offline rounds played by the computer on both sides (animation off, headless): rounds per second at
// each skill level.
#include "benchmain.h"
#include <benchmark/benchmark.h>

#include "headless.h"

#include <QApplication>

#include <cstdio>

#include "shell/message.h"

namespace {

void BM_WholeRounds(benchmark::State& state) {
    const int skill = static_cast<int>(state.range(0));
    SetMessageResponder([](const MessageRequest& r) { return r.defaultButton; });
    HeadlessRounds session(skill);
    for (auto _ : state) session.PlayOne();
    state.counters["rounds_per_s"] = benchmark::Counter(static_cast<double>(session.played), benchmark::Counter::kIsRate);
}
// Rounds per second of processor time (the machine may be shared) and of the wall clock; the run's length is
// --benchmark_min_time's.
BENCHMARK(BM_WholeRounds)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRounds)->DenseRange(0, 5)->UseRealTime()->Unit(benchmark::kMillisecond);

double ProcessMs() { return ProcessSeconds() * 1e3; }

// One session of 10,000 games, never reset: the processor time per game of each thousand games (the first and
// the last as counters, all of them on stderr), and the rounds that stopped without a score or a next deal.
void BM_LongSession(benchmark::State& state) {
    const int skill = static_cast<int>(state.range(0));
    constexpr int kGames = 10000;
    SetMessageResponder([](const MessageRequest& r) { return r.defaultButton; });
    for (auto _ : state) {
        Headless(skill, 100.0);
        NewDeal();
        int stopped = 0;
        QList<double> perThousand;
        double since = ProcessMs();
        while (game.GameNo <= kGames) {
            const int gameNo = game.GameNo, round = game.RoundNo, status = game.PlayStatus;
            PlayRound(skill);
            if (game.GameNo != gameNo && (game.GameNo - 1) % 1000 == 0) {
                const double now = ProcessMs();
                perThousand.append((now - since) / 1000.0);
                std::fprintf(stderr, "skill %d games %5d-%5d: %.3f ms/game\n", skill, game.GameNo - 1000,
                             game.GameNo - 1, perThousand.back());
                since = now;
            }
            if (game.GameNo == gameNo && game.RoundNo == round && game.PlayStatus == status &&
                status != 2 && status != 3) {
                // A round that stopped: counted, and dealt again so the session goes on.
                ++stopped;
                std::fprintf(stderr, "skill %d: game %d round %d stopped at status %d (deal seed %.0f)\n", skill,
                             gameNo, round, status, game.DealSeed);
                NewDeal();
            }
        }
        state.counters["ms_per_game_first_1000"] = perThousand.value(0);
        state.counters["ms_per_game_last_1000"] = perThousand.value(perThousand.size() - 1);
        state.counters["stopped_rounds"] = stopped;
    }
}
BENCHMARK(BM_LongSession)->Arg(2)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
