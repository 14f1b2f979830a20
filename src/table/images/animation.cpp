/*
 * Moves one floating card, or a small stack, over the table and weaves it into the player's row
 * while the hand slide is active. The FloatCardTo methods set size and place, sample the table
 * colours for the corners, draw the card and prepare its other side; MoveFloatCard then flies it
 * and HideFloatCard resets everything. All of them share floatCard, which holds the intended
 * state, and Float copies that state to the actual box. In the slide, SuperSlidePrepare composes
 * the row in a separate picture and SuperSlideApply copies it to the hand box, so they run in that
 * order. Waiting passes through the event loop, so the window has to be looked up again
 * afterwards.
 */
#include "table/images/animation.h"

#include <QCoreApplication>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/ai/autoplaystate.h"
#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "game/moves/movesstate.h"
#include "game/moves/tableinputstate.h"
#include "game/upcalls.h"
#include "media/sound.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/pointers.h"
#include "shell/selectors.h"
#include "table/background.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddispstate.h"
#include "table/cards/handdisplay.h"
#include "table/cards/meldmat.h"
#include "table/cards/stockdisplay.h"
#include "table/layout.h"
#include "table/tablesurface.h"

// The one state of the floating card. Code changes these fields first and then calls Float to
// bring the box into line.
FloatCardState floatCard;

