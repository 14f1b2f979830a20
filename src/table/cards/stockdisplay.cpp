/*
 * Draws the stock and the discard pile and carries a stock card to the pile or into the opponent's
 * hand. Both transfers follow the same course: a floating card covers the way, game's arrays and
 * StockPtr change, the boxes are redrawn, and the floating card is hidden last. StockPtr is the
 * 1-based index of the next stock card and is past StockSize once the stock is used up, which also
 * decides how the stock looks. Where the window is missing the drawing is skipped, but the game
 * state and the mirrors in carddisp are still updated.
 */
#include "table/cards/stockdisplay.h"

#include <cmath>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "game/moves/movesstate.h"
#include "game/moves/tableinputstate.h"
#include "game/scoring/scoringstate.h"
#include "game/upcalls.h"
#include "media/sound.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddisp.h"
#include "table/cards/handdisplay.h"
#include "table/images/animation.h"
#include "table/layout.h"
#include "table/pointer.h"
#include "table/statusbar.h"
#include "table/tablesurface.h"

namespace {
// Strip column of the back in use (the design's backs 1..6, else the user's own back in cell 11).
int BackColumn() { return prefs.CardPicture >= 1 && prefs.CardPicture < 7 ? prefs.CardPicture + 1 : 11; }
// Columns in the fifth row of the card strip, the same row that holds the backs.
constexpr int EmptyStockColumn = 8;
constexpr int NoStockColumn = 10;

void DrawDeckCell(PictureBox& deck, int column, quint32 rop) {
    // Columns lie CardSize apart in the strip while CardWidth pixels are copied, so the two must
    // not be exchanged.
    CrdBlt(deck, 0, 0, layout.CardWidth, layout.CardHeight, column * layout.CardSize, 4 * layout.CardHeight, rop);
}

void ShowAndRefresh(PictureBox& box) {
    if (box.isHidden()) box.show();
    box.Refresh();
}
}  // namespace

void ShowDeck() { ShowDeckBack(SRCCOPY); }

void ShowDeckBack(int rasterOp) {
    Guard("Carddisp:ShowDeckBack", [&] {
        TableSurface* f = TableBoxes();
        // Set before the window test, so the flag is right for the rules without a window too.
        tableInput.DeckFaceShown = false;
        if (!f) return;
        if (rasterOp != 999 && f->Table->isHidden()) {
            f->Table->show();
            Effect3D(*f->Table, false, false);
            f->picScoresheet->show();
        }
        // 999 is a request, not a raster operation, and has to be turned into a plain copy before
        // it reaches the drawing.
        const quint32 rop = rasterOp == 999 ? quint32(SRCCOPY) : quint32(rasterOp);
        ClearDeckBox();
        const int column = game.StockPtr > game.StockSize ? EmptyStockColumn : BackColumn();
        DrawDeckCell(*f->DeckBox, column, rop);
        ShowAndRefresh(*f->DeckBox);
    }, rasterOp);
}

void ShowDeckFace() {
    Guard("Carddisp:ShowDeckFace", [] {
        tableInput.DeckFaceShown = true;
        TableSurface* f = TableBoxes();
        if (!f) return;
        // StockPtr has to point at a card still in the stock; this method does not test for a
        // used-up one.
        SetImageCoords(game.Deck(game.StockPtr));
        CrdBlt(*f->DeckBox, 0, 0, layout.CardWidth, layout.CardHeight, carddisp.ImageSrcX, carddisp.ImageSrcY,
               SRCCOPY);
        ShowAndRefresh(*f->DeckBox);
    });
}

void PlaceDeckBox(int x, int y) {
    Guard("Carddisp:PlaceDeckBox", [&] {
        carddisp.DeckLeft = x;
        carddisp.DeckTop = y;
        if (TableSurface* f = TableBoxes()) f->DeckBox->move(x, y);
    }, x, y);
}

void ShowDeckNone() {
    Guard("Carddisp:ShowDeckNone", [] {
        tableInput.DeckFaceShown = false;
        TableSurface* f = TableBoxes();
        if (!f) return;
        ClearDeckBox();
        DrawDeckCell(*f->DeckBox, NoStockColumn, SRCCOPY);
        f->DeckBox->hide();
        f->DeckBox->Refresh();
    });
}

int StockCount() {
    return GuardOr("Carddisp:StockCount", 0, [] {
        // With 52 cards and StockPtr at 21 the count is 52 + 1 - 21 = 32; at 53 the stock is
        // empty. A pointer below 1 means nothing was taken yet, so the whole size is returned.
        if (game.StockPtr > game.StockSize) return 0;
        if (game.StockPtr >= 1) return game.StockSize + 1 - game.StockPtr;
        return game.StockSize;
    });
}

