/*
 * Lays out and draws the two hands as rows of slots numbered from 1 to at most 70, and moves,
 * selects and clears cards in them. The Adjust functions choose a spacing through
 * SetHorizontalOffset and store the row's width and left edge in carddisp; ShowPlayer and
 * ShowOpponent then walk the slots from left to right and have PutImagePlayer or PutImageOpponent
 * draw each card from that geometry. After a change in the number of slots the order is therefore
 * adjust, then show. Empty slots are part of the row, and the split gap that ShiftPlayerCards
 * opens is a run of them starting at SplitSlot.
 */
#include "table/cards/handdisplay.h"

#include <cmath>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "game/moves/movesstate.h"
#include "game/seats.h"
#include "game/upcalls.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/selectors.h"
#include "table/background.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddisp.h"
#include "table/images/animationstate.h"
#include "table/layout.h"
#include "table/tablesurface.h"

namespace {
PictureBox* PlayerBox() { return TableBoxes() ? TableBoxes()->PlayerArea : nullptr; }
PictureBox* OppBox() { return TableBoxes() ? TableBoxes()->OpponentArea : nullptr; }

bool Empty(int slot) { return game.PlayerHand[slot] == EmptySlot; }
bool OppEmpty(int slot) { return game.OppHand[slot] == EmptySlot; }
// The slot of the card the floating card carries: shown as bare table.
bool Carried(int slot) { return slot == carddisp.DragSlot && CardFloats(); }
// While a card floats, its slot counts as empty for drawing, so the card to its left is spread
// over it. Empty alone still sees the card as held.
bool Bare(int slot) { return Empty(slot) || Carried(slot); }

// Integer division of a rounded difference, as the row centring does it.
int HalfOf(double v) { return static_cast<int>(std::lrint(v)) / 2; }

// Source x of the back in use in the strip's fifth row.
int BackSourceX() {
    // Pictures 1 to 6 lie in cells 2 to 7 of that row, so picture 3 starts at 4 * CardSize; other
    // values take cell 11. Callers pair this with source y 4 * CardHeight.
    return prefs.CardPicture >= 1 && prefs.CardPicture <= 6 ? (prefs.CardPicture + 1) * layout.CardSize
                                                             : 11 * layout.CardSize;
}

// Splits a slot's width into the part drawn (d, returned through the reference) and the part cleared (the
// result): whole cards overlap in full; a card is drawn at most a card wide; mode 2 only clears.
int SplitDrawnWidth(int& d, bool wholeCards, int mode) {
    // With a card 72 wide, a slot of 108 draws 72 and returns 36 to clear, and a slot of 40 draws
    // 40 and returns 0. With whole cards the drawn width is 72 in both cases, and cards drawn
    // later cover the surplus.
    if (wholeCards && mode != HandClearOnly) {
        d = layout.CardWidth;
        return 0;
    }
    if (mode == HandClearOnly) {
        const int c = d;
        d = 0;
        return c;
    }
    if (d <= layout.CardWidth) return 0;
    const int c = d - layout.CardWidth;
    d = layout.CardWidth;
    return c;
}

void ClearHandStrip(PictureBox* box, int x, int y, int width) {
    if (box && width > 0) BoxClear(*box, x, y, width, layout.CardHeight, prefs.MainTableColor);
}

// Empties a hand box to its background.
void ClearHandBox(PictureBox& box) {
    // The picture goes over the cleared box only when the table effect is on; otherwise Cls alone
    // gives the background.
    box.Cls();
    if (prefs.TableEffect == -1) DrawBackground(box, 0, 0, box.width(), box.height(), *Icons().picBackground);
}
}  // namespace

// Without a window the width comes from the mirrored table place, the table plus an equal margin
// on both sides: left 10 and width 640 give 660.
int PlayerAreaWidth() {
    if (PictureBox* b = PlayerBox()) return b->width();
    return 2 * carddisp.TableLeft + carddisp.TableWidth;
}
int OpponentAreaWidth() {
    if (PictureBox* b = OppBox()) return b->width();
    return carddisp.TableWidth - 12;
}

namespace {
PictureBox* HandBox(int seat) { return seat == SeatPlayer ? PlayerBox() : OppBox(); }
}  // namespace

