// The computer's decision for one turn at each level, and the planner's evaluation of a hand, on fixed positions.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <vector>

#include "game/ai/autoplay.h"
#include "game/ai/oppnent.h"
#include "game/cardctrl.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "prefs/prefs.h"
#include "shell/random.h"

namespace {

struct Fixed {
    std::vector<int> opp;  // card identities
    std::vector<int> pile;
    int turn;
};

// Positions after the take: eleven cards in the computer's hand.
const std::vector<Fixed>& Positions() {
    static const std::vector<Fixed> positions = [] {
        std::vector<Fixed> out;
        unsigned long long s = 12345;
        auto next = [&](int n) {
            s = s * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<int>((s >> 33) % static_cast<unsigned long long>(n));
        };
        for (int k = 0; k < 4096; ++k) {  // far more than any cache of the engine holds
            std::vector<int> ids;
            for (int id = 1; id <= 52; ++id) ids.push_back(id);
            for (int i = 51; i > 0; --i) std::swap(ids[i], ids[next(i + 1)]);
            Fixed f;
            f.opp.assign(ids.begin(), ids.begin() + 11);
            f.pile.assign(ids.begin() + 21, ids.begin() + 21 + 1 + next(15));
            f.turn = 1 + next(20);
            out.push_back(f);
        }
        return out;
    }();
    return positions;
}

void Load(const Fixed& f, int skill) {
    game = {};
    moves = {};
    autoPlay = {};
    oppnent = {};
    game.DecisionSkill = skill;
    game.TurnOwner = SeatOpponent;
    game.TurnNo = f.turn;
    game.KnockLevel = 10;
    game.TookDiscard = 1;
    game.OppSlots = 11;
    for (int i = 0; i < 11; ++i) game.OppHand[i + 1] = f.opp[i] * 10;
    game.OppHeld = 11;
    // The player holds the next ten cards of the pack; the stock the rest.
    std::vector<bool> used(53, false);
    for (int id : f.opp) used[id] = true;
    for (int id : f.pile) used[id] = true;
    game.DiscardTop = 0;
    for (int id : f.pile) game.DiscardPile[++game.DiscardTop] = id * 10 + 1;
    int p = 0;
    std::vector<int> rest;
    for (int id = 1; id <= 52; ++id)
        if (!used[id]) rest.push_back(id * 10);
    for (; p < 10; ++p) game.PlayerHand[p + 1] = rest[p];
    game.PlayerSlots = game.PlayerHeld = 10;
    game.StockSize = 52;
    game.StockPtr = 52 - static_cast<int>(rest.size() - 10) + 1;
    for (size_t i = 10; i < rest.size(); ++i) game.Deck[game.StockPtr + static_cast<int>(i) - 10] = rest[i];
}

// The take decision on the ten cards, then the plan of the turn on eleven.
void Decide() {
    game.OppSlots = 10;
    game.OppHeld = 10;
    benchmark::DoNotOptimize(ShouldWeTakeDiscard(true));
    game.OppSlots = 11;
    game.OppHeld = 11;
    InitScenario();
    BuildOpponentScenario();
    RationalizeScenario();
    CheckScenario();
    benchmark::DoNotOptimize(autoPlay.ScenarioLength);
}

void BM_OpponentDecision(benchmark::State& state) {
    const int skill = static_cast<int>(state.range(0));
    SetSeedClock([] { return 1.5; });
    size_t k = 0;
    for (auto _ : state) {
        Load(Positions()[k++ % Positions().size()], skill);
        Decide();
    }
}
BENCHMARK(BM_OpponentDecision)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// One whole Master decision (the take, then the plan of the turn) timed on its own, over every fixed position:
// the median in microseconds.
void BM_MasterDecisionMedian(benchmark::State& state) {
    SetSeedClock([] { return 1.5; });
    std::vector<double> us;
    size_t k = 0;
    for (auto _ : state) {
        const Fixed& f = Positions()[k++ % Positions().size()];
        Load(f, 5);
        const auto start = std::chrono::steady_clock::now();
        Decide();
        const auto end = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::nth_element(us.begin(), us.begin() + static_cast<std::ptrdiff_t>(us.size() / 2), us.end());
    state.counters["median_us"] = us.empty() ? 0.0 : us[us.size() / 2];
}
BENCHMARK(BM_MasterDecisionMedian)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The best deadwood of a hand as the planner finds it at Master level.
void BM_HandDeadwood(benchmark::State& state) {
    SetSeedClock([] { return 1.5; });
    size_t k = 0;
    for (auto _ : state) {
        Load(Positions()[k++ % Positions().size()], 5);
        InitScenario();
        BuildOpponentScenario();
        benchmark::DoNotOptimize(autoPlay.Scenario[1].Cards[3]);
    }
}
BENCHMARK(BM_HandDeadwood)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    prefs.NoAnimation = true;
    prefs.QuickDisplayActive = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
