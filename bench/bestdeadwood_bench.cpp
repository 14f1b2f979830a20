// The exact least deadwood of a 10- and an 11-card hand over card bitmasks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/ai/bestdeadwood.h"

namespace {

// Fixed hands: half dealt at random, half built around runs and sets.
std::vector<CardMask> Hands(int size) {
    std::vector<CardMask> out;
    // Seeded with the hand size, so each run of the program times the same 256 hands, and the two
    // sizes draw from different sequences.
    std::mt19937 rng(static_cast<unsigned>(size));
    for (int k = 0; k < 256; ++k) {
        std::vector<int> pack(52);
        for (int i = 0; i < 52; ++i) pack[static_cast<size_t>(i)] = i + 1;
        std::shuffle(pack.begin(), pack.end(), rng);
        CardMask hand = 0;
        int n = 0;
        if (k % 2) {
            // A run of four and a set of three first.
            const int s = static_cast<int>(rng() % 4), start = static_cast<int>(rng() % 10);
            // Ids are 1 to 52, thirteen to a suit. A start of at most 9 keeps the run inside its
            // suit: suit 3 from 9 gives 49 to 52.
            for (int v = 0; v < 4; ++v, ++n) hand |= CardBit(13 * s + start + v + 1);
            const int value = static_cast<int>(rng() % 13);
            // The run holds at most one card of this value, so at least three suits are still
            // free; n going from 4 to 7 stops the set at three cards.
            for (int t = 0; t < 4 && n < 7; ++t)
                if (!(hand & CardBit(13 * t + value + 1))) {
                    hand |= CardBit(13 * t + value + 1);
                    ++n;
                }
        }
        // Tops the hand up to size from the shuffled pack, passing over cards the melds already
        // took; an even k takes simply the first cards.
        for (int id : pack) {
            if (n == size) break;
            if (!(hand & CardBit(id))) {
                hand |= CardBit(id);
                ++n;
            }
        }
        out.push_back(hand);
    }
    return out;
}

void BM_BestDeadwood10(benchmark::State& state) {
    const std::vector<CardMask> hands = Hands(10);
    const MeldRules rules;
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(BestDeadwood(hands[k++ % hands.size()], rules));
}
BENCHMARK(BM_BestDeadwood10)->Unit(benchmark::kNanosecond);

void BM_BestDeadwood11(benchmark::State& state) {
    const std::vector<CardMask> hands = Hands(11);
    const MeldRules rules;
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(BestDeadwoodAfterDiscard(hands[k++ % hands.size()], rules));
}
BENCHMARK(BM_BestDeadwood11)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