// The place is recorded in carddisp even without a window, for the rules that read it there. The
// box itself is kept at least one pixel wide and high.
void PlaceHandArea(int seat, int left, int top, int width, int height) {
    Guard("Carddisp:PlaceHandArea", [&] {
        (seat == SeatPlayer ? carddisp.PlayerAreaLeft : carddisp.OppAreaLeft) = left;
        (seat == SeatPlayer ? carddisp.PlayerAreaTop : carddisp.OppAreaTop) = top;
        if (PictureBox* box = HandBox(seat)) box->setGeometry(left, top, std::max(width, 1), std::max(height, 1));
    }, seat, left, top, width, height);
}

void ShowHandArea(int seat, bool visible) {
    Guard("Carddisp:ShowHandArea", [&] {
        (seat == SeatPlayer ? carddisp.PlayerAreaShown : carddisp.OppAreaShown) = visible;
        if (PictureBox* box = HandBox(seat)) box->setVisible(visible);
    }, seat, visible);
}

void ShowCutCardInHandArea(int seat, int card) {
    Guard("Carddisp:ShowCutCardInHandArea", [&] {
        PictureBox* box = HandBox(seat);
        if (!box) return;
        // SetImageCoords leaves the strip cell in carddisp, so it must run directly before the
        // copy that reads it.
        SetImageCoords(card);
        CrdBlt(*box, 0, 0, layout.CardWidth, layout.CardHeight, carddisp.ImageSrcX, carddisp.ImageSrcY, SRCCOPY);
        box->Refresh();
    }, seat, card);
}

void SetSlices() {
    Guard("Carddisp:SetSlices", [] {
        carddisp.HandSlices = prefs.DoubleSpread ? 2 : 4;
        carddisp.GapSlots = carddisp.HandSlices;
        carddisp.MeldSplitAt = 6;
        // A card 100 high gives 16.67 and an area 400 high gives 80, so the step rounds to 17.
        // With an area only 60 high, 60 / 5 = 12 wins and the column is squeezed.
        const double a = layout.CardHeight / 6.0;
        const int b = static_cast<int>(std::lrint(double(MeldAreaHeight()))) / 5;
        carddisp.MeldRowStep = static_cast<int>(std::lrint(std::min(a, double(b))));
    });
}

// Finds the step between cards (spacing) and how many steps span one card (slices) so that n cards
// fit into boxWidth. With card width and size 72, 4 slices and a box of 640, 20 cards keep step
// 18, as 24 * 18 = 432 fits. For 40 cards 792 does not fit: the step starts at 640 / 40 = 16 and
// falls through 14 to 12, where 6 slices give 46 * 12 = 552.
void SetHorizontalOffset(int boxWidth, bool handBox, int n, int& spacing, int& slices) {
    Guard("Carddisp:SetHorizontalOffset", [&] {
        slices = handBox ? carddisp.HandSlices : 4;
        spacing = static_cast<int>(std::lrint(double(layout.CardSize) / slices));
        if ((n + slices) * spacing <= boxWidth) return;
        // With no cards the normal spacing stays, and the division by n below is avoided.
        if (n < 1) return;
        spacing = boxWidth / n;
        // More cards than pixels would give 0 here and a division by zero in the next step.
        if (spacing < 1) spacing = 1;
        slices = layout.CardWidth / spacing;
        if (spacing % 2 != 0) ++spacing;
        // The step is even by now and shrinks by 2, so it stays even and never drops below 2; a
        // very long row can still be wider than the box at that limit.
        while ((n + slices) * spacing > boxWidth && spacing > 2) {
            spacing -= 2;
            slices = layout.CardWidth / spacing;
            // Slices are rounded up so that they cover the whole card: at step 14, 72 / 14 gives
            // 5, which spans only 70, so it becomes 6.
            if (slices * spacing < layout.CardWidth) ++slices;
        }
    }, boxWidth, n, spacing, slices);
}

// This can change GapSlots while a split gap of the old size is still in the hand, which is why
// AdjustPlayerDisplay compares the value before and after.
void SetHorizontalOffset(int cards) {
    SetHorizontalOffset(PlayerAreaWidth(), true, cards, carddisp.PlayerSpacing, carddisp.GapSlots);
}

