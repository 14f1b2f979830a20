#include "table/cards/carddisp.h"

#include "game/ai/autoplay.h"
#include "game/gamectrl.h"
#include "game/moves/moves.h"
#include "online/link.h"
#include "platform/picturebox.h"
#include "prefs/prefs.h"
#include "shell/busygate.h"
#include "shell/entry.h"
#include "shell/icons.h"
#include "table/background.h"
#include "table/cards/cardcell.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/tableinput.h"

#include <algorithm>

#include <QCoreApplication>

CardDisplayState carddisp;

namespace {
void ClearHandBox(PictureBox& box) { BoxClear(box, 0, 0, box.width(), box.height(), prefs.MainTableColor); }
}  // namespace

void InitializeGame() {
    // not built yet: the drawing of the table; the wait for the Start button and the resets are real
    if (!game.StartButtonState && !game.DealStarted && !prefs.AutoStart && !autoPlay.AutoPlayActive &&
        !onlineLink.OnlineGame) {
        game.StartButtonState = true;
        ShowStartButton(true);
        {
            ScopedFlag free(tableInput.MouseInhibited, false);  // the Start button takes the click
            while (game.StartButtonArmed && !shell.EndingProgram)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        game.StartButtonState = false;
    }
    game.StockPtr = 0;
    ResetMeldArray();
    SetPlayStatus(game.PlayStatus);
    game.PlayerHiliteFlags.Fill(false);
    game.HiliteCount = 0;
}

void ResetMeldArray() {
    for (auto& m : game.MeldTable) m = MeldRecord{};
    game.MeldCount = 0;
    moves.MeldIndex = 0;
}

void DeckToDiscard(int) {
    // not built yet: the flight and the sound; the cards move
    game.DiscardPile(++game.DiscardTop) = game.Deck(game.StockPtr);
    ++game.StockPtr;
}

// not built yet: the drawing of hands and stock; the hand boxes are shown with their background
void ShowPlayer(bool) {
    ClearPlayer(false);
    if (MainForm* f = MainWindow()) f->PlayerArea->show();
}
void ShowOpponent(bool) {
    ClearOpponent();
    if (MainForm* f = MainWindow()) f->OpponentArea->show();
}
void ShowDeckBack(int) {}
void ShowDeckNone() {}

void SetHorizontalOffset(int cards) {
    // not built yet: the real layout; cards overlap to fit the table
    const int room = carddisp.TableWidth - layout.CardWidth - 4;
    carddisp.PlayerSpacing = cards > 1 ? std::min(layout.CardWidth / 2 + 4, room / (cards - 1)) : 0;
    carddisp.GapSlots = 2;
}

// not built yet: the drawing of hand, pile and melds
void UpdatePlayer(int, bool, bool) {}
void RefreshPlayer() {}
void AdjustPlayerDisplay() {}
void AdjustPlayerWidth() {}
void CheckPlayerSplit() {}
void ShowCardsOnTable(bool show, int) { carddisp.ShowingTableCards = show; }
void SelectedCardOnTable(double, double) {}

void ClearPlayerHilites() {
    game.PlayerHiliteFlags.Fill(false);
    game.HiliteCount = 0;
}

bool CheckSomeRemain() {
    int free = 0;
    int last = 0;
    for (int s = 1; s <= game.PlayerSlots; ++s) {
        if (game.PlayerHand[s] == EmptySlot || game.PlayerHiliteFlags[s]) continue;
        ++free;
        last = game.PlayerHand[s];
    }
    if (free == 0) return false;
    return !(free == 1 && game.TakenDiscard != 0 && last / 10 == game.TakenDiscard / 10);
}
void DeckToOpponent() {
    // not built yet: the flight; the card moves
    game.OppHand(++game.OppSlots) = game.Deck(game.StockPtr);
    game.OppHeld = game.OppSlots - game.OppGaps;
    ++game.StockPtr;
}

// not built yet: the drawing of the discard pile and the melds
void RemoveDiscards(int) {}
void PutImageDiscard(int, int) {}
void AddToDiscardDisplay() {}
void RefreshDiscardArea() {}
void UpdateMeldDisplay(int) {}

int MeldContaining(int card) {
    for (int m = 1; m <= game.MeldCount; ++m)
        for (int k = 1; k <= game.MeldTable(m).Count; ++k)
            if (game.MeldTable(m).Cards(k) / 10 == card / 10) return m;
    return 0;
}

// not built yet: the hands' drawing; the hand boxes get their background
void ClearPlayer(bool refresh) {
    carddisp.PlayerCleared = true;
    if (MainForm* f = MainWindow()) {
        ClearHandBox(*f->PlayerArea);
        if (refresh) f->PlayerArea->Refresh();
    }
}
void ClearOpponent() {
    if (MainForm* f = MainWindow()) ClearHandBox(*f->OpponentArea);
}

// not built yet: the pile, the opponent's row and the melds; the boxes are shown
void ShowDiscard() {
    ClearDiscard(false);
    if (MainForm* f = MainWindow()) f->DiscardArea->show();
}
void AdjustOpponentDisplay() {}
void CheckMeldOverlaps() {}
void ShowAllMelds(int) {
    if (MainForm* f = MainWindow()) f->MeldArea->show();
}
