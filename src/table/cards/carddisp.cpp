/*
 * Prepares the table for a deal and runs the view in which all 52 cards lie on the table and one
 * of them can be swapped into the player's hand. ShowCardsOnTable saves the state of the pile,
 * table and meld boxes when it opens the view and puts it back on closing. In between,
 * SelectedCardOnTable turns a click into a card by the same grid pitches that DrawTableCards drew
 * with, exchanges the two identities wherever they lie and asks for a fresh grid. It acts only
 * while moves.SelSlot names a hand slot, and opening the view resets that to 0.
 */
#include "table/cards/carddisp.h"

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "game/moves/movesstate.h"
#include "game/moves/tableinputstate.h"
#include "game/upcalls.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/selectors.h"
#include "table/background.h"
#include "table/cards/cardcell.h"
#include "table/layoutstate.h"
#include "table/statusbar.h"
#include "table/tableboxes.h"
#include "table/tablesurface.h"

#include <cmath>

CardDisplayState carddisp;

void InitializeGame() {
    Guard("Carddisp:InitializeGame", [] {
        if (!game.StartButtonState && !game.DealStarted && !prefs.AutoStart && !autoPlay.AutoPlayActive &&
            !onlineLink.OnlineGame) {
            ClearStatusBar();
            game.StartButtonState = true;
            ShowStartButton(true);
            {
                // The player's press of the start button must be accepted while the deal waits for it.
                ScopedFlag action(tableInput.ActionBusy, false), inhibited(tableInput.MouseInhibited, false),
                    mouseUp(tableInput.MouseUpBusy, false);
                // Events are handled here until the button is no longer armed. Testing
                // EndingProgram as well lets the program close while a deal is still waiting.
                while (game.StartButtonArmed && !shell.EndingProgram)
                    PassEvents(20);
            }
            game.StartButtonState = false;
        }
        game.StockPtr = 0;
        TableSurface* f = TableBoxes();
        if (f) {
            // A pile emptied to no width grows back to a card: what it uncovers is mat, not the box's own colour.
            f->DiscardArea->resize(layout.CardWidth, f->DiscardArea->height());
            ClearDiscard(false);
        }
        SetMeldAreaWidth(0);
        carddisp.MeldSpacing = layout.CardWidth;
        carddisp.MeldOverlap = false;
        carddisp.MeldSplitAt = 6;
        // MeldSplitAt must be set before this line. With a card 96 high and a meld area 400 high
        // the choice is between 96 / 6 = 16 and 400 / 5 = 80, so the step is 16; a very low area
        // makes the second value win.
        carddisp.MeldRowStep = SmallerOf(double(layout.CardHeight) / carddisp.MeldSplitAt,
                                         static_cast<int>(std::lrint(double(MeldAreaHeight()))) / 5);
        ResetMeldArray();
        EnableTableBox(boxTable, false);
        SetPlayStatus(game.PlayStatus);
        // Pile positions and hand slots share the upper bound of 70, so one loop resets both.
        // HiliteCount has to return to 0 together with the flags.
        for (int s = 1; s <= 70; ++s) {
            carddisp.DiscardHilite[s] = false;
            game.PlayerHiliteFlags[s] = false;
        }
        game.HiliteCount = 0;
    });
}

namespace {
// The grid pitches of the all-cards view over a table of that size.
double GridPitchX(int tableWidth) { return (tableWidth - layout.CardWidth - 2) / 12.0; }
// Four rows have three steps between them, and the last row ends 2 pixels above the bottom: height
// 400 and card height 96 give 302 / 3, so row 3 runs from 302 to 398. The 13 columns share 12
// steps in the same way.
double GridPitchY(int tableHeight) { return (tableHeight - layout.CardHeight - 2) / 3.0; }

// Replaces the identity of a code, keeping its tag digit.
int WithIdentity(int code, int identityOf) { return code % 10 + (identityOf / 10) * 10; }

void DrawTableCards(TableSurface& f) {
    PictureBox& table = *f.Table;
    // The mat's picture, or its plain colour while the mat effect is off.
    BoxClear(table, 0, 0, table.width(), table.height(), prefs.MatColor);
    const double px = GridPitchX(table.width()), py = GridPitchY(table.height());
    // CrdBlt takes its tint from this preference, so grey is lent to it while the grid is drawn,
    // and the player's own colour must be put back before returning.
    const int saved = prefs.CardHiliteColor;
    prefs.CardHiliteColor = 0xC0C0C0;
    double y = 0;
    for (int r = 0; r <= 3; ++r) {
        double x = 0;
        // Columns run from the two up to the ace, which counts as 14 here but is identity 1 of its
        // suit: in row 1, v = 13 gives code 260 and v = 14 gives code 140.
        for (int v = 2; v <= 14; ++v) {
            const int code = (v <= 13 ? 13 * r + v : 13 * r + 1) * 10;
            SetImageCoords(code);
            CrdBlt(table, static_cast<int>(std::lrint(x)), static_cast<int>(std::lrint(y)), layout.CardWidth,
                   layout.CardHeight, carddisp.ImageSrcX, carddisp.ImageSrcY, PlayerSeq(code) == 0 ? SRCCOPY : NOTSRCCOPY);
            x += px;
        }
        y += py;
    }
    table.Refresh();
    prefs.CardHiliteColor = saved;
}
}  // namespace