void SetPlayerStagger(int percent) {
    Guard("Carddisp:SetPlayerStagger", [&] {
        // The largest step between suits is 17 percent of the card height. For height 96 that is
        // 16, and 50 percent of it is 8, so suits 1 to 4 are moved down by 24, 16, 8 and 0. A
        // small percentage can truncate to 0 and leave the hand level.
        const int a = static_cast<int>(std::lrint(layout.CardHeight * 17 / 100.0));
        const int b = (percent * a) / 100;
        carddisp.SuitStagger[1] = 3 * b;
        carddisp.SuitStagger[2] = 2 * b;
        carddisp.SuitStagger[3] = b;
        carddisp.SuitStagger[4] = 0;
    }, percent);
}

void AdjustPlayerDisplay() {
    Guard("Carddisp:AdjustPlayerDisplay", [] {
        const int before = carddisp.GapSlots;
        SetHorizontalOffset(game.PlayerSlots);
        // A new GapSlots no longer matches the empty slots of the arranged hand, so the hand is
        // arranged again and the spacing is worked out once more for the resulting slot count.
        if (carddisp.GapSlots != before) {
            SortPlayer(selAlternative);
            SetHorizontalOffset(game.PlayerSlots);
        }
        // Every slot but the last adds one step and the last a full card: 13 slots at step 18 with
        // a card of 72 give 12 * 18 + 72 = 288. In a table 640 wide the row then starts 176 right
        // of the table's left edge.
        carddisp.PlayerWidth = (game.PlayerSlots - 1) * carddisp.PlayerSpacing + layout.CardWidth;
        carddisp.PlayerLeft = carddisp.TableLeft + HalfOf(carddisp.TableWidth - carddisp.PlayerWidth);
        if (carddisp.PlayerLeft < 2) carddisp.PlayerLeft = 2;
        // A row that has moved or shrunk would leave old cards at its sides. Since this wipes the
        // strip, a ShowPlayer has to follow.
        ClearHandStrip(PlayerBox(), 0, 0, PlayerAreaWidth());
    });
}

void AdjustOpponentDisplay() {
    Guard("Carddisp:AdjustOpponentDisplay", [] {
        // Face-down backs are drawn closed up, so their gaps need no room when the step is chosen:
        // 16 slots with 3 gaps count as 13.
        const int n = game.OppFaceUp ? game.OppSlots : game.OppSlots - game.OppGaps;
        SetHorizontalOffset(OpponentAreaWidth(), true, n, carddisp.OppSpacing, carddisp.OppGapSlots);
        carddisp.OppWidth = (game.OppSlots - 1) * carddisp.OppSpacing + layout.CardWidth;
        carddisp.OppLeft = HalfOf(carddisp.TableWidth - carddisp.OppWidth) - 5;
        if (carddisp.OppLeft < 2) carddisp.OppLeft = 2;
        ClearHandStrip(OppBox(), 0, 0, OpponentAreaWidth());
    });
}

void AdjustPlayerWidth() {
    Guard("Carddisp:AdjustPlayerWidth", [] {
        for (int s = game.PlayerSlots; s >= 1 && s <= 2; ++s) {
            if (!Empty(s)) break;
            carddisp.PlayerWidth -= carddisp.PlayerSpacing;
        }
    });
}

void ShowPlayer(bool showBox) {
    Guard("Carddisp:ShowPlayer", [&] {
        // Nothing is drawn while the deal still waits for the start button.
        if (game.StartButtonArmed) return;
        if (game.PlayerHeld == 0) {
            ClearPlayer(true);
            carddisp.PlayerLeft = carddisp.TableLeft + HalfOf(carddisp.TableWidth - carddisp.PlayerWidth);
            if (carddisp.PlayerLeft < 2) carddisp.PlayerLeft = 2;
            carddisp.PlayerWidth = layout.CardWidth;
            return;
        }
        PictureBox* box = PlayerBox();
        if (showBox && box && box->isHidden()) box->show();
        const int slotCount = box ? game.PlayerSlots : 0;  // no window: nothing to draw
        for (int s = 1; s <= slotCount; ++s) {
            if (Bare(s)) {
                PutImagePlayer(s, carddisp.PlayerSpacing, HandClearOnly);
                continue;
            }
            // A card also covers the bare slots to its right, up to GapSlots of them, and the loop
            // then skips those. With slot 5 held, 6 and 7 bare and step 18, k is 2, the width is
            // 54 and the walk goes on at slot 8. Bare slots farther away are cleared one by one.
            int k = 0;
            while (k < carddisp.GapSlots && s + k + 1 <= slotCount && Bare(s + k + 1)) ++k;
            PutImagePlayer(s, (k + 1) * carddisp.PlayerSpacing, game.CardsDealt ? HandBack : int(SRCCOPY));
            s += k;
        }
        carddisp.PlayerCleared = false;
        ShowPointsInHand();
        if (box) box->setEnabled(true);
        RefreshPlayer();
        // Automatic play passes through the loop at most once per slice.
        if (autoPlay.AutoPlayActive) TimeSlicedEvents();
        else if (game.PlayStatus == psDealing) GoDoEvents();
    }, showBox);
}