namespace {
int Even(double v) { return static_cast<int>(std::nearbyint(v)); }  // halves to even

TableSurface* Win() { return TableBoxes(); }

// The floating card's box, put where the state says.
PictureBox* Float() {
    // Sets geometry and visibility only where they differ from the state, so it can be called
    // often. Gives null without a window, which callers test before drawing.
    TableSurface* f = Win();
    if (!f || !f->picFloatCard) return nullptr;
    PictureBox* b = f->picFloatCard;
    const QRect r(floatCard.Left, floatCard.Top, std::max(0, floatCard.Width), std::max(0, floatCard.Height));
    if (b->geometry() != r) b->setGeometry(r);
    if (b->isVisible() != floatCard.Visible) b->setVisible(floatCard.Visible);
    return b;
}

void KeepPicture() {
    // A deep copy, so later clearing or shrinking of the box leaves it untouched. PlaceFloat and
    // DrawFloatIntoRow take missing rows from it.
    if (const PictureBox* b = Float()) floatCard.Picture = b->Image().copy();
}

// Moves and sizes the card; rows it gets back come from its whole picture.
void PlaceFloat(int x, int y, int w, int h) {
    // Compared before the fields are overwritten. Only a growing box needs its picture again, for
    // instance when a card that was partly sunk into the row comes back up.
    const bool grows = w > floatCard.Width || h > floatCard.Height;
    floatCard.Left = x;
    floatCard.Top = y;
    floatCard.Width = w;
    floatCard.Height = h;
    PictureBox* b = Float();
    if (b && grows && !floatCard.Picture.isNull())
        b->BitBlt(0, 0, floatCard.Picture.width(), floatCard.Picture.height(), floatCard.Picture, 0, 0);
}

void RefreshFloat() {
    if (PictureBox* b = Float()) b->Refresh();
}

int BackSourceX() {
    return prefs.CardPicture >= 1 && prefs.CardPicture <= 6 ? (prefs.CardPicture + 1) * layout.CardSize
                                                             : 11 * layout.CardSize;
}

// One card cell (999 the back in use) at (x, y) of a box.
void DrawCell(PictureBox& box, int x, int y, int card, quint32 rop) {
    if (card == EmptySlot) {
        CrdBlt(box, x, y, layout.CardWidth, layout.CardHeight, BackSourceX(), 4 * layout.CardHeight, rop);
        return;
    }
    // Leaves the cell's place in carddisp.ImageSrcX and ImageSrcY, which the next call overwrites,
    // so the copy has to follow at once.
    SetImageCoords(card);
    CrdBlt(box, x, y, layout.CardWidth, layout.CardHeight, carddisp.ImageSrcX, carddisp.ImageSrcY, rop);
}

// The places of the table's boxes (client-area pixels); the display state's mirrors without a window.
QRect PlayerRect() {
    if (TableSurface* f = Win()) return f->PlayerArea->geometry();
    return {carddisp.PlayerAreaLeft, carddisp.PlayerAreaTop, PlayerAreaWidth(), layout.CardHeight};
}
QRect OpponentRect() {
    if (TableSurface* f = Win()) return f->OpponentArea->geometry();
    return {carddisp.OppAreaLeft, carddisp.OppAreaTop, OpponentAreaWidth(), layout.CardHeight};
}
QRect DeckRect() {
    if (TableSurface* f = Win()) return f->DeckBox->geometry();
    return {carddisp.DeckLeft, carddisp.DeckTop, layout.CardWidth, layout.CardHeight};
}
QRect DiscardRect() {
    if (TableSurface* f = Win()) return f->DiscardArea->geometry();
    return {carddisp.DiscardAreaLeft, carddisp.DiscardAreaTop, layout.CardWidth, layout.CardHeight};
}

// Sleeps in the event loop until the stopwatch shows more than `after` ms.
void WaitPast(double after) {
    for (;;) {
        const qint64 now = ElapsedTime(3);
        if (now > after) return;
        // Sleeps to the first whole millisecond past the limit: for 12.5 at a reading of 10 that
        // is 12 + 1 - 10 = 3. The loop then reads the stopwatch again in case the sleep ended
        // early.
        SleepInEvents(static_cast<qint64>(std::floor(after)) + 1 - now);
    }
}

// Steps 1..n, step i due at i ms on the stopwatch; a step found late is skipped. step(i) gives false to stop.
void PacedSteps(int n, const std::function<bool(int)>& step) {
    // Restarts the shared stopwatch that the readings below use, so a step must not restart it
    // itself.
    ElapsedTime(1);
    for (int i = 1; i <= n; ++i) {
        if (ElapsedTime(3) > i) continue;
        if (!step(i)) return;
        for (qint64 now = ElapsedTime(3); now < i; now = ElapsedTime(3)) SleepInEvents(i - now);
    }
}

// The squeeze of a spacing from s0 to nothing in n steps (at once without a window); gives each value to set.
void Squeeze(int s0, int n, const std::function<void(int)>& set) {
    if (!Win()) {
        set(0);
        return;
    }
    // From 15 in 6 steps the values are 12, 10, 7, 5, 2 and 0. A value of 1 already counts as 0,
    // and 0 ends the steps.
    PacedSteps(n, [&](int i) {
        int v = static_cast<int>(std::floor(s0 - static_cast<double>(s0) * i / n));
        if (v <= 1) v = 0;
        set(v);
        return v != 0;
    });
}

void SlideRedrawPlayer() {
    ClearPlayer(false);
    ShowPlayer(false);
}

// Finishes a group's flight to the stock.
void GroupArrived() {
    // The stock is drawn before the floating card is hidden, so a card is in sight throughout. 999
    // keeps a hidden mat hidden.
    ShowDeckBack(999);
    WaitForSilence();
    HideFloatCard();
    PlaySoundEffect(prefs.SoundCardPlace, false, false);
}

// ---- the hand slide's composition
PictureBox* Row() { return Icons().PlayerSuperSlideArea; }
// The slot of the card being dragged counts as empty, because that card is drawn separately as the
// floating one.
bool SlotBare(int s) { return game.PlayerHand[s] == EmptySlot || s == floatCard.SlideDragSlot; }

void SuperSlideClearTemp(PictureBox& box) {
    Guard("Superslide:SuperSlideClearTemp", [&] {
        if (prefs.TableEffect != 0 && Icons().picBackground)
            DrawBackground(box, 0, 0, box.width(), box.height(), *Icons().picBackground);
        else
            box.Box(0, 0, box.width(), box.height(), ColorFromValue(prefs.MainTableColor), true);
    }, box.objectName());
}

// The twelve row pixels under the card's corners, relative to its top-left in the row.
std::array<QPoint, 12> SlideCornerPoints() {
    const int W = layout.CardWidth, H = layout.CardHeight;
    return {QPoint(0, 0),     QPoint(1, 0),     QPoint(0, 1),     QPoint(W - 1, 0),
            QPoint(W - 2, 0), QPoint(W - 1, 1), QPoint(0, H - 1), QPoint(0, H - 2),
            QPoint(1, H - 1), QPoint(W - 1, H - 1), QPoint(W - 2, H - 1), QPoint(W - 1, H - 2)};
}

void SuperSlideGetCorners(int x, int y) {
    Guard("Superslide:SuperSlideGetCorners", [&] {
        // Reads the row under the corners before the card is drawn over it; SuperSlideApplyCorners
        // puts the colours back afterwards. Both skip the same cases, so old colours are not
        // applied.
        if (!prefs.TrueCorners || game.DealAnimating) return;
        const auto points = SlideCornerPoints();
        for (int k = 0; k < 12; ++k) floatCard.SlideCornerColours[k] = Row()->Point(x + points[k].x(), y + points[k].y());
    }, x, y);
}

void SuperSlideApplyCorners(int x, int y) {
    Guard("Superslide:SuperSlideApplyCorners", [&] {
        if (!prefs.TrueCorners || game.DealAnimating) return;
        const auto points = SlideCornerPoints();
        for (int k = 0; k < 12; ++k) {
            const QRgb c = floatCard.SlideCornerColours[k];
            // The value with all bits set means that no colour was read, and that pixel is left
            // alone.
            if (c != 0xFFFFFFFFu) Row()->PSet(x + points[k].x(), y + points[k].y(), QColor::fromRgb(c));
        }
    }, x, y);
}

void SuperSlidePutImage(PictureBox& box, int s, int skip, int w, int mode) {
    Guard("Superslide:SuperSlidePutImage", [&] {
        const bool holds = game.PlayerHand[s] != EmptySlot;
        // Empty and skipped slots draw nothing. A clear-only call gets past this test but ends at
        // the width test below, as the row was already cleared by SuperSlideClearTemp.
        if ((!holds || s == skip) && mode != HandClearOnly) return;
        const int card = game.PlayerHand[s];
        SetImageCoords(card);
        // The carried card gets no suit offset here, since its height in the row comes from its
        // own position.
        const bool carried = s == floatCard.SlideDragSlot && floatCard.Visible;
        const int y = prefs.StaggerActive && mode != HandBack && holds && !carried
                          ? carddisp.SuitStagger[SuitOf(card)]
                          : 0;
        // Finds the last slot that shows a card. Nothing lies over that one, so it gets all the
        // width left in the row.
        int last = 0;
        for (int t = 1; t <= game.PlayerSlots; ++t)
            if (game.PlayerHand[t] != EmptySlot && t != skip) last = t;
        int d = w;
        // With a row width of 236, a spacing of 15 and slot 12 this is 236 - 11 * 15 = 71, a whole
        // card.
        if (s >= last) d = carddisp.PlayerWidth - (s - 1) * carddisp.PlayerSpacing;
        // A strip is not enough when corners are blended or suits stand at different heights,
        // because more than the strip's share of a card can show. Whole cards are drawn then, and
        // the later ones cover them.
        if ((prefs.TrueCorners || prefs.StaggerActive) && mode != HandClearOnly) d = layout.CardWidth;
        else if (mode == HandClearOnly) d = 0;
        else d = std::min(d, layout.CardWidth);
        if (d <= 0) return;
        const int x = carddisp.PlayerLeft + (s - 1) * carddisp.PlayerSpacing;
        const int H = layout.CardHeight;
        // Selected cards are inverted, but not during automatic play.
        if (game.PlayerHiliteFlags[s] && !autoPlay.AutoPlayActive)
            CrdBlt(box, x, y, d, H, carddisp.ImageSrcX, carddisp.ImageSrcY, NOTSRCCOPY);
        else if (mode == HandBack)
            CrdBlt(box, x, y, d, H, BackSourceX(), 4 * H, SRCCOPY);
        else
            CrdBlt(box, x, y, d, H, carddisp.ImageSrcX, carddisp.ImageSrcY, SRCCOPY);
    }, box.objectName(), s, skip, w, mode);
}

int SuperSlideLastPlayerAlive() {
    return GuardOr("Superslide:SuperSlideLastPlayerAlive", 0, [] {
        for (int s = game.PlayerSlots; s >= 1; --s)
            if (!SlotBare(s)) return s;
        return 0;
    });
}

// Draws the floating card into the row at its place (window position x, y); false when it is above the row.
bool DrawFloatIntoRow(int x, int y) {
    const QRect hand = PlayerRect();
    // With the row at 400 and a card height of 96, a card at 300 ends at 396 and does not touch
    // the row, so the box keeps its full height and nothing is drawn into the row.
    if (y + layout.CardHeight <= hand.top()) {
        floatCard.SlideFloatHeight = layout.CardHeight;
        floatCard.SlideFloatInside = 0;
        return false;
    }
    const int fy = y - hand.top();
    // The box keeps only the rows above the hand. At 370 with the row at 400 it is 30 high and the
    // other 66 rows are drawn into the row. At 410 the box has no height and the card is seen in
    // the row alone.
    floatCard.SlideFloatHeight = fy > 0 ? 0 : -fy;
    floatCard.SlideFloatInside = fy > 0 ? 1 : 0;
    const int fx = x - hand.left();
    SuperSlideGetCorners(fx, fy);
    // Uses the kept picture and not the box, whose lower rows may have been cut off by an earlier
    // step.
    const QImage& card = floatCard.Picture;
    if (!card.isNull()) Row()->BitBlt(fx, fy, layout.CardWidth, layout.CardHeight, card, 0, 0);
    else if (PictureBox* b = Float()) Row()->BitBlt(fx, fy, layout.CardWidth, layout.CardHeight, *b, 0, 0);
    SuperSlideApplyCorners(fx, fy);
    return true;
}

// Slot a at the left edge of a card at row x rx: rx \ spacing + 1, one less for a negative dividend.
int EdgeSlot(int dividend) {
    // A squeezed row without spacing has no slots to tell apart, so slot 1 stands for all of it.
    if (carddisp.PlayerSpacing == 0) return 1;
    int s = dividend / carddisp.PlayerSpacing + 1;
    // Integer division rounds toward zero, which would put places just left of the row into slot
    // 1. With a spacing of 15, 32 gives 3 and 0 gives 1, while -5 gives 0 and -20 gives -1.
    if (dividend < 0) --s;
    return s;
}

// The corner pixels of a w x h card relative to its top-left: corner c (0..3), outer pixels 0..2, then inner.
std::array<QPoint, 16> CornerPoints(int W, int H) {
    return {QPoint(0, 0),         QPoint(1, 0),         QPoint(0, 1),         QPoint(1, 1),
            QPoint(W - 2, 0),     QPoint(W - 1, 0),     QPoint(W - 1, 1),     QPoint(W - 2, 1),
            QPoint(0, H - 2),     QPoint(0, H - 1),     QPoint(1, H - 1),     QPoint(1, H - 2),
            QPoint(W - 1, H - 2), QPoint(W - 2, H - 1), QPoint(W - 1, H - 1), QPoint(W - 2, H - 2)};
}

// The colour of the table under a client-area point: the first box in the order that holds it, else the window.
QRgb SampleTable(const QPoint& p) {
    TableSurface* f = Win();
    // Without a window the answer is the mark for no colour, which the code that sets corner
    // pixels skips.
    if (!f) return 0xFFFFFFFFu;
    struct Candidate {
        PictureBox* box;
        bool mustShow;
    };
    // The order matters: the first box that contains the point answers, so the hand, pile, stock
    // and meld boxes come before the table they lie on. Boxes marked true take part only while
    // shown; the others also answer when hidden.
    const Candidate order[] = {{f->PlayerArea, true},     {f->OpponentArea, true}, {f->DiscardArea, false},
                               {f->DeckBox, false},       {f->MeldArea, false},    {f->Table, false},
                               {f->picScoresheet, false}, {f->picRules, true},     {f->picBanner[0], true},
                               {f->picBanner[1], true}};
    for (const Candidate& c : order) {
        if (!c.box || (c.mustShow && c.box->isHidden())) continue;
        const QRect r = c.box->geometry();
        if (p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() && p.y() < r.top() + r.height())
            return c.box->Point(p.x() - r.left(), p.y() - r.top());
    }
    return f->Surface->Point(p.x(), p.y());
}
}  // namespace

