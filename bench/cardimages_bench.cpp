// Times building the card-image strip of the shipped design at each card size, as the start-up and every change
// of card size or design do: the layout read, the sheet loaded and checked, 60 cards drawn into the strip.
#include "benchmain.h"
#include <QApplication>

#include <benchmark/benchmark.h>

#include "prefs/prefs.h"
#include "table/images/cardimages.h"
#include "table/layout.h"

namespace {
void BM_BuildStrip(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    prefs = DefaultPrefs();
    cardimages = {};
    cardimages.StartupCardLoad = true;
    for (auto _ : state) {
        cardimages.CurrentLayoutPath.clear();  // forces the rebuild
        if (!LoadCards(size)) state.SkipWithError("the strip could not be built");
        benchmark::DoNotOptimize(layout.CardSize);
    }
}
BENCHMARK(BM_BuildStrip)->Arg(58)->Arg(72)->Arg(90)->Arg(112)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