void PutImagePlayer(int s, int w, int mode) {
    Guard("Carddisp:PutImagePlayer", [&] {
        if (s < 0 || s > 70) RaiseError(9);
        if (Bare(s) && mode != HandClearOnly) return;
        const int card = game.PlayerHand[s];
        SetImageCoords(card);
        PictureBox* box = PlayerBox();
        if (!box) return;
        const bool holds = !Empty(s);
        // Only a held card drawn face up is moved down by its suit. Backs, empty slots and the
        // carried card stay at 0, so SuitOf is not asked about a code that is no card.
        const int y = prefs.StaggerActive && mode != HandBack && holds && !Carried(s)
                          ? carddisp.SuitStagger[SuitOf(card)]
                          : 0;
        // The last slot that still shows a card; the pressed or carried one does not count, so the
        // card before it is drawn as the end of the row.
        int last = 0;
        for (int t = 1; t <= game.PlayerSlots; ++t)
            if (!Empty(t) && t != carddisp.DragSlot) last = t;
        int d = w;
        // From the last card on, the slot reaches to the end of the row. With 13 slots at step 18
        // and width 288, a last card in slot 11 gets 288 - 180 = 108: 72 drawn and 36 cleared.
        if (s >= last) d = carddisp.PlayerWidth - (s - 1) * carddisp.PlayerSpacing;
        // Rounded corners and staggered suits let the card underneath show through at the edges,
        // so narrow slices would leave holes there and whole cards are drawn instead.
        const int c = SplitDrawnWidth(d, prefs.TrueCorners || prefs.StaggerActive, mode);
        const int x = carddisp.PlayerLeft + (s - 1) * carddisp.PlayerSpacing;
        const int H = layout.CardHeight;
        if (d != 0) {
            // The order of the tests is the precedence: selection comes before the hint, and both
            // come before back and plain face.
            if (game.PlayerHiliteFlags[s]) {
                CrdBlt(*box, x, y, d, H, carddisp.ImageSrcX, carddisp.ImageSrcY, NOTSRCCOPY);
            } else if (game.HintCardShown && game.HintCardSlot == s && !autoPlay.AutoPlayActive) {
                // The hint borrows the highlight colour for one copy. It must be restored at once,
                // or later selected cards would take the hint's tint.
                const int saved = prefs.CardHiliteColor;
                prefs.CardHiliteColor = HintCardColor;
                CrdBlt(*box, x, y, d, H, carddisp.ImageSrcX, carddisp.ImageSrcY, NOTSRCCOPY);
                prefs.CardHiliteColor = saved;
            } else if (holds && !Carried(s) && mode == HandBack) {
                CrdBlt(*box, x, y, d, H, BackSourceX(), 4 * H, SRCCOPY);
            } else {
                CrdBlt(*box, x, y, d, H, carddisp.ImageSrcX, carddisp.ImageSrcY, SRCCOPY);
            }
            // Rounding slices up can make the gap wider than a card, for example 6 * 14 = 84
            // against 72. The 12 pixels left over are cleared here, and cards to the right are
            // drawn over them later.
            const int gap = carddisp.GapSlots * carddisp.PlayerSpacing;
            if (gap > layout.CardWidth && d == layout.CardWidth)
                ClearHandStrip(box, x + layout.CardWidth, y, gap - layout.CardWidth);
        }
        if (c != 0) ClearHandStrip(box, x + d, y, c);
        // When empty slots follow the last card, one more card width is cleared so that a card
        // shown there before does not remain.
        if (s == last && last != game.PlayerSlots) ClearHandStrip(box, x + layout.CardWidth, y, layout.CardWidth);
    }, s, w, mode);
}

