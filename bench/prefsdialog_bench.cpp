// The preferences window over a dealt table: its first opening in a run, every later opening, the opening to the
// window drawn as a person sees it, and one Apply that changes the card size (the relayout and redraw it asks for
// included). Offscreen unless QT_QPA_PLATFORM says otherwise (xcb under Xvfb: the window made and drawn by the X
// server).
#include "benchmain.h"
#include "benchtable.h"

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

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

// Notes the first paint of the preferences window and closes it once that paint is on the screen (the pass after
// it, when the window's picture has gone to the window system).
class FirstPaint : public QObject {
public:
    QElapsedTimer clock;
    qint64 drawnAt = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || drawnAt >= 0 || pending) return false;
        auto* w = qobject_cast<QWidget*>(o);
        auto* dialog = w ? dynamic_cast<ConfigDialog*>(w->window()) : nullptr;
        if (!dialog) return false;
        pending = true;
        QTimer::singleShot(0, dialog, [this, dialog] {
            drawnAt = clock.nsecsElapsed();
            pending = false;
            static_cast<QDialog*>(dialog)->reject();
        });
        return false;
    }

private:
    bool pending = false;
};

// From the menu command (the key press's action) to the window's first paint shown. Run alone
// (--benchmark_filter=Drawn), the first is the run's first opening.
void BM_OpeningDrawn(benchmark::State& state) {
    Table();
    table->activateWindow();
    for (int i = 0; i < 200 && !(table->windowHandle() && table->windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    FirstPaint watch;
    qApp->installEventFilter(&watch);
    for (auto _ : state) {
        watch.drawnAt = -1;
        watch.clock.start();
        ClickmenuConfigure();
        if (watch.drawnAt < 0) {
            state.SkipWithError("the preferences window was never drawn");
            break;
        }
        state.SetIterationTime(watch.drawnAt / 1e9);
        QCoreApplication::processEvents();  // the closed window's last events
    }
    qApp->removeEventFilter(&watch);
}
BENCHMARK(BM_OpeningDrawn)->Name("BM_FirstOpeningDrawn")->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_OpeningDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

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
