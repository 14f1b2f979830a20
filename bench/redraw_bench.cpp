// Times one full redraw of a dealt table (both effect pictures on) at the card sizes 72 and 112.
#include "benchmain.h"
#include "benchtable.h"
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/prefs.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"

namespace {
void BM_RedrawDisplay(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto form = DealtTable(size, false, false);
    for (auto _ : state) {
        RedrawDisplay();
        benchmark::DoNotOptimize(form->Surface->Image().constBits());
    }
}
BENCHMARK(BM_RedrawDisplay)->Arg(72)->Arg(112)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