void PutImageDiscard(int card, int position) {
    Guard("Carddisp:PutImageDiscard", [&] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        PictureBox& pile = *f->DiscardArea;
        if (pile.isHidden()) {
            // The box is cleared while still hidden, so it does not come up with an earlier
            // picture.
            ClearDiscard(false);
            pile.show();
        }
        SetImageCoords(card);
        const int W = layout.CardWidth, H = layout.CardHeight;
        // The highlight flag wins and inverts the face. Otherwise the back is drawn when melds are
        // on the table, the player is not the knocker, ColorOppMelds is off and the opponent's
        // hand is closed. In the remaining cases the plain face is shown.
        if (carddisp.DiscardHilite(position)) {
            CrdBlt(pile, 0, 0, W, H, carddisp.ImageSrcX, carddisp.ImageSrcY, NOTSRCCOPY);
        } else if (game.Knocker != SeatPlayer && !prefs.ColorOppMelds && game.MeldCount != 0 && !game.OppFaceUp) {
            CrdBlt(pile, 0, 0, W, H, BackColumn() * layout.CardSize, 4 * H, SRCCOPY);
        } else {
            CrdBlt(pile, 0, 0, W, H, carddisp.ImageSrcX, carddisp.ImageSrcY, SRCCOPY);
        }
    }, card, position);
}

void ShowDiscard() {
    Guard("Carddisp:ShowDiscard", [] {
        if (game.StartButtonArmed) return;
        if (game.DiscardTop > 0) PutImageDiscard(game.DiscardPile(game.DiscardTop), 1);
        // Automatic play passes through the loop at most once per slice.
        if (autoPlay.AutoPlayActive) TimeSlicedEvents();
        else if (game.PlayStatus == psDealing) GoDoEvents();
    });
}

// The card must already be on game.DiscardPile. The box is disabled while it is resized and drawn,
// and the floating card goes only after the refresh, so the card stays in sight as one picture
// replaces the other.
void AddToDiscardDisplay() {
    Guard("Carddisp:AddToDiscardDisplay", [] {
        TableSurface* f = TableBoxes();
        if (f) {
            f->DiscardArea->setEnabled(false);
            f->DiscardArea->resize(layout.CardWidth, f->DiscardArea->height());
        }
        PutImageDiscard(game.DiscardPile(game.DiscardTop), game.DiscardTop);
        RefreshDiscardArea();
        HideFloatCard();
        if (f) f->DiscardArea->setEnabled(true);
    });
}

void RemoveDiscards(int position) {
    Guard("Carddisp:RemoveDiscards", [&] {
        const int newTop = position - 1;
        TableSurface* f = TableBoxes();
        // Nothing is left when the first card was taken: position 1 gives a new top of 0, and the
        // box shrinks to zero width.
        if (newTop <= 0) {
            ClearDiscard(true);
            if (f) f->DiscardArea->resize(0, f->DiscardArea->height());
            return;
        }
        if (prefs.TrueCorners) {
            ClearDiscard(true);
            ShowDiscard();
            return;
        }
        PutImageDiscard(game.DiscardPile(newTop), newTop);
        if (!f) return;
        // Wipes everything to the right of one card before the box is narrowed to that card, so no
        // old picture remains there when it is widened again.
        BoxClear(*f->DiscardArea, layout.CardWidth, 0, f->Table->width(), layout.CardHeight, prefs.MatColor);
        f->DiscardArea->Refresh();
        f->DiscardArea->resize(layout.CardWidth, f->DiscardArea->height());
    }, position);
}

void RefreshDiscardArea() {
    if (TableSurface* f = TableBoxes()) f->DiscardArea->Refresh();
}

void RedrawDiscardPile() {
    Guard("Carddisp:RedrawDiscardPile", [] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        PictureBox& pile = *f->DiscardArea;
        // One card width plus the spread for each further card: 5 cards with a spread of 3 and a
        // card of 71 give 4 * 3 + 71 = 83. An empty pile gives 0.
        const int width = game.DiscardTop > 0 ? (game.DiscardTop - 1) * carddisp.DiscardSpread + layout.CardWidth : 0;
        pile.resize(width, pile.height());
        ClearDiscard(false);
        ShowDiscard();
        pile.Refresh();
    });
}

