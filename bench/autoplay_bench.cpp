// AutoPlay in the real main window at its fastest setting ("Quickly": no pauses, no animation, quick deal): whole
// rounds per second of the process's processor time and of the wall clock, and beside it in the same run the same
// level's whole rounds without a window. Offscreen unless QT_QPA_PLATFORM says otherwise (xcb under Xvfb: the
// window drawn as on a desktop).
#include "benchmain.h"
#include "headless.h"
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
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

struct WindowRun {
    int rounds = 0;  // deals made and played through (a redeal counts as one, as in the headless count)
    double cpuSeconds = 0;
    double wallSeconds = 0;
};

// Starts the program's window, plays `rounds` AutoPlay rounds at the skill, "Quickly", and closes the window.
// The deals are looked at whenever the event loop wakes or goes to sleep (the passes the program makes anyway: no
// timer of the count's own) and the session is stopped after the deal that begins round `rounds` + 1; only the
// session is timed.
WindowRun AutoPlayInWindow(int skill, int rounds) {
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
    ResetProgramState();
    layout.screenWidth = 1280;
    layout.screenHeight = 1024;
    auto window = std::make_unique<MainForm>();
    QObject::connect(window->Timer2, &QTimer::timeout, window.get(), [] { Timer2_Timer(); });
    Form_Load();
    for (int i = 0; i < 20000 && !shell.StartupComplete && !shell.ProgramEnded; ++i) WaitAMoment(5);
    WindowRun run;
    int firstDeal = -1, lastDeal = -1;  // the session's first deal and the last seen (its end gives back the
                                        // player's own game, and with it the count from before)
    auto look = [&] {
        if (!autoPlay.AutoPlayActive || !autoPlay.AutoSessionActive) return;
        if (firstDeal < 0) firstDeal = game.DealsMade;
        lastDeal = game.DealsMade;
        if (lastDeal - firstDeal > rounds) EnactAutoPlay(false);
    };
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    const auto awake = QObject::connect(loop, &QAbstractEventDispatcher::awake, look);
    const auto asleep = QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, look);
    const double cpu = ProcessSeconds();
    const auto wall = std::chrono::steady_clock::now();
    autoPlay.AutoPlayerMode = true;
    autoPlay.TutorialActive = false;
    EnactAutoPlay(true);
    run.cpuSeconds = ProcessSeconds() - cpu;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    run.rounds = firstDeal < 0 ? 0 : lastDeal - firstDeal - 1;  // the last deal begun is not played through
    QObject::disconnect(awake);
    QObject::disconnect(asleep);
    window.reset();
    CloseMutex();
    return run;
}

// Rounds per second of processor time and of the wall clock, at the Standard and the Master automatic player.
void BM_AutoPlayInWindow(benchmark::State& state) {
    const int skill = static_cast<int>(state.range(0));
    constexpr int kRounds = 150;
    WindowRun total;
    for (auto _ : state) {
        const WindowRun run = AutoPlayInWindow(skill, kRounds);
        state.SetIterationTime(run.wallSeconds);
        total.rounds += run.rounds;
        total.cpuSeconds += run.cpuSeconds;
        total.wallSeconds += run.wallSeconds;
    }
    state.counters["rounds_per_cpu_s"] = total.rounds / total.cpuSeconds;
    state.counters["rounds_per_s"] = total.rounds / total.wallSeconds;
    state.counters["cores"] = total.cpuSeconds / total.wallSeconds;
}
BENCHMARK(BM_AutoPlayInWindow)->Arg(2)->Arg(5)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window's rounds per processor second beside the same level's headless rounds, in one run: headless first,
// then the window, then headless again (the mean of the two headless figures, so that a change of the machine's
// load during the run weighs on both sides).
void BM_WindowBesideHeadless(benchmark::State& state) {
    const int skill = static_cast<int>(state.range(0));
    constexpr int kWindowRounds = 150, kHeadlessRounds = 3000;
    double headlessCpu = 0, windowCpu = 0;
    int headless = 0, window = 0;
    for (auto _ : state) {
        for (int half = 0; half < 2; ++half) {
            const double cpu = ProcessSeconds();
            {
                HeadlessRounds session(skill);
                for (int n = 0; n < kHeadlessRounds / 2; ++n) session.PlayOne();
                headless += session.deals;
            }
            headlessCpu += ProcessSeconds() - cpu;
            if (half == 1) break;
            const WindowRun run = AutoPlayInWindow(skill, kWindowRounds);
            windowCpu += run.cpuSeconds;
            window += run.rounds;
        }
    }
    const double h = headless / headlessCpu, w = window / windowCpu;
    state.counters["headless_rounds_per_cpu_s"] = h;
    state.counters["window_rounds_per_cpu_s"] = w;
    state.counters["headless_over_window"] = h / w;  // the goal: at most 50
    std::fprintf(stderr, "skill %d: window %.1f rounds per cpu second, headless %.1f: the window at 1/%.1f\n", skill,
                 w, h, h / w);
}
BENCHMARK(BM_WindowBesideHeadless)->Arg(2)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
