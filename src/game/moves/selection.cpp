// Selection of hand cards: one slot at a time with the two refusals, a range along the hand, and the small hand
// helpers the transfers use.
#include "game/moves/links.h"

MovesState moves;

namespace {
// The range test comes first, so a slot of 0 or one past the hand never reaches the array.
bool HoldsCard(int slot) {
    return slot >= 1 && slot <= game.PlayerSlots && game.PlayerHand[slot] != EmptySlot;
}

// PlayerHilite toggles, so the flag test makes this one-way. The card can still stay unselected if
// PlayerHilite refuses it.
void SelectIfFree(int slot) {
    if (HoldsCard(slot) && !game.PlayerHiliteFlags[slot]) PlayerHilite(slot);
}

void DeselectIfSelected(int slot) {
    if (HoldsCard(slot) && game.PlayerHiliteFlags[slot]) PlayerHilite(slot);
}
}  // namespace

void UpdateTableEnabled() {
    const bool on = game.HiliteCount > 0 || game.Knocker == SeatOpponent;
    if (tableInput.TableEnabled != on) EnableTableBox(boxTable, on);
}

void PlayerHilite(int slot) {
    Guard("Playr:PlayerHilite", [slot] {
        // An emptied slot or one beyond the hand holds nothing to select.
        if (!HoldsCard(slot)) return;
        // TookDiscard is 1 after a take from the stock as well, and 0 with DoubleGin. While it is
        // 1 a card has to stay unselected, until the opponent has knocked.
        const bool mustKeepOne = game.Knocker != SeatOpponent && game.TookDiscard == 1;
        if (mustKeepOne && game.PlayerHeld == 1 && game.HiliteCount == 0) {
            Refuse(9);
            return;
        }
        if (game.PlayerHiliteFlags[slot]) {
            game.PlayerHiliteFlags[slot] = false;
            --game.HiliteCount;
            if (carddisp.ShowingTableCards) moves.SelSlot = 0;
        } else {
            if (game.HiliteCount >= 13) {
                Refuse(12);
                return;
            }
            // With 5 cards held and 4 selected, 5 - 4 = 1, so the fifth is refused; deselecting is
            // not affected.
            if (game.PlayerHeld - game.HiliteCount == 1 && mustKeepOne) {
                Refuse(9);
                return;
            }
            // Done after the refusals, so a refused click keeps the old selection. The clearing
            // also zeroes the count, which the increment below then makes 1.
            if (carddisp.ShowingTableCards) {
                ClearPlayerHilites();
                ShowPlayer(true);
            }
            game.PlayerHiliteFlags[slot] = true;
            ++game.HiliteCount;
        }
        // In a batch AutoHilite repaints and recounts once at its end.
        if (moves.HiliteByClick) return;
        moves.LastActionSlot = slot;
        if (moves.LastActionKind == 0 && !autoPlay.AutoPlayActive && !autoPlay.HintActive) {
            UpdatePlayer(slot, true, true);
            RefreshPlayer();
        }
        UpdateTableEnabled();
        SetPlayStatus(game.PlayStatus);
        if (!autoPlay.TutorialActive && !autoPlay.AutoPlayActive) {
            DrawButtonUp(sidUndo);
            RefreshStatusBar();
        }
    }, slot);
}

// Fits the selection to the range from the pressed slot a to the pointer's slot p; e is where the
// previous range ended. With a = 3, e = 6 and p = 5 it selects 5 down to 3, deselects 6 and keeps
// 5 as the new end.
void AutoHilite() {
    Guard("Playr:AutoHilite", [] {
        // The batch flag also stops a nested call from starting a second range.
        if (moves.HiliteByClick) return;
        moves.HiliteByClick = true;
        // The pointer has left the hand, so the range runs on to the end it was heading for.
        if (moves.RangeDirection != 0 && moves.SelSlot == 0) {
            moves.SelSlot = moves.RangeDirection == 1 ? game.PlayerSlots : 1;
        }
        const int a = carddisp.DragSlot;
        const int p = moves.SelSlot;
        if (p != 0 && a != 0) {
            const int e = moves.AutoHiliteSuppressed;
            if (p > a) {
                moves.RangeDirection = 1;
                // The first step to the right also drops whatever was selected beyond p.
                if (p == a + 1) {
                    for (int s = a; s <= p; ++s) SelectIfFree(s);
                    const int last = game.PlayerSlots;
                    for (int s = p + 1; s <= last; ++s) DeselectIfSelected(s);
                } else {
                    // Starts at the pointer, so if the limit is reached the cards next to a are
                    // the ones left out.
                    for (int s = p; s >= a; --s) SelectIfFree(s);
                }
                if (e > p) {
                    for (int s = e; s >= p + 1; --s) DeselectIfSelected(s);
                }
                moves.AutoHiliteSuppressed = p;
            } else if (p < a) {
                moves.RangeDirection = -1;
                if (a == p + 1) {
                    for (int s = a; s >= p; --s) SelectIfFree(s);
                } else {
                    for (int s = p; s <= a; ++s) SelectIfFree(s);
                }
                // Without the test for 0, a first range to the left would deselect the cards
                // before p.
                if (e != 0 && e < p) {
                    for (int s = e; s <= p - 1; ++s) DeselectIfSelected(s);
                }
                moves.AutoHiliteSuppressed = p;
            } else {
                moves.RangeDirection = 0;
                // Back on the pressed slot the range is undone, that slot included: with a = p = 3
                // and e = 5 it clears 5, 4 and 3.
                if (HoldsCard(e) && game.PlayerHiliteFlags[e]) {
                    if (e < p) {
                        for (int s = e; s <= p - 1; ++s) DeselectIfSelected(s);
                    } else if (e > p) {
                        for (int s = e; s >= p + 1; --s) DeselectIfSelected(s);
                    }
                    DeselectIfSelected(e);
                    DeselectIfSelected(p);
                    moves.AutoHiliteSuppressed = p;
                }
            }
        }
        ShowPlayer(false);
        moves.HiliteByClick = false;
        CheckPlayerHiliteCount();
        DrawButtonUp(sidUndo);
        RefreshStatusBar();
    });
}

void CheckPlayerHiliteCount() {
    Guard("Playr:CheckPlayerHiliteCount", [] {
        game.HiliteCount = 0;
        for (int slot = 1; slot <= game.PlayerSlots; ++slot) {
            if (game.PlayerHiliteFlags[slot]) ++game.HiliteCount;
        }
    });
}

// Finds the leftmost slot whose card matches apart from the last digit, so 341 finds 342; 0 if
// there is none.
int PlayerSeq(int card) {
    int found = 0;
    Guard("Playr:PlayerSeq", [card, &found] {
        for (int slot = 1; slot <= game.PlayerSlots; ++slot) {
            if (game.PlayerHand[slot] / 10 == card / 10) {
                found = slot;
                return;
            }
        }
    }, card);
    return found;
}

// Leaves a gap instead of closing up, so the other slots keep their numbers: 10 slots with one gap
// hold 9 cards. The slot must be valid, and its selection flag and HiliteCount are left as they
// are.
void RemovePlayer(int slot) {
    Guard("Playr:RemovePlayer", [slot] {
        if (game.PlayerHand[slot] == EmptySlot) return;  // already a gap: the counts stay true
        game.PlayerHand[slot] = EmptySlot;
        // The tint goes with its card: it never passes to the card that later fills the slot.
        if (game.HintCardShown && game.HintCardSlot == slot) {
            game.HintCardShown = false;
            game.HintCardSlot = 0;
        }
        ++game.PlayerGaps;
        game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
    }, slot);
}