void ShowOpponent(int relayout) {
    Guard("Carddisp:ShowOpponent", [&] {
        if (game.StartButtonArmed) return;
        if (game.OppHeld == 0) {
            ClearOpponent();
            carddisp.OppLeft = HalfOf(carddisp.TableWidth - carddisp.OppWidth) - 5;
            if (carddisp.OppLeft < 2) carddisp.OppLeft = 2;
            carddisp.OppWidth = layout.CardWidth;
            return;
        }
        // The relayout also wipes the strip, so it has to come before any card is drawn.
        if (relayout != 0) AdjustOpponentDisplay();
        PictureBox* box = OppBox();
        if (!floatCard.OppFlipped && box && box->isHidden()) box->show();
        for (int s = 1; box && s <= game.OppSlots; ++s) {  // no window: nothing to draw
            if (OppEmpty(s)) {
                if (game.OppFaceUp) PutImageOpponent(s, carddisp.OppSpacing, HandClearOnly);
                continue;
            }
            // Each back is drawn on its own and empty slots are passed over, because
            // PutImageOpponent closes the gaps itself.
            if (!game.OppFaceUp) {
                PutImageOpponent(s, carddisp.OppSpacing, HandBack);
                continue;
            }
            int k = 0;
            while (k < carddisp.OppGapSlots && s + k + 1 <= game.OppSlots && OppEmpty(s + k + 1)) ++k;
            PutImageOpponent(s, (k + 1) * carddisp.OppSpacing, SRCCOPY);
            s += k;
        }
        RefreshOpponent();
        if (autoPlay.AutoPlayActive && !onlineLink.OnlineGame) TimeSlicedEvents();
        else if (onlineLink.OnlineGame || game.PlayStatus == psDealing) GoDoEvents();
    }, relayout);
}

void PutImageOpponent(int s, int w, int mode) {
    Guard("Carddisp:PutImageOpponent", [&] {
        if (s < 0 || s > 70) RaiseError(9);
        if (OppEmpty(s) && mode != HandClearOnly) return;
        const int card = game.OppHand[s];
        SetImageCoords(card);
        PictureBox* box = OppBox();
        if (!box) return;
        int last = 0;
        for (int t = 1; t <= game.OppSlots; ++t)
            if (!OppEmpty(t)) last = t;
        int d = w;
        if (s >= last) d = mode == HandBack ? layout.CardWidth : carddisp.OppWidth - (s - 1) * carddisp.OppSpacing;
        const int c = SplitDrawnWidth(d, prefs.TrueCorners, mode);
        const int x = carddisp.OppLeft + (s - 1) * carddisp.OppSpacing;
        const int H = layout.CardHeight;
        if (d != 0) {
            if (mode == HandBack) {
                // Counts the empty slots before this one and moves the back left by that many
                // steps. With slots 1, 2 and 4 held and 3 empty, slot 4 has e = 1 and is drawn in
                // the third position.
                int e = 0;
                for (int t = 1; t <= s; ++t)
                    if (OppEmpty(t)) ++e;
                CrdBlt(*box, carddisp.OppLeft + ((s - 1) - e) * carddisp.OppSpacing, 0, d, H, BackSourceX(), 4 * H,
                       SRCCOPY);
            } else {
                // The comparison drops the tag digit, so codes 273 and 275 are the same card.
                const bool taken = game.HilitedDiscard != 0 && card / 10 == game.HilitedDiscard / 10;
                CrdBlt(*box, x, 0, d, H, carddisp.ImageSrcX, carddisp.ImageSrcY, taken ? NOTSRCCOPY : SRCCOPY);
            }
            const int gap = carddisp.OppGapSlots * carddisp.OppSpacing;
            if (d == layout.CardWidth && gap > layout.CardWidth)
                ClearHandStrip(box, x + layout.CardWidth, 0, gap - layout.CardWidth);
        }
        if (c != 0) ClearHandStrip(box, x + d, 0, c);
        // The closed-up row ends after OppHeld backs. Everything to the right of that is cleared,
        // since a longer or open row may have been drawn there.
        if (mode == HandBack && d == layout.CardWidth && game.OppGaps > 0) {
            ClearHandStrip(box, carddisp.OppLeft + (game.OppHeld - 1) * carddisp.OppSpacing + layout.CardWidth, 0,
                           box->width());
        } else if (s == last && last != game.OppSlots) {
            ClearHandStrip(box, x + layout.CardWidth, 0, layout.CardWidth);
        }
    }, s, w, mode);
}