// ---------------------------------------------------------------- the floating card

bool FloatSuppressed() {
    // Two settings for two uses: NoCardDrag decides while the player drags, NoAnimation decides
    // for everything else.
    return (!floatCard.DragInProgress && prefs.NoAnimation) || (floatCard.DragInProgress && prefs.NoCardDrag);
}

void ShowFloatCard(bool visible) {
    floatCard.Visible = visible && Win();
    Float();
}

void ShowFloatCard(quint32 rop, int card) {
    Guard("Animate:ShowFloatCard", [&] {
        if (PictureBox* b = Float()) {
            // The raster operation applies to the back alone; a face is drawn plain whatever was
            // passed.
            DrawCell(*b, 0, 0, card, card == EmptySlot ? rop : quint32(SRCCOPY));
            floatCard.Visible = true;
            // Kept before the corners are coloured, so the picture does not carry the table
            // colours of one place to the next.
            KeepPicture();
        }
        tableInput.DeckFaceShown = true;
        SetFloatCorners(false);
    }, static_cast<qint64>(rop), card);
}

void ShowPlayerFloatCard(int card, int slot) {
    Guard("Animate:ShowPlayerFloatCard", [&] {
        PictureBox* b = Float();
        if (!b) return;
        const QRect hand = PlayerRect();
        if (card != -1) {
            // The slot is checked against the row before it is used as an index, as callers may
            // pass a place outside it.
            const quint32 rop = card != EmptySlot && slot >= 1 && slot <= game.PlayerSlots &&
                                        game.PlayerHiliteFlags[slot]
                                    ? quint32(NOTSRCCOPY)
                                    : quint32(SRCCOPY);
            DrawCell(*b, 0, 0, card, rop);
        } else {
            // The selected cards as a column, the highest slot at the top.
            const int step = carddisp.MeldRowStep;
            int n = 0;
            for (int s = game.PlayerSlots; s >= 1; --s)
                if (game.PlayerHiliteFlags[s]) ++n;
            // Three selected cards with a step of 20 and a height of 96 need 96 + 2 * 20 = 136.
            const int height = floatCard.Height + (std::max(n, 1) - 1) * step;
            // The added height goes upward, 40 in that example, so the lower edge stays level with
            // the hand.
            PlaceFloat(floatCard.Left, hand.top() - (height - hand.height()), floatCard.Width, height);
            // Starts one step above the box, so the first selected card lands at 0. The lowest
            // slot is drawn last and lies whole at the bottom.
            int y = -step;
            for (int s = game.PlayerSlots; s >= 1; --s) {
                if (!game.PlayerHiliteFlags[s]) continue;
                y += step;
                DrawCell(*b, 0, y, game.PlayerHand[s], SRCCOPY);
            }
            if (prefs.StaggerActive) floatCard.Top += carddisp.SuitStagger[SuitOf(-1)];
            Float();
        }
        KeepPicture();
        SetFloatCorners(false);
        // Applies to a card that just appears in the row: it takes its suit's offset, and during a
        // slide it goes behind the boxes before it is made visible. A card already in sight is
        // left where it is.
        if (floatCard.Top == hand.top() && !floatCard.Visible) {
            if (prefs.StaggerActive && card != EmptySlot && card != -1)
                floatCard.Top += carddisp.SuitStagger[SuitOf(card)];
            if (floatCard.SlideActive) SuperSlideXorderSet(1);
            floatCard.Visible = true;
        }
        tableInput.DeckFaceShown = true;
        RefreshFloat();
    }, card, slot);
}

// Needs at least one card in the pile, and draws the top one.
void ShowDiscardFloatArray(int first) {
    Guard("Animate:ShowDiscardFloatArray", [&] {
        PictureBox* b = Float();
        if (!b || game.DiscardTop < 1) return;
        DrawCell(*b, 0, 0, game.DiscardPile[game.DiscardTop], SRCCOPY);
        floatCard.Visible = true;
        KeepPicture();
        SetFloatCorners(false);
    }, first);
}

void PositionFloatCard(double x, double y) {
    Guard("Animate:PositionFloatCard", [&] {
        // When floating is switched off the old place stays in the state, so a caller cannot count
        // on the new one being set.
        if (FloatSuppressed()) return;
        PlaceFloat(Even(x), Even(y), floatCard.Width, floatCard.Height);
    }, x, y);
}

// Besides hiding the card this resets the size to a single card, which a stack or a partly sunk
// card had changed, and drops the kept picture. During a slide it also ends the slide, which
// redraws the hand.
void HideFloatCard() {
    Guard("Animate:HideFloatCard", [] {
        floatCard.Visible = false;
        floatCard.Left = -300;
        floatCard.Width = layout.CardWidth;
        floatCard.Height = layout.CardHeight;
        if (PictureBox* b = Float()) b->Cls();
        if (!floatCard.Picture.isNull()) floatCard.Picture = QImage();
        if (floatCard.SlideActive) SuperSlideEnd();
    });
}

void HideTempFloat() {
    Guard("Animate:HideTempFloat", [] { Icons().picfloattemp->hide(); });
}

void GetFloatCorners(int x, int y, int width, int height) {
    Guard("Animate:GetFloatCorners", [&] {
        if (!prefs.TrueCorners || game.DealAnimating || !Win()) return;
        const QRect deck = DeckRect();
        // The stock's own place is sampled even when floating is switched off, because
        // FloatCardToDeck then still draws a card there with its corners forced.
        if ((deck.left() != x || deck.top() != y) && FloatSuppressed()) return;
        const auto points = CornerPoints(width, height);
        // Colours are stored three to a corner and points four to a corner: pixel 1 of corner 2 is
        // colour 7 and point 9.
        for (int c = 0; c < 4; ++c)
            for (int j = 0; j < 3; ++j)
                floatCard.CornerColours[c * 3 + j] = SampleTable(QPoint(x, y) + points[c * 4 + j]);
    }, x, y, width, height);
}

