/*
 * Draws the melds as columns of overlapping cards on one mat box and keeps their records cut to a
 * length that fits its height. ShowMeld and ShowAllMelds settle the records and the column spacing
 * first, then size the mat, then hand each card to PutImageMeld. The records and their count live
 * in game, the spacing, row step and overlap flag in carddisp, so a change to the number of
 * columns has to be followed by a new width check. Without a window the mat pointer is null: sizes
 * then come from carddisp and drawing drops out, while the records are still joined and cut.
 */
#include "table/cards/meldmat.h"

#include <cmath>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "game/moves/movesstate.h"
#include "table/pointer.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/selectors.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddispstate.h"
#include "table/images/animation.h"
#include "table/layout.h"
#include "table/statusbarstate.h"
#include "table/tablesurface.h"
#include "table/cards/handdisplay.h"

namespace {
PictureBox* Mat() { return TableBoxes() ? TableBoxes()->MeldArea : nullptr; }
int TableWidth() { return TableBoxes() ? TableBoxes()->Table->width() : carddisp.TableWidth; }
MeldRecord& Meld(int m) { return game.MeldTable(m); }

void ShowMat() {
    if (PictureBox* mat = Mat(); mat && mat->isHidden()) mat->show();
}
void RefreshMat() {
    if (PictureBox* mat = Mat()) mat->Refresh();
}
// A width or height of zero or less is skipped, so callers can pass what remains below a column
// without testing whether anything does.
void ClearMatRect(double x, double y, double w, double h) {
    if (PictureBox* mat = Mat(); mat && w > 0 && h > 0) BoxClear(*mat, x, y, w, h, prefs.MatColor);
}
}  // namespace

int MeldAreaWidth() { return Mat() ? Mat()->width() : carddisp.MeldAreaWidth; }
int MeldAreaHeight() { return Mat() ? Mat()->height() : carddisp.MeldAreaHeight; }
void SetMeldAreaWidth(double width) {
    // The mirror takes the rounded width as it is, and the box gets the same value held at zero or
    // above.
    carddisp.MeldAreaWidth = static_cast<int>(std::lrint(width));
    if (PictureBox* mat = Mat()) mat->resize(std::max(carddisp.MeldAreaWidth, 0), mat->height());
}

void PaintMeldMat() {
    Guard("Carddisp:PaintMeldMat", [] { ClearMatRect(0, 0, MeldAreaWidth(), MeldAreaHeight()); });
}

void HideMeldMat() {
    if (PictureBox* mat = Mat()) mat->hide();
}

void RefreshMeldMat() { RefreshMat(); }

// Cards of a column must be drawn from j = 1 upward, because each lies one row step lower over the
// one before. Without true corners only the visible slice is copied: the column spacing wide,
// except in the last column, and one row step high, except for the last card.
void PutImageMeld(int i, int j, bool clearBelow) {
    Guard("Carddisp:PutImageMeld", [&] {
        const int card = Meld(i).Cards(j);
        SetImageCoords(card);
        // Dividing by 10 drops the last digit of the code before comparing, so 123 and 127 count
        // as the same card. The matching card is drawn inverted.
        const quint32 rop = game.HilitedDiscard != 0 && card / 10 == game.HilitedDiscard / 10 && !prefs.NoDiscardHilite
                                ? quint32(NOTSRCCOPY)
                                : quint32(SRCCOPY);
        const bool slices = !carddisp.TrueCornersActive;
        const int spacing = static_cast<int>(carddisp.MeldSpacing);
        const int w = slices && i < game.MeldCount ? spacing : layout.CardWidth;
        int h = slices && j < Meld(i).Count ? carddisp.MeldRowStep : layout.CardHeight;
        // Taken at the first card of a column: where the column to the right ends. With 3 cards
        // there, a step of 20 and a card height of 96 this is 2 * 20 + 96 = 136. The patch at the
        // end of the method starts from it and moves it down.
        if (i < game.MeldCount && j == 1)
            carddisp.NextColumnBottom = (Meld(i + 1).Count - 1) * carddisp.MeldRowStep + layout.CardHeight;
        const int height = MeldAreaHeight();
        const int top = (j - 1) * carddisp.MeldRowStep;
        // Cuts the copy at the mat's lower edge: a card at 180 with height 96 on a mat of 250
        // keeps 96 - 26 = 70 rows.
        if (top + h > height) h -= top + h - height;
        PictureBox* mat = Mat();
        if (!mat) return;
        if (mat->isHidden()) {
            mat->show();
            ClearMeldArea(true);
        }
        const int x = (i - 1) * spacing;
        CrdBlt(*mat, x, top, w, h, carddisp.ImageSrcX, carddisp.ImageSrcY, rop);
        if (clearBelow) {
            const int room = height - top - h;
            if (room > 0) {
                ClearMatRect(x, top + h, w, room);
                mat->Refresh();
            }
        }
        // A squeezed column copies a strip only as wide as the spacing, which is enough while the
        // next column covers the rest. Below that column's end the missing part of the card would
        // show, so it is added here. With the next column ending at 136 and a step of 20, card 7
        // reaches 140 and adds 4 rows, card 8 adds 20, and the last card adds its whole height.
        if (slices && i < game.MeldCount && carddisp.MeldOverlap) {
            const int bottom = top + h;
            if (carddisp.NextColumnBottom < height && bottom > carddisp.NextColumnBottom) {
                const int a = std::min(layout.CardWidth - w, spacing);
                int b = bottom - carddisp.NextColumnBottom;
                if (carddisp.NextColumnBottom + b > height) b = height - carddisp.NextColumnBottom;
                CrdBlt(*mat, i * spacing, carddisp.NextColumnBottom, a, b, carddisp.ImageSrcX + spacing,
                       carddisp.ImageSrcY + h - b, rop);
                carddisp.NextColumnBottom += b;
            }
        }
    }, i, j, clearBelow);
}

