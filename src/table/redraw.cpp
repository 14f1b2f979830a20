// Clearing the table's boxes and the full redraw.
#include <cmath>

#include "prefs/prefsstate.h"
#include "game/gamestate.h"
#include "table/panels.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/pointers.h"
#include "shell/selectors.h"
#include "table/background.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddisp.h"
#include "table/cards/stockdisplay.h"
#include "table/images/cardimages.h"
#include "table/images/cardimagesstate.h"
#include "table/images/animation.h"
#include "table/layout.h"
#include "table/tutorialbar.h"
#include "table/statusbar.h"
#include "table/tablesurface.h"

namespace {
// The discard and meld mats: the mat picture in phase with the mat, or the mat colour.
void ClearMatBox(PictureBox& box, bool refresh) {
    // MatEffect -1 selects the picture. Any other value clears the box with Cls, and the refresh
    // argument then plays no part.
    if (prefs.MatEffect != -1) {
        box.Cls();
        return;
    }
    DrawBackground(box, 0, 0, box.width(), box.height(), *Icons().picTableCloth);
    if (refresh) box.Refresh();
}
}  // namespace

void ClearDeckBox() {
    Guard("Layout:ClearDeckBox", [] {
        if (layout.DisplayFrozen) return;
        TableSurface* f = TableBoxes();
        if (!f) return;
        PictureBox& deck = *f->DeckBox;
        // The deck box can stand on the mat or beside it. A left edge to the right of the table's
        // left edge counts as on the mat, and the box takes the mat's look from MatEffect;
        // otherwise, equal edges included, it takes the main background's look from TableEffect.
        if (deck.x() > f->Table->x()) {
            if (prefs.MatEffect == -1) DrawBackground(deck, 0, 0, deck.width(), deck.height(), *Icons().picTableCloth);
            else deck.Box(0, 0, deck.width(), deck.height(), f->Table->BackColor, true);
        } else {
            if (prefs.TableEffect == -1) DrawBackground(deck, 0, 0, deck.width(), deck.height(), *Icons().picBackground);
            else deck.Cls();
        }
    });
}

void ClearDiscard(bool refresh) {
    Guard("Layout:ClearDiscard", [&] {
        if (layout.DisplayFrozen) return;
        if (TableSurface* f = TableBoxes()) ClearMatBox(*f->DiscardArea, refresh);
    }, refresh);
}

void ClearMeldArea(bool refresh) {
    Guard("Layout:ClearMeldArea", [&] {
        if (layout.DisplayFrozen) return;
        if (TableSurface* f = TableBoxes()) ClearMatBox(*f->MeldArea, refresh);
    }, refresh);
}

void ClearMain() {
    Guard("Layout:ClearMain", [] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        int L = 0, T = 0;
        PaintToolbarStrip(L, T);
        if (prefs.TableEffect != -1) {
            f->Surface->Cls();
        } else {
            DrawBackgroundMain(L, T, MainOuterWidth(), MainOuterHeight());
            f->Surface->Refresh();
        }
        PaintTutorialBand();
    });
}

void ClearScoresheet() {
    Guard("Layout:ClearScoresheet", [] {
        if (layout.DisplayFrozen) return;
        TableSurface* f = TableBoxes();
        if (!f) return;
        f->picScoresheet->Cls();
        Effect3D(*f->picScoresheet, true, true);
    });
}

void ClearDisplay(int mode) {
    Guard("Layout:ClearDisplay", [&] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        // With selNormal the status bar and the mat go too and the main background is painted
        // again. In other modes those stay as they are, and just the panels, hands, melds and
        // piles are hidden and cleared.
        if (mode == selNormal) f->picStatusBar->hide();
        for (QWidget* w : {static_cast<QWidget*>(f->picBanner[0]), static_cast<QWidget*>(f->picBanner[1]),
                           static_cast<QWidget*>(f->picScoresheet), static_cast<QWidget*>(f->picRules),
                           static_cast<QWidget*>(f->OpponentArea), static_cast<QWidget*>(f->PlayerArea),
                           static_cast<QWidget*>(f->MeldArea), static_cast<QWidget*>(f->DiscardArea),
                           static_cast<QWidget*>(f->DeckBox)})
            w->hide();
        if (mode == selNormal) {
            ClearMain();
            f->Table->hide();
            ClearStatusBar();
        }
        ClearScoresheet();
        ClearOpponent();
        ClearPlayer(true);
        ClearMeldArea(true);
        ClearDiscard(true);
        ClearDeckBox();
    }, mode);
}