void SetFloatCorners(bool force) {
    Guard("Animate:SetFloatCorners", [&] {
        PictureBox* b = Float();
        if (!b || !prefs.TrueCorners || game.DealAnimating) return;
        if (!force && FloatSuppressed()) return;
        const int W = b->width(), H = b->height();
        // A box shortened by the slide ends in the middle of the card, so its lower corners are
        // not the card's and stay untouched.
        const bool bottom = !floatCard.SlideActive || H == layout.CardHeight;
        const auto points = CornerPoints(W, H);
        for (int c = 0; c < 4; ++c) {
            if (c >= 2 && !bottom) continue;
            for (int j = 0; j < 3; ++j) {
                const QRgb colour = floatCard.CornerColours[c * 3 + j];
                if (colour != 0xFFFFFFFFu) b->PSet(points[c * 4 + j].x(), points[c * 4 + j].y(), QColor::fromRgb(colour));
            }
            // The inner pixel of the corner is black and joins the card's outline across the cut.
            b->PSet(points[c * 4 + 3].x(), points[c * 4 + 3].y(), Qt::black);
        }
        b->Refresh();
    }, force ? -1 : 0);
}

// ---------------------------------------------------------------- the flight

int NormalFightTime() {
    return GuardOr("Animate:NormalFightTime", 0, [] {
        // Milliseconds for rates 1 to 8, so rate 4 gives 400. Any other rate gives 0, which leaves
        // MoveFloatCard without frames: the card then jumps to its target.
        static constexpr int times[] = {100, 200, 300, 400, 500, 600, 800, 1000};
        const int r = prefs.AnimationRate;
        return r >= 1 && r <= 8 ? times[r - 1] : 0;
    });
}

// Call this after the floating card is drawn, because the spare picture takes a copy of it as the
// side seen first. FlipFloat later replaces that copy with the given card.
void SetFlipInfo(int count, int kind, int card) {
    Guard("Animate:SetFlipInfo", [&] {
        floatCard.FlipCount = count;
        floatCard.FlipCard = card;
        PictureBox& temp = *Icons().picfloattemp;
        temp.resize(std::max(1, floatCard.Width), std::max(1, floatCard.Height));
        if (PictureBox* b = Float()) temp.BitBlt(0, 0, b->width(), b->height(), *b, 0, 0);
    }, count, kind, card);
}

void FlipFloat() {
    Guard("Animate:FlipFloat", [] {
        HideTempFloat();
        PictureBox& temp = *Icons().picfloattemp;
        DrawCell(temp, 0, 0, floatCard.FlipCard, SRCCOPY);
        // Adds the rest of a row when several cards turn together: the player's during the deal,
        // the opponent's when that hand is opened. Card 3 at a spacing of 15 is drawn at 30. In
        // the other cases a back is laid over the first card.
        for (int k = 2; k <= floatCard.FlipCount; ++k) {
            if (game.PlayStatus == psDealing) {
                if (game.PlayerHand[k] != EmptySlot)
                    DrawCell(temp, (k - 1) * carddisp.PlayerSpacing, 0, game.PlayerHand[k], SRCCOPY);
            } else if (floatCard.OppFlipped) {
                if (game.OppHand[k] != EmptySlot) DrawCell(temp, (k - 1) * carddisp.OppSpacing, 0, game.OppHand[k], SRCCOPY);
            } else {
                DrawCell(temp, 0, 0, EmptySlot, SRCCOPY);
            }
        }
    });
}

// Flies the card from its present place to (x, y) and returns when it is there, running the event
// loop in between. Mode 0 takes the full normal time and other modes shorten it. It does nothing
// when the card is hidden, floating is switched off or another flight is running.
void MoveFloatCard(int mode, bool flip, int x, int y) {
    Guard("Animate:MoveFloatCard", [&] {
        PictureBox* b = Float();
        if (!b || FloatSuppressed() || !floatCard.Visible) return;
        if (floatCard.FloatBusy) return;  // one flight at a time: the card is driven by one loop
        GoDoEvents();
        // The events just handled may have closed the window.
        if (!Float()) return;
        const ScopedFlag busy(floatCard.FloatBusy, true);  // cleared on every way out
        floatCard.FramesDrawn = 0;
        // Taken once at the start, since each frame overwrites the state that these values come
        // from.
        const int x0 = floatCard.Left, y0 = floatCard.Top, W = floatCard.Width, H = floatCard.Height;

        // The flip's axis: a stack wider than a card is tall turns over its horizontal axis.
        int sx = 0, sy = 0;
        const bool axis = !prefs.NoFlip && flip;
        if (axis) {
            (W > layout.CardHeight && !game.Dealing ? sy : sx) = 1;
            HideTempFloat();
        }
        floatCard.Visible = true;
        Float();

        // The duration.
        int T = NormalFightTime();
        if (mode != 0) {
            // Under constant speed the time is divided by the mode. Otherwise that holds for modes
            // 1 and 2, while mode 3 keeps the full time, and the distance then scales it.
            if (mode != 3 || prefs.ConstantSpeed) T = T / mode;
            if (!prefs.ConstantSpeed) {
                const double d = std::hypot(double(x - x0), double(y - y0));
                const double half = MainOuterWidth() / 2.0;
                // Half the window's width is the distance that takes the whole time: 400 ms, 300
                // pixels and a half width of 600 give 200 ms.
                if (d != 0 && half > 0) T = static_cast<int>(std::floor(T * d / half));
            }
        }

        ElapsedTime(1);
        // The number of frames follows the normal time and not the shortened one: 400 ms give 20
        // frames. A flight cut to 200 ms still has 20, due every 10 ms.
        const int F = NormalFightTime() / 20;
        const int M = F / 2;
        PictureBox& temp = *Icons().picfloattemp;
        int w = W, h = H;
        for (int i = 1; i <= F; ++i) {
            if (i == 1 || i == F) {
                w = W;
                h = H;
            } else if (axis) {
                int& v = sx ? w : h;
                const int whole = sx ? W : H;
                // The turning side shrinks to nothing by the middle frame and grows again after
                // it. For a width of 71 and 20 frames, frame 5 is 36 wide, frame 10 is 0 and frame
                // 15 is 35.
                v = i <= M ? Even((1.0 - double(i) / M) * whole) : (i - M) * whole / M;
                if (v < 1) v = 0;
            }
            // The sides are exchanged right after the card was at its thinnest. With NoFlip there
            // is no turning, so the new side is simply copied onto the card halfway.
            if (i == M + 1 && flip) {
                FlipFloat();
                if (prefs.NoFlip) {
                    b->BitBlt(0, 0, w, h, temp, 0, 0);
                    KeepPicture();
                    b->Refresh();
                }
            }
            // The colours at the target are needed by the last frame, which blends the corners for
            // the place where the card comes to rest.
            if (i == F) GetFloatCorners(x, y, w, h);

            const double V = std::nearbyint(double(T) * i / F);
            // Frame i may start once the time of the frame before it has passed. At 200 ms and 20
            // frames, frame 5 waits for 40 and is dropped when the stopwatch already shows more
            // than 50. The first and last frames are not dropped for being late.
            WaitPast(double(T) * (i - 1) / F);
            if (!(b = Float())) return;  // the window went away meanwhile
            const qint64 reading = ElapsedTime(3);
            if (i != 1 && i != F && reading > V) continue;  // late: skipped
            // Below three pixels there is nothing left inside the outline to draw. A sliding card
            // may have little or no height, as its remaining rows are in the hand.
            if (!(w > 2 && (h > 2 || floatCard.SlideActive))) continue;

            const double xi = x0 + (double(i) / F) * (x - x0);
            const double yi = y0 + (double(i) / F) * (y - y0);
            int px, py;
            if (!flip && floatCard.SlideActive) {
                // Each frame composes the row with the card at its new place. The height that
                // comes back is the part still above the row, and the box is cut to it.
                SuperSlidePrepare(carddisp.DragSlot, Even(xi), Even(yi));
                SuperSlideApply(selAlternative, false);
                h = floatCard.SlideFloatHeight;
                if (TableSurface* f = Win()) f->PlayerArea->Refresh();
                px = Even(xi);
                py = Even(yi);
            } else {
                // Keeps a turning card centred on its path: 35 of 71 pixels wide means a shift of
                // 18.
                px = Even(xi) + (W - w) / 2;
                py = Even(yi) + (H - h) / 2;
            }
            PlaceFloat(px, py, w, h);
            if (axis) {
                // Stretches the inside of the spare picture only; the one-pixel outline is drawn
                // at full strength afterwards, so it does not get thinner with the card.
                b->StretchBlt(1, 1, w - 2, h - 2, temp, 1, 1, temp.width() - sx - 2, temp.height() - sy - 2, SRCCOPY);
            }
            ++floatCard.FramesDrawn;
            if (i < F) {
                if (axis && w >= 3 && h >= 3) b->Box(0, 0, w - sx, h - sy, Qt::black, false);
                b->Refresh();
            } else if (prefs.TrueCorners && !game.DealAnimating) {
                SetFloatCorners(false);
            } else {
                b->Refresh();
            }
        }
        // The kept picture still shows the side from before the turn and must be replaced, or a
        // later resize would bring that side back.
        if (axis && F > 0) KeepPicture();

        // The card ends exactly at the target.
        if (floatCard.Left != x || floatCard.Top != y || (floatCard.Height != H && !floatCard.SlideActive)) {
            int endH = H;
            if (floatCard.SlideActive) {
                SuperSlidePrepare(carddisp.DragSlot, x, y);
                SuperSlideApply(selAlternative, false);
                endH = floatCard.SlideFloatHeight;
            }
            PlaceFloat(x, y, floatCard.Width, floatCard.SlideActive ? endH : H);
        }
        if (TableSurface* f = Win()) {
            for (QWidget* box : {static_cast<QWidget*>(f->OpponentArea), static_cast<QWidget*>(f->MeldArea),
                                 static_cast<QWidget*>(f->Table), static_cast<QWidget*>(f->picScoresheet),
                                 static_cast<QWidget*>(f->PlayerArea), static_cast<QWidget*>(f->DiscardArea),
                                 static_cast<QWidget*>(f->Surface)})
                box->update();
        }
    }, mode, flip ? -1 : 0, x, y);
}

