// Times the shuffle and the quick deal of a round.
#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "prefs/prefs.h"

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks share these globals, so each starts by resetting them; the constant clock keeps
// real time out of the seed.
void Setup() {
    game = {};
    prefs = {};
    prefs.QuickDeal = true;
    SetSeedClock([] { return 1234.5; });
}

void BM_Shuffle(benchmark::State& state) {
    Setup();
    game.DealSeed = 987654;
    int redeal = 0;
    for (auto _ : state) {
        // DealSeed stays put while this count rises, so no two passes shuffle from the same pair
        // of values.
        game.RedealCount = ++redeal;
        Shuffle();
        benchmark::DoNotOptimize(game.Deck[1]);
    }
}
BENCHMARK(BM_Shuffle);

void BM_ShuffleAndDeal(benchmark::State& state) {
    Setup();
    game.DealSeed = 987654;
    int redeal = 0;
    for (auto _ : state) {
        game.RedealCount = ++redeal;
        // Set back before each pass, whatever position the previous deal left.
        game.StockPtr = 1;
        Shuffle();
        DealCards();
        SortPlayer(800);
        SortOpponent();
        benchmark::DoNotOptimize(game.PlayerHand[1]);
    }
}
BENCHMARK(BM_ShuffleAndDeal);

}  // namespace

BENCHMARK_MAIN();
