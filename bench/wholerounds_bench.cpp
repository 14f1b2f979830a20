// Whole offline rounds played by the computer on both sides (animation off, headless): rounds per second at
// each skill level.
#include "benchmain.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "game/ai/autoplay.h"
#include "game/ai/hints.h"
#include "game/ai/oppnent.h"
#include "game/ai/playerside.h"
#include "game/cardctrl.h"
#include "game/endround.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "game/scoring/scoring.h"
#include "game/undo.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/message.h"

namespace {

// A fresh session every few rounds: the finished-games list starts empty again, as it does for a new player
// (read whole at every deal, it would otherwise grow through the whole run).
void Headless(int skill, double seed) {
    KillTempFile();
    game = {};
    prefs = {};
    moves = {};
    autoPlay = {};
    oppnent = {};
    hints = {};
    playerSide = {};
    undo = {};
    scoring = {};
    endround = {};
    prefs.NoAnimation = true;
    prefs.QuickDeal = true;
    prefs.QuietDeal = true;
    prefs.QuickDisplayActive = true;
    prefs.OpponentSkill = skill;
    autoPlay.NoWaitMode = true;
    autoPlay.AutoPlayActive = true;
    autoPlay.AutoSessionActive = true;
    autoPlay.FastAutoDisplay = true;
    autoPlay.QuietAutoDisplay = true;
    game.StockSize = 52;
    game.GameNo = 1;
    game.RoundNo = 1;
    game.DealSeed = seed;
    SetSeedClock([seed] { return seed / 7.0; });
}

// The player's turns of the round in play until it has been scored (redeals included); the next round is
// then dealt.
void PlayRound(int skill) {
    const int round = game.RoundNo, gameNo = game.GameNo;
    for (int hint = 0; hint < 2000; ++hint) {
        if (game.RoundNo != round || game.GameNo != gameNo) return;
        if (game.PlayStatus != 2 && game.PlayStatus != 3) return;
        game.DecisionSkill = skill;
        DoHint();
    }
}

void BM_WholeRounds(benchmark::State& state) {
    const int skill = static_cast<int>(state.range(0));
    SetMessageResponder([](const MessageRequest& r) { return r.defaultButton; });
    double seed = 100.0;
    Headless(skill, seed);
    NewDeal();
    int rounds = 0;
    for (auto _ : state) {
        if (rounds % 20 == 19) {
            seed += 1.0;
            Headless(skill, seed);
            NewDeal();
        }
        PlayRound(skill);
        ++rounds;
    }
    state.counters["rounds_per_s"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
}
// Rounds per second of processor time (the machine may be shared) and of the wall clock.
BENCHMARK(BM_WholeRounds)->DenseRange(0, 5)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRounds)->DenseRange(0, 5)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);

double ProcessMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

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