// ---------------------------------------------------------------- flights between table places

void FloatCardToDeck(bool faceUp) {
    Guard("Animate:FloatCardToDeck", [&] {
        const QRect deck = DeckRect();
        floatCard.Width = layout.CardWidth;
        floatCard.Height = deck.height();
        // The corner colours come first, because ShowFloatCard below blends them into the card.
        GetFloatCorners(deck.left(), deck.top(), floatCard.Width, floatCard.Height);
        {
            // Holds ActionBusy while the box is placed; the former value comes back at the end of
            // this block.
            const ScopedFlag busy(tableInput.ActionBusy, true);
            PlaceFloat(deck.left(), deck.top(), floatCard.Width, floatCard.Height);
        }
        if (faceUp) {
            ShowFloatCard(SRCCOPY, game.Deck[game.StockPtr]);
            SetFlipInfo(1, 1, EmptySlot);
        } else {
            const bool inverted = game.PlayStatus == psOpponentsTurn && !prefs.NoStockHilite && prefs.NoAnimation;
            ShowFloatCard(inverted ? quint32(NOTSRCCOPY) : quint32(SRCCOPY), EmptySlot);
            // The other side is the card before StockPtr, which suits callers that have already
            // moved the pointer on. Others have to call SetFlipInfo again.
            if (game.StockPtr > 0) SetFlipInfo(1, 1, game.Deck[game.StockPtr - 1]);
        }
        // Without animation the ordinary corner call does nothing, so it is forced for the card
        // lying on the stock.
        if (prefs.NoAnimation && prefs.TrueCorners) SetFloatCorners(true);
        RefreshFloat();
    }, faceUp ? -1 : 0);
}

void FloatCardToDiscard(int first) {
    Guard("Animate:FloatCardToDiscard", [&] {
        if (FloatSuppressed() || !Win()) return;
        // The -998 values stand for no drag slot and no insert slot, as a card from the pile has
        // no place in the hand yet.
        if (game.PlayStatus != psOpponentsTurn && !prefs.NoSuperSlide) SuperSlideInit(carddisp.PlayerLeft, -998, -998, false);
        const QRect pile = DiscardRect();
        floatCard.Width = layout.CardWidth;
        floatCard.Height = DeckRect().height();
        PositionFloatCard(pile.left(), pile.top());
        GetFloatCorners(pile.left(), pile.top(), floatCard.Width, floatCard.Height);
        ShowDiscardFloatArray(first);
        RefreshFloat();
        SetFlipInfo(1, 1, EmptySlot);
    }, first);
}

void FloatCardToOpponent(int card, int slot, bool extra) {
    Guard("Animate:FloatCardToOpponent", [&] {
        if (prefs.NoAnimation || !Win()) return;
        const bool open = (game.Knocker != 0 && prefs.ShowRemaining) || game.CutState != 0 || game.OppFaceUp;
        // An open hand is placed by slot. A closed one is counted by cards held, so 10 cards with
        // the extra one put the card at place 11, whatever the gaps are.
        const int f = open ? slot : game.OppHeld + (extra ? 1 : 0);
        const QRect opp = OpponentRect();
        floatCard.Width = layout.CardWidth;
        floatCard.Height = DeckRect().height();
        // During the cut the hand box holds a single card, so the row's left edge is not added.
        const int x = opp.left() + (game.CutState != 0 ? 0 : carddisp.OppLeft) + (f - 1) * carddisp.OppSpacing;
        const int y = opp.top();
        GetFloatCorners(x, y, floatCard.Width, floatCard.Height);
        PositionFloatCard(x, y);
        ShowFloatCard(SRCCOPY, game.CutState != 0 || game.OppFaceUp ? card : EmptySlot);
        SetFlipInfo(1, 1, card);
        RefreshFloat();
    }, card, slot, extra ? -1 : 0);
}

