// The scoreboard viewer over a session's list of 10,000 finished games: opening it (the list read, the rows
// listed, the last rows drawn), and scrolling it a step and a page at a time.
#include "benchmain.h"

#include <QDialog>
#include <QDir>
#include <QScrollBar>

#include <memory>

#include "game/scoring/scoreboard.h"
#include "game/scoring/scoreboardform.h"
#include "shell/general.h"
#include "shell/message.h"
#include "ui/mainwindow.h"

namespace {

// The window stays to the process's end (it must not outlive the application object it was made in).
MainForm* window = nullptr;

void TenThousandGames() {
    if (window) return;
    window = new MainForm;
    window->show();
    QDir().mkpath(DataFolder());
    QByteArray list;
    for (int i = 0; i < 10000; ++i)
        list += FormatGameRecord({52, 1e7 + i * 37.0, (i % 6) + 10 * (i % 3), 11000 + i / 20, 60 + i % 90, 40 + i % 97});
    WriteFileWhole(FinishedGamesListPath(), list);
}

void BM_OpenTenThousandGames(benchmark::State& state) {
    TenThousandGames();
    SetModalResponder([](QDialog&) {});
    for (auto _ : state) ShowScoreboard(svGames);
    SetModalResponder({});
}
BENCHMARK(BM_OpenTenThousandGames)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Scrolling from the last rows to the first and back: one step (one line) per iteration, or one page.
void Scroll(benchmark::State& state, int step) {
    TenThousandGames();
    SetModalResponder([&](QDialog& d) {
        QScrollBar* s = d.findChild<QScrollBar*>(QStringLiteral("Scroller"));
        int direction = -1;
        for (auto _ : state) {
            if (s->value() - step < s->minimum()) direction = 1;
            if (s->value() + step > s->maximum()) direction = -1;
            s->setValue(s->value() + direction * step);
        }
        if (!s->isVisible() || s->maximum() != 10000 - 13) state.SkipWithError("no scroll bar over 10,000 rows");
    });
    ShowScoreboard(svGames);
    SetModalResponder({});
}
void BM_ScrollLine(benchmark::State& state) { Scroll(state, 1); }
void BM_ScrollPage(benchmark::State& state) { Scroll(state, 14); }
BENCHMARK(BM_ScrollLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