void RedrawDisplay() {
    Guard("Layout:RedrawDisplay", [] {
        if (layout.DisplayFrozen) return;
        TableSurface* f = TableBoxes();
        if (!f) return;
        HideFloatCard();
        ClearScoresheet();
        CheckScoremasts();
        CheckMainEffect(selAlternative, -1, -1);
        f->Surface->Refresh();
        CheckTableEffect();
        // The box is cleared over its whole area, so this has to come before ShowDeck.
        ClearDeckBox();
        ShowDeck();
        RedrawStatusBar(true);
        DrawButtonDown(sidStock);
        DisplayGameCounter();
        RedrawScoresheet(selNormal);
        f->picScoresheet->show();
        ShowRules();
        carddisp.MeldSplitAt = 6;
        // The smaller of a sixth of the card height and a fifth of the meld area's height. With
        // cards 96 high and an area 70 high that is min(16, 14) = 14, so the rows still fit a low
        // area.
        carddisp.MeldRowStep = static_cast<int>(std::nearbyint(
            std::min(layout.CardHeight / 6.0, double(f->MeldArea->height() / 5))));
        if (!game.RoundIdle) {
            PictureBox& pile = *f->DiscardArea;
            int width = layout.CardWidth;
            // The pile stays two pixels narrower than the mat: a card 71 wide on a mat 60 wide
            // gives 58. The max below keeps the width at 1 or more on a tiny mat.
            if (width + 2 > f->Table->width()) width = f->Table->width() - 2;
            pile.resize(std::max(width, 1), pile.height());
            ShowDiscard();
            pile.Refresh();
            AdjustOpponentDisplay();
            ShowOpponent(true);
            AdjustPlayerDisplay();
            ShowPlayer(true);
            carddisp.MeldSpacing = layout.CardWidth;
            if (game.MeldCount < 1) {
                ClearMeldArea(true);
            } else {
                // The spacing was just set back to a full card width. The overlap check must run
                // before the width is worked out, because the width is built from MeldSpacing.
                CheckMeldOverlaps();
                // One step for each card but the last, which shows in full: 4 cards at spacing 20
                // and card width 71 need 3 * 20 + 71 = 131.
                const int w = static_cast<int>((game.MeldCount - 1) * carddisp.MeldSpacing + layout.CardWidth);
                f->MeldArea->resize(std::max(w, 1), f->MeldArea->height());
                ShowAllMelds(selNormal);
            }
        } else {
            carddisp.MeldSpacing = layout.CardWidth;
            f->Table->show();
            if (game.GameNo % 2 == 0 && game.CutState != 0) {
                // The opponent cuts first on even games: its cut card is shown again.
                SetImageCoords(game.Deck[game.StockPtr]);
                CrdBlt(*f->OpponentArea, 0, 0, layout.CardWidth, layout.CardHeight, carddisp.ImageSrcX,
                       carddisp.ImageSrcY, SRCCOPY);
                f->OpponentArea->show();
            }
        }
        // The tip is raised after the bar so that it ends up on top of it.
        f->picStatusBar->raise();
        f->picTip->raise();
        if (game.StartButtonArmed) ShowDeckBack(SRCCOPY);
    });
}

void MatchScreenRatio(qreal ratio) {
    Guard("Layout:MatchScreenRatio", [&] {
        // Ratios below 1 count as 1, so the pictures are not kept at less than their plain size.
        const qreal r = ratio > 1.0 ? ratio : 1.0;
        IconsForm& icons = Icons();
        // The card pictures' ratio stands for that of the other holders, since the loop below sets
        // them together. An unchanged ratio ends here and costs no reload.
        if (icons.CardImages->Ratio() == r) return;
        for (PictureBox* holder : {icons.CardImages, icons.picBackground, icons.picTableCloth, icons.picfloattemp,
                                   icons.PlayerSuperSlideArea, icons.Buttons})
            holder->KeepRatio(r);
        RefreshPointerImage();
        // Before the first cards the start-up draws every picture at this ratio.
        if (!cardimages.CardImagesLoaded) return;
        // Each picture made again from its file at the new ratio, not the one in hand enlarged or shrunk.
        {
            ScopedFlag reload(cardimages.ReloadCardImages, true);
            LoadCards(layout.CardSize);
        }
        // Loading brings back the art with the background colour of its file, so ColorButtons has
        // to follow to match it to the bar again.
        LoadButtons();
        ColorButtons();
        // Both background pictures are marked as not loaded before the redraw, whose effect checks
        // come later.
        background.MainEffectLoaded = false;
        background.TableEffectLoaded = false;
        // Clearing hides the boxes and the mat; RedrawDisplay then brings them back with the new
        // pictures.
        ClearDisplay(selNormal);
        RedrawDisplay();
    }, ratio);
}
