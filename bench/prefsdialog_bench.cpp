// The preferences window over a dealt table: its first opening in a run, every later opening, and one Apply that
// changes the card size (the relayout and redraw it asks for included).
#include "benchmain.h"
#include "benchtable.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "prefs/dialog/config.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configoptions.h"
#include "shell/message.h"
#include "table/layoutstate.h"
#include "prefs/cardsize.h"
#include "ui/menus.h"

namespace {

// The table stays to the process's end (a window must not outlive the application object it was made in).
MainForm* table = nullptr;

void Table() {
    if (table) return;
    layout.screenWidth = 1280;  // a screen on which the window sizes fit
    layout.screenHeight = 1024;
    table = DealtTable(72, false, true).release();
    SetTreeEquivs();
}

// Opening and closing; registered first, so that its one iteration is the run's first opening.
void BM_FirstOpening(benchmark::State& state) {
    Table();
    SetModalResponder([](QDialog&) {});
    for (auto _ : state) ClickmenuConfigure();
    SetModalResponder({});
}
BENCHMARK(BM_FirstOpening)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Opening(benchmark::State& state) {
    Table();
    SetModalResponder([](QDialog&) {});
    for (auto _ : state) ClickmenuConfigure();
    SetModalResponder({});
}
BENCHMARK(BM_Opening)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_ApplyCardSize(benchmark::State& state) {
    Table();
    SetModalResponder([&](QDialog& d) {
        auto& c = static_cast<ConfigDialog&>(d);
        bool large = false;  // Small and Standard fit every window
        for (auto _ : state) {
            large = !large;
            c.cboCardSize->setCurrentIndex(c.cboCardSize->findText(large ? QStringLiteral("Small")
                                                                          : QStringLiteral("Standard")));
            c.cmdApply->click();
        }
        if (c.cmdApply->isEnabled() || CurrentCardSize() != (large ? 1 : 2)) state.SkipWithError("no card size applied");
    });
    ClickmenuConfigure();
    SetModalResponder({});
}
BENCHMARK(BM_ApplyCardSize)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