void FloatCardToPlayer(int card, int slot) {
    Guard("Animate:FloatCardToPlayer", [&] {
        if (FloatSuppressed() || !Win()) return;
        // The slide begins with the card in its own slot, so the row looks unchanged until the
        // drag moves it. This precedes the drawing, which puts the card behind the boxes only when
        // the slide is active.
        if (floatCard.DragInProgress && !prefs.NoSuperSlide)
            SuperSlideInit(carddisp.PlayerLeft + (slot - 1) * carddisp.PlayerSpacing, slot, slot, true);
        const QRect hand = PlayerRect();
        floatCard.Width = layout.CardWidth;
        floatCard.Height = DeckRect().height();
        const int x = hand.left() + (game.CutState != 0 ? 0 : carddisp.PlayerLeft) + (slot - 1) * carddisp.PlayerSpacing;
        const int y = hand.top();
        GetFloatCorners(x, y, floatCard.Width, floatCard.Height);
        PositionFloatCard(x, y);
        ShowPlayerFloatCard(card, slot);
        RefreshFloat();
    }, card, slot);
}

void ReturnFloatCardToPlayer() {
    Guard("Animate:ReturnFloatCardToPlayer", [] {
        if (!floatCard.Visible) return;
        const int drag = carddisp.DragSlot;
        // The card flies back to its suit's height in a staggered row. The slot is checked before
        // the hand is read.
        const int b = prefs.StaggerActive && !prefs.NoSuperSlide && drag >= 1 && drag <= game.PlayerSlots
                          ? carddisp.SuitStagger[SuitOf(game.PlayerHand[drag])]
                          : 0;
        // Opens the gap at the slot the card came from. SuperSlidePrepare leaves the insert slot
        // alone during a flight, so it holds until the card lands.
        if (floatCard.SlideActive) floatCard.SlideInsertSlot = drag;
        const QRect hand = PlayerRect();
        MoveFloatCard(1, false, hand.left() + carddisp.PlayerLeft + (drag - 1) * carddisp.PlayerSpacing,
                      hand.top() + b);
        if (floatCard.SlideActive) {
            // The drag slot is cleared before the hand is shown again, and the floating card is
            // hidden once the row has been redrawn.
            carddisp.DragSlot = 0;
            moves.SelSlot = 0;
            ShowPlayer(true);
            HideFloatCard();
            SuperSlideEnd();
        }
    });
}

void FlipOpponent() {
    Guard("Animate:FlipOpponent", [] {
        // Tells FlipFloat to draw the opponent's cards on the other side; the former value returns
        // when this method ends.
        const ScopedFlag flipping(floatCard.OppFlipped, true);
        TableSurface* f = Win();
        if (!prefs.NoAnimation && !prefs.NoFlip && f) {
            PictureBox& opp = *f->OpponentArea;
            floatCard.Width = carddisp.OppWidth;
            floatCard.Height = layout.CardHeight;
            floatCard.Left = opp.x() + carddisp.OppLeft;
            floatCard.Top = opp.y();
            PictureBox* b = Float();
            // The whole row becomes one floating picture, and the box underneath is then hidden so
            // that the turn is not drawn over a second copy.
            b->BitBlt(0, 0, carddisp.OppWidth, layout.CardHeight, opp, carddisp.OppLeft, 0);
            floatCard.Visible = true;
            KeepPicture();
            b->Refresh();
            opp.hide();
            // Follows the copy above, so the backs are the first side. The row turns in place,
            // because the target is where it already is.
            SetFlipInfo(game.OppSlots, 1, game.OppHand[1]);
            MoveFloatCard(0, true, floatCard.Left, floatCard.Top);
            SortOpponent();
            game.OppFaceUp = true;
            ShowOpponent(true);
            opp.show();
            HideFloatCard();
        } else {
            ClearOpponent();
            SortOpponent();
            game.OppFaceUp = true;
            ShowOpponent(true);
        }
    });
}

void SlideDeckBox(int x, int y) {
    Guard("Animate:SlideDeckBox", [&] {
        TableSurface* f = Win();
        if (FloatSuppressed() || !f) return;
        if (x == f->DeckBox->x() && y == f->DeckBox->y()) return;
        f->DeckBox->show();
        FloatCardToDeck(false);
        // The box is hidden during the flight, so only the floating stock is seen, and comes back
        // after PlaceDeckBox has moved it.
        f->DeckBox->hide();
        MoveFloatCard(3, false, x, y);
        PlaceDeckBox(x, y);
        ClearDeckBox();
        ShowDeckBack(SRCCOPY);
        f->DeckBox->show();
        HideFloatCard();
    }, x, y);
}

void PlayerRowToFloat() {
    Guard("Animate:PlayerRowToFloat", [] {
        TableSurface* f = Win();
        if (!f || FloatSuppressed()) return;
        PictureBox& hand = *f->PlayerArea;
        // At least one card wide, so a short or empty row still gives a usable box. The hand box
        // is left hidden on return, and the caller has to show it again.
        PlaceFloat(hand.x() + carddisp.PlayerLeft, hand.y(), std::max(layout.CardWidth, carddisp.PlayerWidth),
                   layout.CardHeight);
        PictureBox* b = Float();
        b->BitBlt(0, 0, floatCard.Width, floatCard.Height, hand, carddisp.PlayerLeft, 0);
        floatCard.Visible = true;
        KeepPicture();
        b->Refresh();
        hand.hide();
    });
}

void FloatRowOfBacks() {
    Guard("Animate:FloatRowOfBacks", [] {
        PictureBox* b = Float();
        if (!b || !floatCard.Visible) return;
        // Repaints the whole box before drawing the backs, so faces from the earlier picture do
        // not show beside or between them.
        b->Box(0, 0, b->width(), b->height(), ColorFromValue(prefs.MainTableColor), true);
        if (prefs.TableEffect != 0 && Icons().picBackground)
            DrawBackground(*b, 0, 0, b->width(), b->height(), *Icons().picBackground);
        for (int s = 1; s <= game.PlayerSlots; ++s)
            DrawCell(*b, (s - 1) * carddisp.PlayerSpacing, 0, EmptySlot, SRCCOPY);
        KeepPicture();
        b->Refresh();
    });
}

// ---------------------------------------------------------------- the return of the cards to the stock

void SlideStagger(int target) {
    Guard("Animate:SlideStagger", [&] {
        // Corner blending is off while the frames run, and the former setting returns on any way
        // out.
        const ScopedFlag corners(prefs.TrueCorners, false);
        if (Win()) {
            PacedSteps(NormalFightTime() / 2, [&](int i) {
                const int n = NormalFightTime() / 2;
                // The share left falls from 100: with 200 steps, step 50 gives 75 and step 199
                // gives 0. Rising to full uses the same values as 100 - p.
                int p = static_cast<int>(std::floor(100 - (double(i) / n) * 100));
                if (p <= 1) p = 0;
                SetPlayerStagger(target == 0 ? p : 100 - p);
                SlideRedrawPlayer();
                return p != 0;
            });
        }
        // Restored by hand before the end, because the last drawing below needs the real setting.
        // It also sets the exact target when the final step was late and skipped.
        prefs.TrueCorners = corners.Found();
        SetPlayerStagger(target);
        SlideRedrawPlayer();
    }, target);
}