void DeckToDiscard(int caller) {
    Guard("Carddisp:DeckToDiscard", [&] {
        // The card changes places before the flight starts. FloatCardToDeck counts on that: it
        // takes the card at StockPtr - 1 as the side to turn up.
        game.DiscardPile(++game.DiscardTop) = game.Deck(game.StockPtr);
        ++game.StockPtr;
        WaitForSilence();
        // A card the player dropped by hand is already over the pile and needs no flight. The
        // up-card skips it under QuickDeal.
        if (caller != PlayerDropTurn && !prefs.NoAnimation && (caller != UpcardTurn || !prefs.QuickDeal)) {
            FloatCardToDeck(false);
            const int x = carddisp.DiscardAreaLeft, y = carddisp.DiscardAreaTop;
            if (caller == UpcardTurn && !prefs.NoFlip) MoveFloatCard(0, true, x, y);
            else MoveFloatCard(1, false, x, y);
        }
        AddToDiscardDisplay();
        PlaySoundEffect(prefs.SoundCardPlace, false, false);
        HideFloatCard();
        if (caller != UpcardTurn) ShowDeckBack(SRCCOPY);
        DrawButtonDown(sidStock);
        if (caller != PlayerDropTurn) return;
        // The player took the stock card and discarded it in one gesture: the turn ends.
        if (prefs.OpponentSkill > scoring.GameSkill || game.TurnNo < 3) scoring.GameSkill = prefs.OpponentSkill;
        if (onlineLink.OnlineGame) {
            ShowStatusDisplay(10);
            // The single gesture is sent as two actions, taking from the stock and discarding,
            // with the discarded card in element 4 of the second.
            moves.TurnActions(1) = ActionRecord{};
            moves.TurnActions(1)[0] = actTakeStock;
            moves.TurnActions(2) = ActionRecord{};
            moves.TurnActions(2)[0] = actDiscard;
            moves.TurnActions(2)[4] = game.DiscardPile(game.DiscardTop);
            moves.TurnActionCount = 2;
            TransmitPlayerActions();
        }
        // The status has to change before OpponentsTurn is called, and the turn count and display
        // are brought up to date before it as well.
        SetPlayStatus(psOpponentsTurn);
        AutoMouseToDeck();
        TableSurface* f = TableBoxes();
        if (f) f->PlayerArea->setEnabled(true);
        ++game.TurnNo;
        DrawButtonDown(sidTurn);
        DisplayGameCounter();
        OpponentsTurn();
        if (game.PlayStatus == psRoundOver) {
            // The window is looked up again, because it may have gone while the opponent's turn
            // ran.
            if ((f = TableBoxes())) f->PlayerArea->setEnabled(true);
            EndRound();
        }
    }, caller);
}

// StockPtr still names the drawn card during the whole flight and moves on only after the card is
// in OppHand. The stock is redrawn after that, so taking the last card shows the empty look.
void DeckToOpponent() {
    Guard("Carddisp:DeckToOpponent", [] {
        if (prefs.NoAnimation) {
            if (!prefs.NoStockHilite) {
                if (game.OppFaceUp) ShowDeckFace();
                else ShowDeckBack(NOTSRCCOPY);
            }
            // Stands in for the flight: the automatic play speed if that is active, else 100 ms
            // for the quick display or 800 ms.
            WaitAMoment(autoPlay.AutoPlayActive ? prefs.AutoPlaySpeed : prefs.QuickDisplayActive ? 100 : 800);
        } else {
            if (!prefs.NoStockHilite) ShowDeckBack(NOTSRCCOPY);
            FloatCardToDeck(game.OppFaceUp);
        }
        // An open hand shows its gaps and a closed one does not, so the landing place differs.
        // With 12 slots, 2 gaps, a spacing of 15 and a left edge of 8 it is 188 for open and 158
        // for closed.
        const int offset = (game.OppFaceUp ? game.OppSlots : game.OppSlots - game.OppGaps) * carddisp.OppSpacing +
                           carddisp.OppLeft;
        if (!prefs.NoAnimation && !game.OppFaceUp && !prefs.NoStockHilite) {
            if (autoPlay.AutoPlayActive) WaitAMoment(prefs.AutoPlaySpeed);
            else if (!prefs.QuickDisplayActive) WaitAMoment(60);
            ShowFloatCard(SRCCOPY, 999);
            // Must follow the redraw, since it copies the floating picture. It also names the card
            // at StockPtr, where FloatCardToDeck had named the one before it.
            SetFlipInfo(1, 1, game.Deck(game.StockPtr));
        }
        MoveFloatCard(1, false, carddisp.OppAreaLeft + offset, carddisp.OppAreaTop);
        RefreshOpponent();
        game.OppHand(++game.OppSlots) = game.Deck(game.StockPtr);
        game.TookDiscard = prefs.DoubleGin ? 0 : 1;
        game.OppHeld = game.OppSlots - game.OppGaps;
        ++game.StockPtr;
        ShowDeckBack(SRCCOPY);
        // Sorted before it is shown, while the floating card still covers the end of the row.
        SortOpponent();
        WaitForSilence();
        ShowOpponent(true);
        HideFloatCard();
        PlaySoundEffect(prefs.SoundCardPlace, false, false);
        DrawButtonDown(sidStock);
    });
}