bool CheckMeldHeight(int m) {
    bool split = false;
    Guard("Carddisp:CheckMeldHeight", [&] {
        if (Meld(m).Count * carddisp.MeldRowStep < MeldAreaHeight()) return;
        // Records 1..19 hold melds: with no record free the meld stays whole and its column is cut at the bottom.
        if (game.MeldCount >= 19) return;
        // Moves the records up from the top end, so each is copied before its place is
        // overwritten. This leaves m + 1 free for the lower part.
        for (int r = game.MeldCount; r >= m + 1; --r) game.MeldTable(r + 1) = game.MeldTable(r);
        MeldRecord& upper = Meld(m);
        MeldRecord lower;
        // The first c - 1 cards stay in the upper record and the rest move to the lower one. Ten
        // cards give c = 6, so 5 and 5; seven give c = 5, so 4 and 3.
        const int c = upper.Count < 8 ? upper.Count - 2 : 6;
        for (int k = c; k <= upper.Count; ++k) lower.Cards(k - c + 1) = upper.Cards(k);
        lower.Count = upper.Count - c + 1;
        upper.Count = c - 1;
        // The lower record takes over the low end and the upper one starts just above it. A run
        // from 1 to 10 cut 5 and 5 becomes 6 to 10 in record m and 1 to 5 in record m + 1.
        lower.Low = upper.Low;
        upper.Low = lower.Low + lower.Count;
        lower.High = upper.Low - 1;
        lower.Suit = upper.Suit;
        // The lower part keeps the original kind while the upper becomes a plain run.
        // ConsolidateMelds takes the kind from the lower part, so joining the two restores it.
        lower.Kind = upper.Kind;
        upper.Kind = MeldRun;
        game.MeldTable(m + 1) = lower;
        ++game.MeldCount;
        split = true;
    }, m);
    return split;
}

int ConsolidateMelds() {
    return GuardOr("Carddisp:ConsolidateMelds", 0, [] {
        const int start = game.MeldCount;
        if (start >= 2) {
            for (int i = 1; i < game.MeldCount; ++i) {
                MeldRecord& a = Meld(i);
                const MeldRecord& b = Meld(i + 1);
                // Neighbours join when the suit agrees, neither is a set, and the first starts
                // right above the end of the second: Low 6 after High 5 fits.
                if (a.Suit != b.Suit || a.Kind == MeldSet || b.Kind == MeldSet || a.Low - 1 != b.High) continue;
                for (int k = 1; k <= b.Count; ++k) a.Cards(a.Count + k) = b.Cards[k];
                a.Count += b.Count;
                a.Low = b.Low;
                a.Kind = b.Kind;
                // Closes the gap and blanks the freed last record. It has to come after the
                // copying above, since b refers to the place that is overwritten first.
                for (int r = i + 1; r < game.MeldCount; ++r) game.MeldTable(r) = game.MeldTable(r + 1);
                game.MeldTable(game.MeldCount) = MeldRecord{};
                --game.MeldCount;
            }
        }
        // The count is read again on each pass, so a lower part that was just cut off is itself
        // checked in the next one.
        for (int i = 1; i <= game.MeldCount; ++i) CheckMeldHeight(i);
        if (game.MeldCount != start) CheckMeldOverlaps();
        return game.MeldCount;
    });
}