// Redraws the surroundings of one slot after a change. The clear and redraw arguments matter only
// on the path for overlapping whole cards.
void UpdatePlayer(int s, bool clear, bool redraw) {
    Guard("Carddisp:UpdatePlayer", [&] {
        if (game.PlayerHeld == 0) {
            ShowPlayer(true);
            return;
        }
        // With whole cards, repainting one card would cover its right neighbour, so the complete
        // row is drawn again.
        if (prefs.TrueCorners || prefs.StaggerActive) {
            if (clear) ClearPlayer(false);
            if (redraw) ShowPlayer(true);
            return;
        }
        int first = s, end = s;
        // An emptied slot is covered by widening the nearest card on its left. If that card is
        // GapSlots or more away it cannot reach the slot, which is then only cleared. With slot 7
        // emptied and 6 and 8 held, slot 6 is drawn two steps wide.
        if (Empty(s)) {
            first = s - 1;
            while (first >= 1 && Empty(first)) --first;
            if (s - first >= carddisp.GapSlots || first < 1) first = s;
        }
        while (end + 1 <= 70 && end <= game.PlayerSlots && Empty(end + 1)) ++end;
        PutImagePlayer(first, (end - first + 1) * carddisp.PlayerSpacing, Empty(first) ? HandClearOnly : int(SRCCOPY));
    }, s, clear, redraw);
}

void ClearPlayer(bool refresh) {
    Guard("Carddisp:ClearPlayer", [&] {
        // A frozen display keeps its picture, and PlayerCleared is left as it was because nothing
        // was wiped.
        if (layout.DisplayFrozen) return;
        if (PictureBox* box = PlayerBox()) {
            ClearHandBox(*box);
            if (refresh) box->Refresh();
        }
        carddisp.PlayerCleared = true;
    }, refresh);
}

void ClearOpponent() {
    Guard("Carddisp:ClearOpponent", [] {
        if (layout.DisplayFrozen) return;
        if (PictureBox* box = OppBox()) ClearHandBox(*box);
    });
}

void RefreshPlayer() {
    Guard("Carddisp:RefreshPlayer", [] {
        if (PictureBox* box = PlayerBox()) box->Refresh();
    });
}

void RefreshOpponent() {
    Guard("Carddisp:RefreshOpponent", [] {
        if (PictureBox* box = OppBox()) box->Refresh();
    });
}

// ---------------------------------------------------------------- arrangement and selection

namespace {
// Card and highlight travel together so that a selection follows its card. The source slot keeps
// its old content, so the caller must overwrite or empty it.
void MoveSlot(int to, int from) {
    game.PlayerHand[to] = game.PlayerHand[from];
    game.PlayerHiliteFlags[to] = game.PlayerHiliteFlags[from];
}
void EmptyTheSlot(int slot) {
    game.PlayerHand[slot] = EmptySlot;
    game.PlayerHiliteFlags[slot] = false;
}
// The gap covers GapSlots slots from SplitSlot on: with 14 and 4 these are slots 14 to 17. The
// value -999 means there is no gap.
bool InGap(int slot) {
    return carddisp.SplitSlot != -999 && slot >= carddisp.SplitSlot &&
           slot <= carddisp.SplitSlot + carddisp.GapSlots - 1;
}
int CardsIn(int first, int last) {
    int n = 0;
    for (int s = first; s <= last; ++s)
        if (!Empty(s)) ++n;
    return n;
}
void EndSplit() {
    carddisp.SplitSlot = -999;
    SortPlayer(selAlternative);
    AdjustPlayerDisplay();
}
}  // namespace

