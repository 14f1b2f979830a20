// Times one full redraw of a dealt table (both effect pictures on) at each card size, and a partial redraw: one
// card moved between the player's hand and the discard pile, the two places drawn again as play draws them. The
// window is shown (its boxes laid out at their sizes) and each redraw ends with the window painted from its boxes,
// as the screen gets it.
#include "benchmain.h"
#include "benchtable.h"
#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/prefs.h"
#include "table/cards/handdisplay.h"
#include "table/cards/stockdisplay.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "table/layoutstate.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"

namespace {
std::unique_ptr<MainForm> ShownTable(int size) {
    layout.screenWidth = 1280;  // a screen on which every card size fits
    layout.screenHeight = 1024;
    return DealtTable(size, false, true);
}

void BM_RedrawDisplay(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto form = ShownTable(size);
    for (auto _ : state) {
        RedrawDisplay();
        form->repaint();
    }
}
BENCHMARK(BM_RedrawDisplay)->Arg(58)->Arg(72)->Arg(90)->Arg(112)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The hand's fifth card and the pile's top card change places: the hand's row and the pile drawn again.
void BM_OneCardMoved(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    auto form = ShownTable(size);
    game.DiscardTop = 1;  // the stock's next card, in neither hand
    game.DiscardPile[1] = game.Deck[game.StockPtr];
    RedrawDiscardPile();
    constexpr int kSlot = 5;
    const QImage hand = form->PlayerArea->Image().copy(), pile = form->DiscardArea->Image().copy();
    std::swap(game.PlayerHand[kSlot], game.DiscardPile(game.DiscardTop));
    ShowPlayer(true);
    RedrawDiscardPile();
    if (form->PlayerArea->Image() == hand || form->DiscardArea->Image() == pile)
        state.SkipWithError("the moved card was not drawn");
    for (auto _ : state) {
        std::swap(game.PlayerHand[kSlot], game.DiscardPile(game.DiscardTop));
        ShowPlayer(true);
        RedrawDiscardPile();
        form->PlayerArea->repaint();
        form->DiscardArea->repaint();
    }
}
BENCHMARK(BM_OneCardMoved)->Arg(72)->Arg(112)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