void CheckMeldWidth() {
    Guard("Carddisp:CheckMeldWidth", [] {
        // The mat's width here is still the one before the new column, hence the extra card width
        // in the test. With a table of 600, a card of 71 and 9 melds the spacing becomes 524 / 8,
        // rounded down to 65.
        if (layout.CardWidth + MeldAreaWidth() + 5 > TableWidth() && game.MeldCount > 1)
            carddisp.MeldSpacing = std::floor(double(TableWidth() - layout.CardWidth - 5) / (game.MeldCount - 1));
        if (carddisp.MeldSpacing > layout.CardWidth) carddisp.MeldSpacing = layout.CardWidth;
        else carddisp.MeldOverlap = true;
    });
}

// Works out the width from the number of columns, not from the box, then resizes the mat to match.
// Used after joins or cuts changed that number.
void CheckMeldOverlaps() {
    Guard("Carddisp:CheckMeldOverlaps", [] {
        ResetMeldOverlap();
        const double w = std::lrint((game.MeldCount - 1) * carddisp.MeldSpacing + layout.CardWidth);
        if (w + 2 > TableWidth() && game.MeldCount > 1) {
            carddisp.MeldSpacing = std::floor(double(TableWidth() - layout.CardWidth - 2) / (game.MeldCount - 1));
            carddisp.MeldOverlap = true;
        }
        if (carddisp.MeldSpacing > layout.CardWidth) carddisp.MeldSpacing = layout.CardWidth;
        SetMeldAreaWidth((game.MeldCount - 1) * carddisp.MeldSpacing + layout.CardWidth);
    });
}

void ResetMeldOverlap() {
    Guard("Carddisp:ResetMeldOverlap", [] {
        // Only a spacing of exactly half a card plus one is widened again, 36 for a card of 71.
        // Other squeezed spacings stay as they are.
        if (carddisp.MeldSpacing == layout.CardWidth / 2 + 1) carddisp.MeldSpacing = layout.CardWidth;
        if (carddisp.MeldSpacing == layout.CardWidth) carddisp.MeldOverlap = false;
    });
}

void ShowMeld(int m) {
    Guard("Carddisp:ShowMeld", [&] {
        const bool ownPointer = game.PlayStatus != psOpponentsTurn;
        if (ownPointer) MouseInhibit(true);
        const int oldWidth = MeldAreaWidth();
        if (moves.MeldCandidate) {
            // The count must include the new meld before CheckMeldWidth runs, because the spacing
            // is divided over it.
            game.MeldCount = moves.MeldIndex;
            CheckMeldWidth();
            if (Mat() && Mat()->isHidden()) ClearMeldArea(true);
        }
        const bool split = CheckMeldHeight(m);
        if (split) CheckMeldWidth();
        int first = m, last = m;
        bool clearBelow = false;
        if (split || (carddisp.MeldOverlap && moves.MeldCandidate)) {
            first = 1;
            last = game.MeldCount;
            clearBelow = true;
        }
        ShowMat();
        const double target = (game.MeldCount - 1) * carddisp.MeldSpacing + layout.CardWidth;
        if (MeldAreaWidth() != static_cast<int>(std::lrint(target))) {
            SetMeldAreaWidth(target);
            const double x = (game.MeldCount - 1) * carddisp.MeldSpacing;
            ClearMatRect(x, 0, MeldAreaWidth() - x, MeldAreaHeight());
            RefreshMat();
        }
        // Right to left, because a column with clearBelow wipes the strip under itself. The left
        // neighbour may put the uncovered part of its own cards there, and that has to come
        // afterwards.
        for (int k = last; k >= first; --k) {
            const int count = Meld(k).Count;
            for (int j = 1; j <= count; ++j) {
                if (j < count) {
                    PutImageMeld(k, j, false);
                } else {
                    if (clearBelow && k == last && MeldAreaWidth() > oldWidth && moves.MeldCandidate) {
                        const int y = (count - 1) * carddisp.MeldRowStep + layout.CardHeight;
                        ClearMatRect(oldWidth, y, layout.CardWidth, MeldAreaHeight() - y);
                        RefreshMat();
                    }
                    PutImageMeld(k, j, clearBelow);
                }
                if (carddisp.MeldOverlap) HideFloatCard();
            }
            RefreshMat();
        }
        const int melds = game.MeldCount;
        for (int i = 1; i <= melds; ++i) {
            // ShowAllMelds joins, cuts and draws the whole mat again, so one split is enough to
            // end the loop.
            if (CheckMeldHeight(i)) {
                ShowAllMelds(selNormal);
                break;
            }
        }
        HideFloatCard();
        if (ownPointer) MouseInhibit(false);
        // Automatic play passes through the loop at most once per slice.
        if (autoPlay.AutoPlayActive) TimeSlicedEvents();
        else if (game.PlayStatus == psDealing) GoDoEvents();
    }, m);
}