// Sends the player's hand, the melds, the opponent's hand and the pile back to the stock one after
// another. Each group is squeezed together, turned into one floating card, its box hidden, and
// then flown. Hidden or empty groups are passed over.
void ReturnCardsToStock() {
    Guard("Animate:ReturnCardsToStock", [] {
        // A set flag cancels this one call and is cleared by it, so the next call runs again.
        if (floatCard.CardsReturning) {
            floatCard.CardsReturning = false;
            return;
        }
        SetMousePointer(ptBusy);
        const ScopedFlag corners(prefs.TrueCorners);  // the squeezes switch it off; an error puts it back
        // On the last card and not past it, so ShowDeckBack draws a back and not the empty look
        // when a group arrives.
        game.StockPtr = game.StockSize;
        TableSurface* f = Win();
        const QRect deck = DeckRect();

        // The player's hand.
        if (game.PlayerSlots > 1) {
            SortPlayer(selNormal);
            ShowPlayer(true);
        }
        if ((!f || f->PlayerArea->isVisible()) && game.PlayerHeld >= 1) {
            const bool stagger = prefs.StaggerActive;
            if (game.PlayerHeld > 1) {
                while (game.PlayerSlots > 0 && game.PlayerHand[game.PlayerSlots] == EmptySlot) --game.PlayerSlots;
                if (prefs.StaggerActive) {
                    // The stagger has to be flattened before the squeeze, so that the cards close
                    // up on one level. The setting is put back once this group has arrived.
                    SlideStagger(0);
                    prefs.StaggerActive = false;
                }
                prefs.TrueCorners = false;
                Squeeze(carddisp.PlayerSpacing, NormalFightTime() / 15, [](int v) {
                    // A final 0 is stored as 1, which keeps the row's spacing positive.
                    carddisp.PlayerSpacing = v == 0 ? 1 : v;
                    SlideRedrawPlayer();
                });
            }
            prefs.TrueCorners = corners.Found();
            // Read before PlayerSlots is set to 0 below. A dealt hand travels as a back, and
            // otherwise its last card flies and turns over on the way.
            FloatCardToPlayer(game.CardsDealt ? EmptySlot : game.PlayerHand[game.PlayerSlots], 1);
            SetFlipInfo(1, 1, EmptySlot);
            if (f) f->PlayerArea->hide();
            game.PlayerSlots = 0;
            MoveFloatCard(1, !game.CardsDealt, deck.left(), deck.top());
            GroupArrived();
            prefs.StaggerActive = stagger;
        }

        // The melds.
        if ((!f || f->MeldArea->isVisible()) && game.MeldCount > 0) {
            prefs.TrueCorners = false;
            const int s0 = Even(carddisp.MeldSpacing), r0 = carddisp.MeldRowStep;
            Squeeze(s0, NormalFightTime() / 2, [&](int v) {
                carddisp.MeldSpacing = v;
                // The row step shrinks in proportion to the spacing: 20 at 71 becomes 20 * 35 / 71
                // = 9 at 35.
                if (s0 != 0) carddisp.MeldRowStep = r0 * v / s0;
                // Draws the records as stored. The normal mode would join and cut them and could
                // set the spacing again in the middle of the squeeze.
                ShowAllMelds(selAlternative);
            });
            prefs.TrueCorners = corners.Found();
            if (f) {
                floatCard.Width = layout.CardWidth;
                floatCard.Height = layout.CardHeight;
                PositionFloatCard(f->MeldArea->x(), f->MeldArea->y());
                const MeldRecord& last = game.MeldTable[game.MeldCount];
                // The last card of the last column lies on top of the squeezed pile, so that is
                // the face to fly.
                ShowFloatCard(quint32(-1), last.Cards[std::max(1, last.Count)]);
                SetFlipInfo(1, 1, EmptySlot);
                f->MeldArea->hide();
            }
            MoveFloatCard(1, true, deck.left(), deck.top());
            GroupArrived();
        }

        // The opponent's hand.
        if ((!f || f->OpponentArea->isVisible()) && game.OppHeld > 0) {
            if (game.OppSlots > 1) {
                SortOpponent();
                ShowOpponent(true);
            }
            if (game.OppHeld > 1) {
                while (game.OppSlots > 0 && game.OppHand[game.OppSlots] == EmptySlot) --game.OppSlots;
                prefs.TrueCorners = false;
                Squeeze(carddisp.OppSpacing, NormalFightTime() / 15, [](int v) {
                    carddisp.OppSpacing = v == 0 ? 1 : v;
                    ClearOpponent();
                    ShowOpponent(false);
                });
            }
            prefs.TrueCorners = corners.Found();
            FloatCardToOpponent(game.OppHand[std::max(1, game.OppSlots)], 1, false);
            if (f) f->OpponentArea->hide();
            SetFlipInfo(1, 1, EmptySlot);
            // Turns over only when the hand was open; a closed one already shows its backs.
            MoveFloatCard(1, game.OppFaceUp, deck.left(), deck.top());
            GroupArrived();
        }

        // The discard pile.
        if (game.DiscardTop < 1) return;
        FloatCardToDiscard(1);
        SetFlipInfo(1, 1, EmptySlot);
        if (f) f->DiscardArea->hide();
        MoveFloatCard(0, true, deck.left(), deck.top());
        GroupArrived();
    });
}

// ---------------------------------------------------------------- the hand slide

void SuperSlideInit(int startX, int dragSlot, int insertSlot, bool flag) {
    Guard("Superslide:SuperSlideInit", [&] {
        // Leaves the slide off in these cases, and callers go on with an ordinary floating card,
        // as the later steps test SlideActive.
        if (prefs.NoSuperSlide || prefs.NoAnimation || game.PlayStatus == psDealing ||
            game.PlayStatus == psOpponentsTurn || !Win())
            return;
        floatCard.SlideLastX = startX;
        floatCard.SlideActive = true;
        // Marks that no composed row is waiting, so SuperSlideApply has nothing to copy yet.
        floatCard.SlidePreparedSlot = -998;
        floatCard.SlideDragSlot = dragSlot;
        floatCard.SlideInsertSlot = insertSlot;
        floatCard.SlideLeftArea = false;
        floatCard.SlideState = 0;
    }, startX, dragSlot, insertSlot, flag ? -1 : 0);
}

