// AutoPlay in the real main window (offscreen) at its fastest setting ("Quickly": no pauses, no animation, quick
// deal): whole rounds per second, to set beside bench_wholerounds' headless figure.
#include "benchmain.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

#include "game/ai/autoplay.h"
#include "game/gamestate.h"
#include "game/scoring/players.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "shell/startup.h"
#include "table/layoutstate.h"
#include "ui/mainwindow.h"

namespace {

void BM_AutoPlayInWindow(benchmark::State& state) {
    const int skill = static_cast<int>(state.range(0));
    constexpr int kRounds = 150;
    SetMessageResponder([](const MessageRequest& r) {
        if (r.title.startsWith(QStringLiteral("Welcome"))) return r.captions.value(0) == QStringLiteral("Skip") ? 1 : 2;
        return r.defaultButton;
    });
    // The automatic player's form: the skill and "Quickly".
    SetModalResponder([skill](QDialog& d) {
        if (d.objectName() != QStringLiteral("SwitchForm")) return d.reject();
        d.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(skill))->click();
        d.findChild<QCheckBox*>(QStringLiteral("chkFastAutoDisplay"))->setChecked(true);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    for (auto _ : state) {
        state.PauseTiming();
        ResetProgramState();
        layout.screenWidth = 1280;
        layout.screenHeight = 1024;
        auto window = std::make_unique<MainForm>();
        QObject::connect(window->Timer2, &QTimer::timeout, window.get(), [] { Timer2_Timer(); });
        Form_Load();
        for (int i = 0; i < 20000 && !shell.StartupComplete && !shell.ProgramEnded; ++i) WaitAMoment(5);
        // The rounds are counted as they begin; the session is stopped after kRounds of them.
        int rounds = 0, last = -1;
        QTimer counter;
        counter.setInterval(0);
        QObject::connect(&counter, &QTimer::timeout, [&] {
            const int now = game.GameNo * 1000 + game.RoundNo;
            if (!autoPlay.AutoPlayActive || now == last) return;
            last = now;
            if (++rounds > kRounds && autoPlay.AutoSessionActive) EnactAutoPlay(false);
        });
        counter.start();
        state.ResumeTiming();
        autoPlay.AutoPlayerMode = true;
        autoPlay.TutorialActive = false;
        EnactAutoPlay(true);
        state.PauseTiming();
        counter.stop();
        state.counters["rounds"] = rounds - 1;
        window.reset();
        CloseMutex();
        state.ResumeTiming();
    }
    state.counters["rounds_per_s"] =
        benchmark::Counter(static_cast<double>(kRounds) * state.iterations(), benchmark::Counter::kIsRate);
}
// Rounds per second of processor time and of the wall clock, at the Standard and the Master automatic player.
BENCHMARK(BM_AutoPlayInWindow)->Arg(2)->Arg(5)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoPlayInWindow)->Arg(2)->Arg(5)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
