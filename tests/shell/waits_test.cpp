/*
 * Checks the program's waits against a real Qt event loop. The tests post short timers, call a
 * wait, and tell from counters, flags and a QElapsedTimer whether events were served and how long
 * it took. The waits take their rules from the globals autoPlay and general, so the fixture resets
 * program state before a test and autoPlay after it. Upper time bounds leave wide room for a
 * loaded machine. The last test swaps in a clock it moves by hand, so its results do not depend on
 * speed.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <type_traits>
#include <vector>

#include "game/ai/autoplaystate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"

namespace {
class Waits : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ClearUnhandledErrors();
    }
    void TearDown() override {
        autoPlay = {};
        // The responder goes before the events are served: a lambda installed by a test may refer
        // to locals of its body, which have ended by now.
        SetMessageResponder(nullptr);
        QCoreApplication::processEvents();
    }
};

// CPU time of the whole process, all threads together, in seconds. It hardly moves while the
// process sleeps, which sets it apart from wall time.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
}  // namespace

TEST_F(Waits, WaitAMomentKeepsTimersRunning) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    QElapsedTimer clock;
    clock.start();
    WaitAMoment(120);
    EXPECT_GE(clock.elapsed(), 120);
    // 120 ms have room for about 12 ticks of 10 ms; asking for 5 tolerates late timers on a busy
    // machine.
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(Waits, AWaitInsideAWait) {
    std::vector<const char*> order;
    qint64 innerTook = 0;
    // Fires halfway through the outer 40 ms, from within its event handling, so the inner wait
    // runs on top of the outer one's stack.
    QTimer::singleShot(20, [&] {
        order.push_back("inner start");
        QElapsedTimer inner;
        inner.start();
        WaitAMoment(60);
        innerTook = inner.elapsed();
        order.push_back("inner end");
    });
    QElapsedTimer clock;
    clock.start();
    WaitAMoment(40);
    order.push_back("outer end");
    // The outer wait goes on until the inner one returns, then ends at once: its time has passed.
    EXPECT_GE(innerTook, 60);
    // The inner wait starts after 20 ms and takes 60, so the outer one lasts at least 80 ms, twice
    // what it asked for.
    EXPECT_GE(clock.elapsed(), 80);
    EXPECT_EQ(order, (std::vector<const char*>{"inner start", "inner end", "outer end"}));
}

TEST_F(Waits, WaitingDoesNotKeepACoreBusy) {
    const double cpu = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    WaitAMoment(400);
    const double wall = static_cast<double>(clock.elapsed()) / 1000.0;
    EXPECT_GE(wall, 0.4);
    // Of 400 ms waited, less than 200 ms may be CPU time; a loop that polled without sleeping
    // would use nearly all of it.
    EXPECT_LT(CpuSeconds() - cpu, 0.5 * wall);
}

TEST_F(Waits, SkipRulesReturnWithoutAPass) {
    struct Case {
        const char* what;
        qint64 ms;
        bool interrupted;
        AutoPlayState flags;
    };
    AutoPlayState hint, noWait, fastAuto, fastOnly;
    hint.HintActive = true;
    noWait.NoWaitMode = true;
    fastAuto.FastAutoDisplay = true;
    fastAuto.AutoPlayActive = true;
    // With 5000 ms asked for, a wait that is not skipped breaks the 1000 ms bound. The zero case
    // is short either way, so there only the unhandled event shows the skip.
    const Case cases[] = {
        {"zero", 0, false, {}},
        {"interrupted", 5000, true, {}},
        {"hint", 5000, false, hint},
        {"no wait", 5000, false, noWait},
        {"fast automatic play", 5000, false, fastAuto},
    };
    for (const Case& c : cases) {
        autoPlay = c.flags;
        general.WaitInterrupted = c.interrupted;
        bool handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        QElapsedTimer clock;
        clock.start();
        WaitAMoment(c.ms);
        EXPECT_LT(clock.elapsed(), 1000) << c.what;
        EXPECT_FALSE(handled) << c.what << ": no event-loop pass";
        // The interrupted case starts with the flag set: the skipped wait uses it up, so it cannot
        // shorten a later one.
        EXPECT_FALSE(general.WaitInterrupted) << c.what;
        // Serves the timer while `handled` is still in scope, and proves that the event had been
        // pending throughout the wait.
        QCoreApplication::processEvents();
        EXPECT_TRUE(handled);
    }
    // FastAutoDisplay alone does not skip.
    autoPlay = fastOnly;
    autoPlay.FastAutoDisplay = true;
    QElapsedTimer clock;
    clock.start();
    WaitAMoment(30);
    EXPECT_GE(clock.elapsed(), 30);
}

TEST_F(Waits, InterruptionSetDuringAWaitShortensOnlyTheNext) {
    QTimer::singleShot(5, [] { general.WaitInterrupted = true; });
    QElapsedTimer clock;
    clock.start();
    WaitAMoment(50);
    EXPECT_GE(clock.elapsed(), 50);
    // The flag does not end the wait already running; it stays set until the next wait consumes
    // it.
    EXPECT_TRUE(general.WaitInterrupted);
    clock.restart();
    WaitAMoment(5000);
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(Waits, TutorialButtonShrinksThePause) {
    autoPlay.TutorialActive = true;
    autoPlay.TutorialButtonPressed = true;
    QElapsedTimer clock;
    clock.start();
    WaitAMoment(5000);
    EXPECT_GE(clock.elapsed(), 50);
    // The button cuts the 5000 ms down but does not skip the pause: at least 50 ms remain.
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST_F(Waits, AutomaticPlayEndsEachWaitAfterOnePass) {
    for (int variant = 0; variant < 2; ++variant) {
        autoPlay = {};
        autoPlay.AutoPlayActive = true;
        (variant == 0 ? autoPlay.AutoPlayerMode : autoPlay.TutorialActive) = true;
        int handled = 0;
        QTimer::singleShot(0, [&] { ++handled; });
        QElapsedTimer clock;
        clock.start();
        ForceWait(5000);
        EXPECT_LT(clock.elapsed(), 1000);
        // Exactly one pass: the wait ends early, yet pending events still get their turn, unlike
        // under the skip rules.
        EXPECT_EQ(handled, 1);
    }
    // A session of automatic play waits as usual.
    autoPlay.AutoSessionActive = true;
    QElapsedTimer clock;
    clock.start();
    // The flags of the second variant are still set here, so this shows that AutoSessionActive
    // overrides them.
    ForceWait(30);
    EXPECT_GE(clock.elapsed(), 30);
}

TEST_F(Waits, ForceWaitOfZeroMakesPasses) {
    int handled = 0;
    QTimer::singleShot(0, [&] { ++handled; });
    ForceWait(0);
    // A zero ForceWait still serves events, where WaitAMoment(0) returns without a pass.
    EXPECT_EQ(handled, 1);
}

TEST_F(Waits, GoDoEventsFlagsItsPass) {
    bool seen = false;
    // Starts as the opposite of the expected value, so the test also fails when the lambda never
    // runs.
    bool nestedClears = true;
    QTimer::singleShot(0, [&] {
        seen = general.InDoEvents;
        GoDoEvents();
        nestedClears = general.InDoEvents;  // a plain flag: the nested pass clears it
    });
    EXPECT_FALSE(general.InDoEvents);
    GoDoEvents();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(nestedClears);
    EXPECT_FALSE(general.InDoEvents);
}

TEST_F(Waits, ElapsedTimeIsAStopwatchThatNeverWraps) {
    static_assert(std::is_same_v<decltype(ElapsedTime(1)), qint64>);
    EXPECT_EQ(ElapsedTime(1), 0);
    ForceWait(30);
    // Argument 1 restarts the stopwatch and gives 0; argument 3 reads it and lets it run on.
    const qint64 first = ElapsedTime(3);
    EXPECT_GE(first, 30);
    EXPECT_GE(ElapsedTime(3), first);
    // A start long ago (beyond 32 bits of milliseconds, some 50 days) still reads as a positive time.
    general.stopwatchStart = -(qint64(1) << 33);
    // The start lies 2^33 = 8589934592 ms before zero, about twice the largest quint32, so a
    // result cut to 32 bits could not pass.
    EXPECT_GT(ElapsedTime(3), qint64(std::numeric_limits<quint32>::max()));
    EXPECT_EQ(ElapsedTime(1), 0);
    EXPECT_LT(ElapsedTime(3), 1000);
}

TEST_F(Waits, NestedWaitDoesNotRestartTheStopwatchOfItsCaller) {
    ElapsedTime(1);
    QTimer::singleShot(10, [] { WaitAMoment(20); });
    ForceWait(40);
    // Had the inner wait restarted the stopwatch 10 ms in, the reading after 40 ms would be only
    // about 30.
    EXPECT_GE(ElapsedTime(3), 40);
}

TEST_F(Waits, DoubleClickAdvisoryAtTheFourthThenEveryFiftyFourth) {
    std::vector<int> shownAt;
    int count = 0;
    MessageRequest last;
    // `count` is captured by reference and is the loop variable below, so each entry is the number
    // of the call that raised the message.
    SetMessageResponder([&](const MessageRequest& r) {
        shownAt.push_back(count);
        last = r;
        return 1;
    });
    for (count = 1; count <= 112; ++count) TrapDoubleClick();
    // The first message comes at call 4 and the next ones 54 calls apart: 4 + 54 = 58, 58 + 54 =
    // 112. The loop stops at 112 to take in the third.
    EXPECT_EQ(shownAt, (std::vector<int>{4, 58, 112}));
    EXPECT_EQ(last.title, "Rev Orari Advisory");
    EXPECT_EQ(last.style, 1);
    EXPECT_EQ(last.defaultButton, 1);
    EXPECT_EQ(last.captions, (QStringList{"OK", "", "", ""}));
    EXPECT_TRUE(last.text.startsWith("Rev Orari has noticed that you use double-clicks\nrather frequently.\n\n"));
    EXPECT_TRUE(last.text.endsWith("only (except\r\nwhen double-click AutoMelding)."));
    EXPECT_TRUE(last.text.contains("\n errors.\n"));
}

TEST_F(Waits, WaitForSilenceMakesAPass) {
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    WaitForSilence();
    EXPECT_TRUE(handled);
}

TEST_F(Waits, InputIsHandledDuringAWait) {
    PictureBox box;
    box.resize(10, 10);
    box.show();
    int presses = 0;
    QObject::connect(&box, &PictureBox::MouseDown, [&](int button, int, double, double) {
        if (button == 1) ++presses;
    });
    QTimer::singleShot(10, [&] {
        // postEvent takes ownership and deletes the event after delivery, so it must be on the
        // heap.
        QCoreApplication::postEvent(&box, new QMouseEvent(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    });
    WaitAMoment(60);
    EXPECT_EQ(presses, 1);
}

TEST_F(Waits, TimeSlicedEventsPassAtMostOncePerSliceOnTheProgramClock) {
    qint64 now = 5000;
    SetMsClock([&] { return now; });
    int fired = 0;
    auto post = [&] { QTimer::singleShot(0, [&] { ++fired; }); };
    EXPECT_TRUE(TimeSlicedEvents());  // the first call of a long loop passes
    post();
    // Any number of calls within the slice: no pass, the posted event waits.
    for (int i = 0; i < 1000; ++i) {
        now += i % 2;  // half a millisecond a call on average: 500 ms of work in all would be too much, stop at 9
        if (now - 5000 >= kEventSliceMs) break;
        EXPECT_FALSE(TimeSlicedEvents());
    }
    EXPECT_EQ(fired, 0);
    // Exactly one slice after the last pass is enough; the bound is inclusive.
    now = 5000 + kEventSliceMs;
    EXPECT_TRUE(TimeSlicedEvents());
    EXPECT_EQ(fired, 1);
    // Within an EventHold nothing passes, whatever the time; the event waits for the next slice after it.
    post();
    {
        const EventHold hold;
        now += 1000;
        EXPECT_FALSE(TimeSlicedEvents());
        // The hold also stops a direct GoDoEvents, not just the sliced calls.
        GoDoEvents();
        EXPECT_EQ(fired, 1);
    }
    EXPECT_TRUE(TimeSlicedEvents());
    EXPECT_EQ(fired, 2);
    // A loop of 100 ms of work in steps of 0.1 ms passes ten times.
    int passes = 0;
    const qint64 start = now;
    qint64 tenths = 0;
    // Whole milliseconds only: tenths 1 to 9 still read as `start`, and 10 is the first to move
    // the clock.
    SetMsClock([&] { return start + tenths / 10; });
    for (tenths = 1; tenths <= 1000; ++tenths)
        if (TimeSlicedEvents()) ++passes;
    // The last pass was at `start`, so passes fall at start + 10, + 20 and so on up to + 100,
    // which the final step, 1000 tenths, just reaches.
    EXPECT_EQ(passes, 10);
    // The installed clock refers to locals of this test and must be gone before they are.
    SetMsClock(nullptr);
}