void SuperSlidePrepare(int dragSlot, int x, int y) {
    Guard("Superslide:SuperSlidePrepare", [&] {
        if (!Win()) return;
        // A stack larger than one card is not woven into the row. Its place and height are passed
        // on for SuperSlideApply, and the row stays as it is.
        if (floatCard.Width > layout.CardWidth || floatCard.Height > layout.CardHeight) {
            floatCard.SlidePreparedSlot = -998;
            floatCard.SlideFloatHeight = floatCard.Height;
            floatCard.SlideFloatInside = 0;
            floatCard.SlideFloatX = x;
            floatCard.SlideFloatY = y;
            return;
        }
        // This pair of values asks for the card's present place.
        if (x == -998 && y == -998) {
            x = floatCard.Left;
            y = floatCard.Top;
        }
        const QRect hand = PlayerRect();
        const bool clear = SuperSlideFloatIsClear();
        floatCard.SlideFloatAreaX = x - hand.left();
        const int rx = x - hand.left() - carddisp.PlayerLeft;
        floatCard.SlideDirection = floatCard.SlideFloatAreaX >= floatCard.SlideLastX ? 1 : -1;
        // The slots under the card's left and right edges: with a spacing of 15, a card of 71 and
        // 30 pixels into the row they are 3 and 7.
        const int left = EdgeSlot(rx), right = EdgeSlot(layout.CardWidth + rx - 1);
        int& insert = floatCard.SlideInsertSlot;
        const int gap = carddisp.GapSlots;
        // During a flight the insert slot was fixed by the caller and must not follow the card.
        if (!floatCard.FloatBusy) {
            if (floatCard.SlideLeftArea && !clear) {
                // On coming back into the row the slot is chosen anew, by the leading edge under
                // TrueSlide and by the left edge otherwise.
                insert = prefs.TrueSlide && floatCard.SlideDirection == 1 ? right : left;
                floatCard.SlideLeftArea = false;
            }
            if (clear) {
                floatCard.SlideLeftArea = true;
                floatCard.SlideState = -1;
            } else {
                if (floatCard.SlideDirection == 1) {
                    // Under TrueSlide the gap trails the card by up to GapSlots: with 4, insert
                    // slot 3 stays until the left edge reaches slot 8 and then becomes 4.
                    if (prefs.TrueSlide && left > insert + gap) insert = left - gap;
                    else if (!prefs.TrueSlide && left > insert) insert = left;
                } else {
                    // The same to the left: from insert slot 8 with 4 gap slots, a left edge at
                    // slot 3 gives 7.
                    if (prefs.TrueSlide && left < insert - gap) insert = left + gap;
                    else if (!prefs.TrueSlide && left - 1 < insert) insert = left;
                }
                if (insert <= game.PlayerSlots)
                    while (insert >= 1 && game.PlayerHand[insert] == EmptySlot) --insert;
            }
        }
        insert = std::clamp(insert, -1, std::max(-1, game.PlayerSlots));

        PictureBox& row = *Row();
        row.resize(std::max(1, hand.width()), layout.CardHeight);
        SuperSlideClearTemp(row);
        bool drawn = false;
        // In front of the first slot the floating card is drawn before the others, so they all lie
        // over it.
        if (insert < 1) drawn = DrawFloatIntoRow(x, y);
        const int last = SuperSlideLastPlayerAlive();
        for (int i = 1; i <= game.PlayerSlots; ++i) {
            if (SlotBare(i)) {
                SuperSlidePutImage(row, i, 0, carddisp.PlayerSpacing, HandClearOnly);
            } else {
                // A card followed by bare slots is drawn wider to fill them, up to GapSlots. Two
                // bare slots make it three spacings wide, and the loop then jumps over them.
                int k = 0;
                while (k < gap && i + k + 1 <= game.PlayerSlots && SlotBare(i + k + 1)) ++k;
                if (i == last && !prefs.TrueCorners) k = gap;
                SuperSlidePutImage(row, i, 0, (k + 1) * carddisp.PlayerSpacing,
                                   game.CardsDealt ? HandBack : int(SRCCOPY));
                i += k;
            }
            // Tests for reaching or passing the insert slot, because the jump above can step over
            // it. Cards drawn later cover the floating one, which makes it look inserted.
            if (i >= insert && !drawn) drawn = DrawFloatIntoRow(x, y);
        }
        if (!drawn) DrawFloatIntoRow(x, y);
        floatCard.SlidePreparedSlot = dragSlot;
        floatCard.SlideFloatX = x;
        floatCard.SlideFloatY = y;
    }, dragSlot, x, y);
}

void SuperSlideApply(int mode, bool move) {
    Guard("Superslide:SuperSlideApply", [&] {
        TableSurface* f = Win();
        if (!f) return;
        if (floatCard.SlidePreparedSlot != -998) {
            int x0 = 0, w = f->PlayerArea->width();
            if (mode == selAlternative) {
                // Copies only the part between the last and the present place plus one card.
                // Moving from 120 to 135 starts at 120 and takes 15 + CardSize pixels.
                x0 = std::min(floatCard.SlideLastX, floatCard.SlideFloatAreaX);
                w = std::abs(floatCard.SlideFloatAreaX - floatCard.SlideLastX) + layout.CardSize;
            }
            f->PlayerArea->BitBlt(x0, 0, w, layout.CardHeight, *Row(), x0, 0);
            f->PlayerArea->Refresh();
            floatCard.SlideLastX = floatCard.SlideFloatAreaX;
        }
        if (move) PlaceFloat(floatCard.SlideFloatX, floatCard.SlideFloatY, floatCard.Width, floatCard.SlideFloatHeight);
        // A card that is inside the row, or has no rows left above it, goes behind the boxes;
        // otherwise it stays in front.
        SuperSlideXorderSet(floatCard.SlideFloatInside == 1 || floatCard.SlideFloatHeight == 0 ? 1 : 0);
        if (move) SetFloatCorners(false);
        // The composed row is used up, so another call without a new SuperSlidePrepare copies
        // nothing.
        floatCard.SlidePreparedSlot = -998;
    }, mode, move ? -1 : 0);
}

void SuperSlideCheckPop() {
    Guard("Superslide:SuperSlideCheckPop", [] {
        if (!floatCard.SlideActive || floatCard.FloatBusy || carddisp.PlayerSpacing == 0) return;
        const QRect hand = PlayerRect();
        const int slot = (floatCard.Left - hand.left() - carddisp.PlayerLeft) / carddisp.PlayerSpacing + 1;
        // Without TrueSlide only a slot further left than the insert slot calls for a new row.
        // With it the row is composed again each time.
        if (!prefs.TrueSlide && slot >= floatCard.SlideInsertSlot) return;
        floatCard.SlideInsertSlot = slot;
        SuperSlidePrepare(carddisp.DragSlot, floatCard.Left, floatCard.Top);
        SuperSlideApply(selAlternative, false);
        if (TableSurface* f = Win()) f->PlayerArea->Refresh();
    });
}

void SuperSlideEnd() {
    Guard("Superslide:SuperSlideEnd", [] {
        if (!floatCard.SlideActive) return;
        // Cleared before the redraw, so a HideFloatCard reached from there does not end the slide
        // a second time.
        floatCard.SlideActive = false;
        ClearPlayer(false);
        ShowPlayer(true);
        SuperSlideXorderSet(0);
    });
}

bool SuperSlideFloatIsClear() {
    return GuardOr("Superslide:SuperSlideFloatIsClear", false, [] {
        const QRect hand = PlayerRect();
        // Clear means wholly above the row, touching included, or starting more than a card height
        // below its top. With the row at 400 and a height of 96 that is a top of 304 or less, or
        // above 496.
        return floatCard.Top + layout.CardHeight <= hand.top() || floatCard.Top > hand.top() + layout.CardHeight;
    });
}

void SuperSlideXorderSet(int which) {
    Guard("Superslide:SuperSlideXorderSet", [&] {
        TableSurface* f = Win();
        if (!f) return;
        if (which != 0) {
            // SlideFloatBehind remembers the present order, so the boxes are restacked only when
            // it changes and not at each step of a drag.
            if (!floatCard.SlideFloatBehind) {
                f->picFloatCard->lower();
                floatCard.SlideFloatBehind = true;
            }
        } else if (floatCard.SlideFloatBehind) {
            f->picFloatCard->raise();
            // Raised in this order after the card, so the status bar, the toolbar and finally the
            // tip lie over it.
            f->picStatusBar->raise();
            if (f->Toolbar) f->Toolbar->raise();
            f->picTip->raise();
            floatCard.SlideFloatBehind = false;
        }
    }, which);
}
