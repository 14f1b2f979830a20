// The floating card on a dealt table (both effect pictures on, true corners) at the card sizes 72 and 112:
// - one frame: the card drawn and its corners sampled and painted at its next place, and the window repainted
//   where it was and where it is (what a drag does on every pointer move);
// - one frame of a flip: the stretched copy from the flip buffer, the outline, the move and the repaint;
// - whole flights on the real clock (rate 2 and 8 in the base time, mode 0; rate 2 from the stock to the hand,
//   mode 1): frames drawn per second, and the processor time against the wall time (the waits between frames
//   sleep in the event loop).
#include "benchmain.h"
#include "benchtable.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/prefs.h"
#include "shell/icons.h"
#include "table/cards/carddisp.h"
#include "table/images/animation.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"

namespace {

// Paints what changed now (the window's backing store), as the screen would get it.
void PaintNow(MainForm& form, const QRect& before) {
    const QRect after = form.picFloatCard->geometry();
    form.Surface->repaint(before.united(after));
}

void BM_FloatFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto form = DealtTable(size, true, true);
    FloatCardToDeck(true);
    const QRect table = form->Table->geometry();
    int i = 0;
    for (auto _ : state) {
        const int x = table.left() + (i * 7) % (table.width() - layout.CardWidth);
        const int y = table.top() + (i * 5) % (table.height() - layout.CardHeight);
        ++i;
        const QRect before = form->picFloatCard->geometry();
        GetFloatCorners(x, y, layout.CardWidth, layout.CardHeight);
        PositionFloatCard(x, y);
        ShowFloatCard(SRCCOPY, game.Deck[1 + i % 40]);
        PaintNow(*form, before);
    }
    HideFloatCard();
}
BENCHMARK(BM_FloatFrame)->Arg(72)->Arg(112)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FlipFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto form = DealtTable(size, true, true);
    FloatCardToDeck(false);
    SetFlipInfo(1, 1, game.Deck[5]);
    FlipFloat();
    PictureBox& card = *form->picFloatCard;
    const PictureBox& temp = *Icons().picfloattemp;
    const int W = layout.CardWidth, H = layout.CardHeight;
    const QRect table = form->Table->geometry();
    int i = 0;
    for (auto _ : state) {
        const int w = 3 + (i * 11) % (W - 3);
        const int x = table.left() + (i * 7) % (table.width() - W);
        ++i;
        const QRect before = card.geometry();
        card.setGeometry(x + (W - w) / 2, table.top() + 20, w, H);
        card.StretchBlt(1, 1, w - 2, H - 2, temp, 1, 1, temp.width() - 3, temp.height() - 2, SRCCOPY);
        card.Box(0, 0, w - 1, H, Qt::black, false);
        PaintNow(*form, before);
    }
    HideFloatCard();
}
BENCHMARK(BM_FlipFrame)->Arg(72)->Arg(112)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Whole flights on the real clock: the frames they reach per second, and how much of the flight the processor
// works (cpu/wall: 1 would be a core kept busy).
void BM_Flight(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto form = DealtTable(size, true, true);
    prefs.AnimationRate = static_cast<int>(state.range(1));
    const int mode = static_cast<int>(state.range(2));
    const QRect table = form->Table->geometry();
    const QRect hand = form->PlayerArea->geometry();
    double frames = 0, wallMs = 0, cpuMs = 0;
    bool out = true;
    for (auto _ : state) {
        FloatCardToDeck(false);
        SetFlipInfo(1, 1, game.Deck[7]);
        QElapsedTimer wall;
        wall.start();
        const std::clock_t cpu = std::clock();
        if (mode == 0) MoveFloatCard(0, true, out ? table.right() - layout.CardWidth : table.left(), table.top() + 30);
        else MoveFloatCard(1, false, hand.left() + carddisp.PlayerLeft, hand.top());
        cpuMs += 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;
        wallMs += double(wall.nsecsElapsed()) / 1e6;
        frames += floatCard.FramesDrawn;
        out = !out;
        HideFloatCard();
    }
    state.counters["fps"] = wallMs > 0 ? 1000.0 * frames / wallMs : 0;
    state.counters["cpu/wall"] = wallMs > 0 ? cpuMs / wallMs : 0;
}
BENCHMARK(BM_Flight)->Args({72, 2, 0})->Args({112, 2, 0})->Args({112, 8, 0})->Args({72, 2, 1})->Args({112, 2, 1})->Unit(benchmark::kMillisecond)->Iterations(10)
    ->UseRealTime();
}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