void ShowCardsOnTable(bool show, int mode) {
    Guard("Carddisp:ShowCardsOnTable", [&] {
        TableSurface* f = TableBoxes();
        if (!show) {
            CheckTableEffect();
            if (f) {
                if (carddisp.SavedDiscardVisible) {
                    f->DiscardArea->show();
                    f->DiscardArea->Refresh();
                    ShowDiscard();
                } else {
                    f->DiscardArea->hide();
                }
                f->Table->setEnabled(carddisp.SavedTableEnabled);
                f->MeldArea->setVisible(carddisp.SavedMeldVisible);
            }
            carddisp.ShowingTableCards = false;
            if (f) f->EnableMenus();
            return;
        }
        // Only selNormal saves the boxes' state. A redraw has to use selAlternative: the pile and
        // the meld mat are hidden by then, and saving again would make closing leave them hidden.
        if (mode == selNormal) {
            carddisp.ShowingTableCards = true;
            if (f) f->DisableMenus();
            if (f) {
                carddisp.SavedDiscardVisible = !f->DiscardArea->isHidden();
                carddisp.SavedTableEnabled = f->Table->isEnabled();
                carddisp.SavedMeldVisible = !f->MeldArea->isHidden();
                f->Table->setEnabled(true);
                f->DiscardArea->hide();
                f->MeldArea->hide();
            }
            ClearPlayerHilites();
            ShowPlayer(true);
            moves.SelSlot = 0;
        }
        if (f) DrawTableCards(*f);
    }, show, mode);
}

void SelectedCardOnTable(double x, double y) {
    Guard("Carddisp:SelectedCardOnTable", [&] {
        TableSurface* f = TableBoxes();
        const int width = f ? f->Table->width() : carddisp.TableWidth;
        const int height = f ? f->Table->height() : carddisp.TableHeight;
        const double px = GridPitchX(width), py = GridPitchY(height);
        int c = px > 0 ? static_cast<int>(std::floor(x / px)) : 0;
        int r = py > 0 ? static_cast<int>(std::floor(y / py)) : 0;
        r = std::clamp(r, 0, 3);
        c = std::max(c, 0);
        // The last column shows its card in full width, so a click there can give a column above
        // 12, and all of these mean the ace. With a pitch of 47.25, x = 600 gives column 12 and x
        // = 620 gives column 13; both become value 1.
        const int value = c + 2 >= 14 ? 1 : c + 2;
        const int code = (value + 13 * r) * 10;
        // Cards for which PlayerSeq is not 0 are the ones the grid tints, and they cannot be
        // chosen.
        if (moves.SelSlot == 0 || PlayerSeq(code) != 0) return;
        const int old = game.PlayerHand[moves.SelSlot];
        // The two cards trade places by identity while each entry keeps its own tag digit: with
        // code 270 and old 81, an entry 273 becomes 83 and an entry 81 becomes 271. The else keeps
        // an entry just changed from being changed back.
        for (int i = 1; i <= game.StockSize; ++i) {
            if (game.Deck[i] / 10 == code / 10) game.Deck[i] = WithIdentity(game.Deck[i], old);
            else if (game.Deck[i] / 10 == old / 10) game.Deck[i] = WithIdentity(game.Deck[i], code);
        }
        bool inOpp = false;
        for (int i = 1; i <= game.OppSlots; ++i) {
            if (game.OppHand[i] / 10 != code / 10) continue;
            game.OppHand[i] = WithIdentity(game.OppHand[i], old);
            inOpp = true;
            break;
        }
        if (inOpp && game.OppFaceUp && !game.CardsDealt) {
            SortOpponent();
            ShowOpponent(selNormal);
        }
        // The pile is searched only if the opponent did not hold the card, since a card lies in
        // one place at a time.
        if (!inOpp && game.DiscardTop > 0) {
            for (int i = 1; i <= game.DiscardTop; ++i) {
                if (game.DiscardPile[i] / 10 != code / 10) continue;
                game.DiscardPile[i] = WithIdentity(game.DiscardPile[i], old);
                break;
            }
        }
        game.PlayerHand[moves.SelSlot] = WithIdentity(game.PlayerHand[moves.SelSlot], code);
        ClearPlayerHilites();
        // Sorting can move cards to other slots, so the chosen slot number is dropped before it
        // goes stale.
        moves.SelSlot = 0;
        SortPlayer(selNormal);
        AdjustPlayerDisplay();
        ShowPlayer(true);
        ShowCardsOnTable(true, selAlternative);
    }, x, y);
}