// Moves the card in slot from to just after slot to; 0 puts it first, and -1 splits it off behind
// a gap at the end. The arguments are references, so they are copied before shared state they
// might refer to is changed.
void ShiftPlayerCards(const int& from, const int& to) {
    Guard("Carddisp:ShiftPlayerCards", [&] {
        if (from == to) {
            // The last card put after itself: nothing moves (the row would otherwise copy it past its end).
            moves.LastActionSlot = to;
        } else if (to == -1) {
            // The hand ends at slot 70: a split that would not fit is refused and the hand stays as it is.
            if (game.PlayerSlots + carddisp.GapSlots + 1 > 70) return;
            const int fromSlot = from;
            carddisp.SplitSlot = game.PlayerSlots + 1;
            for (int s = game.PlayerSlots + 1; s <= game.PlayerSlots + carddisp.GapSlots; ++s) EmptyTheSlot(s);
            game.PlayerSlots += carddisp.GapSlots + 1;
            MoveSlot(game.PlayerSlots, fromSlot);
            EmptyTheSlot(fromSlot);
            // The new empty slots are the gap and the slot the card left. With 13 full slots and
            // GapSlots 4, PlayerSlots becomes 18 and PlayerGaps 5, so PlayerHeld stays 13.
            game.PlayerGaps += carddisp.GapSlots + 1;
            game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
        } else if (to + 1 <= 70 && Empty(to + 1) && to < game.PlayerSlots && !InGap(to + 1)) {
            const int fromSlot = from, target = to + 1;
            MoveSlot(target, fromSlot);
            EmptyTheSlot(fromSlot);
        } else if (from < to) {
            const int card = game.PlayerHand[from];
            const bool flag = game.PlayerHiliteFlags[from];
            const int toSlot = to;
            // Moving right closes the hole from the left: from 3 to 6, slots 4, 5 and 6 go to 3, 4
            // and 5, and the card lands in 6.
            for (int i = from + 1; i <= toSlot; ++i) {
                MoveSlot(i - 1, i);
                // The gap's first slot has just moved one place left, so its marker goes with it;
                // as i keeps rising, this happens at most once.
                if (i == carddisp.SplitSlot) --carddisp.SplitSlot;
            }
            game.PlayerHand[toSlot] = card;
            game.PlayerHiliteFlags[toSlot] = flag;
            moves.LastActionSlot = toSlot;
        } else {
            const int card = game.PlayerHand[from];
            const bool flag = game.PlayerHiliteFlags[from];
            const int toSlot = to;
            // Moving left runs downwards so that no slot is overwritten before it is copied: from
            // 6 to 2, slots 5, 4 and 3 go to 6, 5 and 4, and the card lands in 3.
            for (int i = from - 1; i >= toSlot + 1; --i) {
                MoveSlot(i + 1, i);
                if (i == carddisp.SplitSlot) ++carddisp.SplitSlot;
            }
            game.PlayerHand[toSlot + 1] = card;
            game.PlayerHiliteFlags[toSlot + 1] = flag;
            moves.LastActionSlot = toSlot + 1;
        }
        // A move can empty one side of the split, which may rearrange the slots, so this comes
        // before the highlights are counted.
        if (carddisp.SplitSlot != -999) CheckPlayerSplit();
        CheckPlayerHiliteCount();
    }, from, to);
}

void CheckPlayerSplit() {
    Guard("Carddisp:CheckPlayerSplit", [] {
        if (carddisp.SplitSlot == -999) return;
        // A split needs cards on both sides. SplitSlot is in both ranges, which does no harm while
        // it is empty.
        if (CardsIn(1, carddisp.SplitSlot) == 0 || CardsIn(carddisp.SplitSlot, game.PlayerSlots) == 0) EndSplit();
    });
}

void SetPlayerSort() {
    Guard("Carddisp:SetPlayerSort", [] {
        ShowButtons(2);
        if (prefs.NoSortActive) return;
        // Sorting can change the slot count and adjusting wipes the strip, so the order sort,
        // adjust, show must be kept.
        SortPlayer(selNormal);
        AdjustPlayerDisplay();
        ShowPlayer(true);
    });
}

void ClearPlayerHilites() {
    Guard("Carddisp:ClearPlayerHilites", [] {
        // All 70 slots are cleared, not just those in use, so no old flag turns up when the hand
        // grows. The row is not redrawn here.
        for (int s = 1; s <= 70; ++s) game.PlayerHiliteFlags[s] = false;
        game.HiliteCount = 0;
    });
}

// Tells whether a usable card would stay in the hand once the highlighted ones leave.
bool CheckSomeRemain() {
    return GuardOr("Carddisp:CheckSomeRemain", true, [] {
        if (game.PlayerHeld == game.HiliteCount) return false;
        // A single card left over does not count if it is the taken discard: with 5 held, 4
        // highlighted and the fifth being 273 while TakenDiscard is 271, the result is false. If
        // the taken card is itself highlighted, the one left is another card and the result is
        // true.
        if (game.PlayerHeld - game.HiliteCount == 1) {
            for (int s = 1; s <= game.PlayerSlots; ++s) {
                // By identity: the card keeps its name in the hand whatever its tag digit became.
                if (game.PlayerHand[s] / 10 != game.TakenDiscard / 10) continue;
                if (!game.PlayerHiliteFlags[s]) return false;
                break;
            }
        }
        return true;
    });
}
