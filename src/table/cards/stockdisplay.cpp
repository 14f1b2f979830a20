#include "table/cards/stockdisplay.h"

#include <algorithm>

#include "game/gamestate.h"
#include "platform/picturebox.h"
#include "ui/mainwindow.h"

// not built yet: the stock's drawing
void ShowDeck() {
    // not built yet: the stock's drawing; the box is shown, and the mat with it when hidden
    if (MainForm* f = MainWindow()) {
        f->DeckBox->show();
        if (!f->Table->isVisibleTo(f)) {
            f->Table->show();
            f->picScoresheet->show();
        }
    }
}
void ShowDeckFace() {}

int StockCount() {
    if (game.StockPtr < 1) return game.StockSize;
    return std::max(game.StockSize - game.StockPtr + 1, 0);
}