void ShowAllMelds(int mode) {
    Guard("Carddisp:ShowAllMelds", [&] {
        if (game.StartButtonArmed) return;
        ClearMeldArea(false);
        // Must be off before ShowMeld runs below, which would otherwise replace the count with
        // moves.MeldIndex and undo what ConsolidateMelds settled.
        moves.MeldCandidate = false;
        const int status = game.PlayStatus;
        carddisp.TrueCornersActive = prefs.TrueCorners;
        if (mode == selNormal) {
            const int n = ConsolidateMelds();
            for (int m = 1; m <= n; ++m) ShowMeld(m);
            return;
        }
        for (int b = 1; b <= game.MeldCount; ++b)
            for (int e = 1; e <= Meld(b).Count; ++e) PutImageMeld(b, e, false);
        RefreshMat();
        SetPlayStatus(status);
    }, mode);
}

void UpdateMeldDisplay(int m) {
    Guard("Carddisp:UpdateMeldDisplay", [&] {
        // Overlapping columns with true corners take two passes. ShowMeld first runs with slices
        // to settle cuts, spacing and mat width; then the mat is painted over and whole cards are
        // drawn from left to right, each column lying over the one before.
        if (prefs.TrueCorners && (layout.CardWidth + MeldAreaWidth() + 2 > TableWidth() || carddisp.MeldOverlap)) {
            carddisp.TrueCornersActive = false;
            ShowMeld(m);
            PaintMeldMat();
            carddisp.TrueCornersActive = prefs.TrueCorners;
            ShowAllMelds(selAlternative);
            return;
        }
        carddisp.TrueCornersActive = prefs.TrueCorners;
        ShowMeld(m);
    }, m);
}

int MeldContaining(int card) {
    int found = 0;
    Guard("Carddisp:MeldContaining", [&] {
        const int melds = game.MeldCount;
        for (int m = 1; m <= melds && !found; ++m)
            for (int k = 1; k <= Meld(m).Count; ++k)
                if (Meld(m).Cards(k) / 10 == card / 10) {
                    found = m;
                    break;
                }
    }, card);
    return found;
}

void ResetMeldArray() {
    Guard("Carddisp:ResetMeldArray", [] {
        for (auto& m : game.MeldTable) m = MeldRecord{};
        game.MeldCount = 0;
        // Cleared together with the count, since ShowMeld copies this index into it.
        moves.MeldIndex = 0;
    });
}

void ShowMeldDesc(const QString& text, double x, double y) {
    Guard("Carddisp:ShowMeldDesc", [&] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        PictureBox& tip = *f->picTip;
        QFont font = f->picScoresheet->font();
        font.setBold(false);
        tip.setFont(font);
        tip.setProperty("BorderStyle", 1);
        tip.resize(tip.TextWidth(text) + 4, tip.TextHeight(text) + 4);
        tip.Cls();
        tip.Box(0, 0, tip.width() - 1, tip.height() - 1, Qt::black, false);
        tip.CurrentX = 0;
        tip.CurrentY = 0;
        tip.Print(text);
        // Centres the tip on x with its lower edge one pixel above y, converted from mat to window
        // position. The font is set before the text is measured, so the size fits.
        tip.move(static_cast<int>(f->MeldArea->x() + x - tip.width() / 2.0),
                 static_cast<int>(f->MeldArea->y() + y - tip.height() - 1));
        tip.raise();
        tip.show();
        tip.Refresh();
    }, text, x, y);
}
