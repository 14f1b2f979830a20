// The first half of the player's turn: the top card of the stock or of the discard pile goes into the hand.
#include "game/moves/links.h"
#include "shell/selectors.h"
#include "ui/menutree.h"

namespace {
bool Split() { return carddisp.SplitSlot != -999; }

// Left edge of hand slot s on the window.
int SlotX(int s) {
    // With an area edge of 100, a row offset of 20 and a spacing of 30, slot 4 starts at 100 + 20
    // + 3 * 30 = 210.
    return carddisp.PlayerAreaLeft + carddisp.PlayerLeft + (s - 1) * carddisp.PlayerSpacing;
}

// Stagger offset of a card's suit while the hand is staggered and interleaving is on.
int StaggerOf(int card) {
    if (!prefs.StaggerActive || prefs.NoSuperSlide) return 0;
    const int suit = SuitOf(card);
    // The range test keeps an unexpected suit from indexing outside the four offsets.
    return (suit >= 1 && suit <= 4) ? carddisp.SuitStagger[suit] : 0;
}

// A card being dragged is already in motion, so NoAnimation does not apply to it.
bool AnimationOn() { return !prefs.NoAnimation || floatCard.DragInProgress; }

// The card was dragged into the opened hand: the row is composed around the floating card and the card is
// brought level with it.
void FlightIntoOpenedHand(int slot, int card, int row, int b) {
    const int t = SlotX(slot);
    floatCard.SlideDragSlot = slot;
    // The card's lower edge is still above the hand, for example 300 + 96 = 396 against 400, so no
    // opening made by the pointer counts and the target slot is used.
    if (floatCard.Top + layout.CardHeight < carddisp.PlayerAreaTop) floatCard.SlideInsertSlot = slot;
    const int code = game.PlayerHand[slot];
    // The slot is emptied just while the row is composed, so that the card does not show both in
    // the row and floating. Any exit before the code is put back would lose the card.
    game.PlayerHand[slot] = EmptySlot;
    AdjustPlayerDisplay();
    const bool overHand = floatCard.Top + layout.CardHeight >= carddisp.PlayerAreaTop;
    if (overHand) {
        SuperSlidePrepare(floatCard.SlideDragSlot, floatCard.Left, floatCard.Top + b);
        SuperSlideApply(selNormal, false);
    } else {
        ShowPlayer(true);
    }
    game.PlayerHand[slot] = code;
    (void)card;
    // If the opening already is the target slot, the card needs no step on the way. Otherwise it
    // first moves level with the row, on the side it comes from.
    if (overHand && slot != floatCard.SlideInsertSlot + 1) {
        if (floatCard.Left > t) {
            MoveFloatCard(1, false, SlotX(slot - carddisp.GapSlots + 1), row + b);
        } else if (floatCard.Left < t) {
            if (floatCard.SlideInsertSlot >= 1) {
                MoveFloatCard(1, false, SlotX(floatCard.SlideInsertSlot - carddisp.GapSlots + 1), row + b);
            } else if (floatCard.Left + layout.CardWidth > SlotX(1)) {
                // The opening is in front of the first card: a card overlapping slot 1 is moved
                // out to the left, until its right edge meets that slot.
                MoveFloatCard(1, false, SlotX(1) - layout.CardWidth, row + b);
            }
        }
    }
    // Back to the form "insert after this slot", now matching where the card really lies.
    floatCard.SlideInsertSlot = slot - 1;
}
}  // namespace

void MouseOnDeck(int button, int x, int y) {
    Guard("Mouseact:MouseOnDeck", [=] {
        // Returns before the message is cleared, so a refusal on show stays.
        if (carddisp.ShowingTableCards) return;
        Refuse(0);
        RecordPointer(button, x, y);
        if (game.RoundIdle) {
            if (game.TurnOwner == SeatOpponent) {
                Refuse(1);
                AutoMouseToDeck();
            }
            return;
        }
        if (TakeRefused()) return;
        if (game.HiliteCount != 0) {
            Refuse(11);
            return;
        }
        // Without a tint on show the remembered slot is stale.
        if (!game.HintCardShown) game.HintCardSlot = 0;
        // StockPtr is the next card to draw: at 31 of 31 the last card can still be taken, at 32
        // the stock is empty.
        if (game.StockPtr > game.StockSize) {
            Refuse(3);
            return;
        }
        DeckToPlayer();
        game.HintCardShown = game.PlayStatus != psDealing && !prefs.NoTakeHilite && !autoPlay.HintGiven &&
                             !autoPlay.HintActive && !autoPlay.AutoSessionActive;
    }, button, x, y);
}

// Makes room in the hand, places the card at the pointer, at the end or at the split, sorts, looks
// the card up again and flies it to that slot before the turn is recorded. It does not test the
// stock itself: StockPtr must point at a card on entry.
void DeckToPlayer() {
    Guard("Playr:DeckToPlayer", [] {
        game.OppDiscarded = false;
        game.TakenDiscard = 0;
        carddisp.DragSlot = 0;
        tableInput.NewCardMarkPending = 0;
        // Kept from the start because the flight below must know whether the hand was already
        // opened by a drag, whatever the slide calls do in between.
        const bool slideAtEntry = floatCard.SlideActive;
        const bool fresh = !floatCard.SlideActive && !prefs.NoSuperSlide;
        const bool tint = game.PlayStatus != psDealing && !prefs.NoTakeHilite && !autoPlay.HintGiven &&
                          !autoPlay.HintActive && !autoPlay.AutoSessionActive;
        game.HintCardShown = tint;
        SetMenuEnabled(QStringLiteral("menuswitch"), false);

        // Counted before the card is placed, so in the shifts below the last old card is at
        // PlayerSlots - 1.
        ++game.PlayerSlots;
        game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
        // An opening made by the slide wins over the slot of the last hit test.
        if (floatCard.SlideActive && floatCard.SlideInsertSlot < game.PlayerSlots) {
            moves.SelSlot = floatCard.SlideInsertSlot;
        }
        game.TookDiscard = prefs.DoubleGin ? 0 : 1;

        const int c = game.Deck[game.StockPtr];
        moves.DrawnCard = c;
        const int sel = moves.SelSlot;
        // The pointer decides with sorting off, or in the part behind the split: with SplitSlot 8
        // and GapSlots 2, sel must be above 9.
        const bool intoPointer =
            sel != 0 && (prefs.NoSortActive ||
                         (Split() && sel > carddisp.SplitSlot + carddisp.GapSlots - 1));
        if (intoPointer) {
            int at = sel;
            // A negative opening lies before the first card, so the card goes into slot 1.
            if (floatCard.SlideActive && floatCard.SlideInsertSlot < 0) at = 0;
            // Keeps the card from landing beyond the hand: 10 old cards and sel 15 give at = 10,
            // so the card takes slot 11.
            if (at > game.PlayerSlots - 1) at = game.PlayerSlots - 1;
            moves.SelSlot = at;
            // An insertion in front of the split pushes the split one slot on, so it stays at the
            // same card.
            if (Split() && at < carddisp.SplitSlot) ++carddisp.SplitSlot;
            // Goes from right to left so that no card is overwritten: with 10 old cards and at =
            // 4, 10 moves to 11 and so on down to 5 to 6, which frees slot 5.
            for (int s = game.PlayerSlots - 1; s >= at + 1; --s) {
                game.PlayerHand[s + 1] = game.PlayerHand[s];
                game.PlayerHiliteFlags[s + 1] = game.PlayerHiliteFlags[s];
            }
            game.PlayerHand[at + 1] = c;
            game.PlayerHiliteFlags[at + 1] = false;
            if (tint) game.HintCardSlot = at + 1;
        } else if (!Split()) {
            game.PlayerHand[game.PlayerSlots] = c;
            game.PlayerHiliteFlags[game.PlayerSlots] = false;
            if (tint) game.HintCardSlot = game.PlayerSlots;
        } else {
            // The card takes the split's own slot and the split moves on: with a split at 8 the
            // card gets slot 8 and the right part starts at 9.
            const int split = carddisp.SplitSlot;
            for (int s = game.PlayerSlots - 1; s >= split; --s) {
                game.PlayerHand[s + 1] = game.PlayerHand[s];
                game.PlayerHiliteFlags[s + 1] = game.PlayerHiliteFlags[s];
            }
            game.PlayerHand[split] = c;
            game.PlayerHiliteFlags[split] = false;
            if (tint) game.HintCardSlot = split;
            ++carddisp.SplitSlot;
        }

        // Stock and hand take no input until the take is complete; both are switched on again near
        // the end.
        EnableTableBox(boxDeck, false);
        tableInput.PlayerAreaEnabled = false;
        ++game.StockPtr;
        WaitForSilence();
        ShowDeckBack(999);
        if (moves.LastActionKind == 0) SortPlayer(selNormal);
        moves.LastActionSlot = 0;
        // Sorting may have moved the card, so its slot is searched by code.
        for (int s = 1; s <= game.PlayerSlots; ++s) {
            if (game.PlayerHand[s] == c) {
                moves.LastActionSlot = s;
                break;
            }
        }

        // The flight into the slot.
        const int slot = moves.LastActionSlot;
        const int row = carddisp.PlayerAreaTop;
        const int b = StaggerOf(c);
        if (!prefs.NoSuperSlide && slideAtEntry) FlightIntoOpenedHand(slot, c, row, b);
        if (moves.LastActionKind == 0) AutoMouseToPlayer();
        WaitForSilence();
        if (AnimationOn() && !floatCard.SlideActive && !prefs.NoSuperSlide) {
            if (!slideAtEntry && fresh) {
                // A card that was not dragged into an opening first stops short of its slot by the
                // width of the gap.
                MoveFloatCard(1, false, SlotX(slot - carddisp.GapSlots + 1), row + b);
            }
            // The opening slot is given relative to the hand area, while the moves use window
            // coordinates.
            SuperSlideInit(SlotX(slot) - carddisp.PlayerAreaLeft, slot, slot, false);
        }
        // Runs with or without the slide, so the card's last position is its own slot.
        MoveFloatCard(1, false, SlotX(slot), row + b);

        if (!floatCard.SlideActive) {
            // the meld mat and the table are repainted by their boxes
        }
        if (moves.LastActionKind == 0) {
            AdjustPlayerDisplay();
            ShowPlayer(true);
        }
        HideFloatCard();
        PlaySoundEffect(prefs.SoundCardPlace, false, false);
        SetPlayStatus(psHoldsExtra);
        // The take is the turn's first action before the turn's base snapshot: undoing the turn keeps it.
        moves.TurnActions[1][0] = actTakeStock;
        moves.TurnActionCount = 1;
        // Comes after the card, the play status and the action record are set, so all three belong
        // to the turn's base.
        BackupGameStatus(SeatPlayer, bgBase);
        game.TakenDiscard = 0;
        tableInput.PlayerAreaEnabled = true;
        EnableTableBox(boxDeck, true);
        game.DeadwoodValue = DeadwoodCount(selNormal);
        DrawButtonDown(sidStock);
        DrawButtonDown(sidDead);
        RefreshStatusBar();
        floatCard.StockCardLifted = false;
    });
}

// True means that the take was not refused, which includes an empty pile where no card moves.
// Otherwise the top card is taken, and the base snapshot must come before any mark of the take.
bool MouseOnDiscard(int button, int x, int y) {
    bool result = false;
    Guard("Mouseact:MouseOnDiscard", [=, &result] {
        Refuse(0);
        RecordPointer(button, x, y);
        // A spoken take arrives at any time: only the player's take-a-card state takes the discard.
        if (TakeRefused()) return;
        result = true;
        if (game.DiscardTop == 0) {
            // Index 0 stands for no card, since the pile is counted from 1.
            game.TakenPileIndex = 0;
            return;
        }
        // The turn's base snapshot comes before the take's own marks: undoing the turn clears them with the take.
        BackupGameStatus(SeatPlayer, bgBase);
        game.TakenPileIndex = game.DiscardTop;
        // Keeps the pile's own code, so later comparisons have to ignore the last digit.
        if (prefs.NoRediscard) game.TakenDiscard = game.DiscardPile[game.DiscardTop];
        MouseInhibit(true);
        DiscardToPlayer();
        if (moves.LastActionKind == 0) {
            AdjustPlayerDisplay();
            ShowPlayer(true);
        }
        HideFloatCard();
        game.DeadwoodValue = DeadwoodCount(selNormal);
        MouseInhibit(false);
        if (prefs.AutoMouse && moves.LastActionKind == 0) AutoMouseToPlayer();
        SetPlayStatus(psHoldsExtra);
        tableInput.PlayerAreaEnabled = true;
        DrawButtonDown(sidStock);
    }, button, x, y);
    return result;
}

// Moves the pile cards from TakenPileIndex up to the top into the hand, in pile order. With index
// 5 and a top of 7, n is 3.
void DiscardToPlayer() {
    Guard("Playr:DiscardToPlayer", [] {
        moves.DrawnCard = 0;
        game.OppDiscarded = false;
        game.UpcardOfferState = 0;
        game.PlayerWantsDiscard = false;
        SetCanUndo(true);
        SetMenuEnabled(QStringLiteral("menuswitch"), false);
        // Still off on return, even when the index is rejected below; MouseOnDiscard switches it
        // on again, and any other caller has to do the same.
        tableInput.PlayerAreaEnabled = false;

        const int first = game.TakenPileIndex;
        if (first < 1 || first > game.DiscardTop) return;
        const int n = game.DiscardTop - first + 1;
        if (prefs.NoRediscard) game.TakenDiscard = game.DiscardPile[first];
        // Unlike the stock take, a negative opening is ignored here and the slot of the last hit
        // test stands.
        if (floatCard.SlideInsertSlot >= 0 && prefs.NoSortActive && floatCard.SlideActive) {
            moves.SelSlot = floatCard.SlideInsertSlot;
        }
        // In the hand the last digit becomes 2, so 341 is held as 342. The pile entry keeps its
        // code.
        const auto shown = [](int pileCard) { return pileCard / 10 * 10 + 2; };
        const int sel = moves.SelSlot;
        // A slot beyond the hand is not clamped here but falls through to the end or the split.
        if (sel != 0 && sel <= game.PlayerSlots &&
            (prefs.NoSortActive || (Split() && sel > carddisp.SplitSlot + carddisp.GapSlots - 1))) {
            if (Split() && sel < carddisp.SplitSlot) carddisp.SplitSlot += n;
            // Shifts by n from the right: with 10 cards, sel 4 and n = 2, 10 moves to 12 down to 5
            // to 7, freeing 5 and 6. PlayerSlots must still be the old size here.
            for (int s = game.PlayerSlots; s >= sel + 1; --s) {
                game.PlayerHand[s + n] = game.PlayerHand[s];
                game.PlayerHiliteFlags[s + n] = game.PlayerHiliteFlags[s];
            }
            game.PlayerSlots += n;
            game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
            for (int k = 0; k < n; ++k) {
                game.PlayerHand[sel + 1 + k] = shown(game.DiscardPile[first + k]);
                game.PlayerHiliteFlags[sel + 1 + k] = false;
            }
        } else if (!Split()) {
            for (int k = 0; k < n; ++k) {
                ++game.PlayerSlots;
                game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
                game.PlayerHand[game.PlayerSlots] = shown(game.DiscardPile[first + k]);
                game.PlayerHiliteFlags[game.PlayerSlots] = false;
            }
        } else {
            const int split = carddisp.SplitSlot;
            // Opens n slots at the split using the old size; the loop below then raises the size
            // card by card.
            for (int s = game.PlayerSlots; s >= split; --s) {
                game.PlayerHand[s + n] = game.PlayerHand[s];
                game.PlayerHiliteFlags[s + n] = game.PlayerHiliteFlags[s];
            }
            for (int k = 0; k < n; ++k) {
                ++game.PlayerSlots;
                game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
                game.PlayerHand[split + k] = shown(game.DiscardPile[first + k]);
                game.PlayerHiliteFlags[split + k] = false;
            }
            carddisp.SplitSlot += n;
        }
        game.TookDiscard = prefs.DoubleGin ? 0 : 1;
        SortPlayer(selNormal);

        bool fresh = false;
        // With no card in the air the flight starts from the pile, and fresh stays false, which
        // skips the extra stop before the slot.
        if (!floatCard.Visible) {
            FloatCardToDiscard(first);
        } else {
            fresh = !floatCard.SlideActive && !prefs.NoSuperSlide;
        }
        // Must be read before DiscardTop is lowered.
        const int top = game.DiscardPile[game.DiscardTop];
        moves.LastActionSlot = 0;
        for (int s = 1; s <= game.PlayerSlots; ++s) {
            // Compared without the last digit, which differs between pile and hand.
            if (game.PlayerHand[s] / 10 == top / 10) {
                moves.LastActionSlot = s;
                break;
            }
        }
        const int slot = moves.LastActionSlot;
        const int row = carddisp.PlayerAreaTop;
        const int b = StaggerOf(top);
        if (n == 1 && !prefs.NoSuperSlide && floatCard.SlideActive) FlightIntoOpenedHand(slot, top, row, b);
        WaitForSilence();
        game.DiscardTop -= n;
        RemoveDiscards(first);
        if (n == 1) {
            if (AnimationOn() && !floatCard.SlideActive && !prefs.NoSuperSlide) {
                if (fresh) MoveFloatCard(1, false, SlotX(slot - carddisp.GapSlots + 1), row + b);
                SuperSlideInit(SlotX(slot) - carddisp.PlayerAreaLeft, slot, slot, false);
            }
            MoveFloatCard(1, false, SlotX(slot), row + b);
        } else {
            // Several cards fly as one to where a block of n at the end would begin: with 13 slots
            // and n = 3 that is slot 11.
            MoveFloatCard(1, false, SlotX(game.PlayerSlots - n + 1), row);
        }
        PlaySoundEffect(prefs.SoundCardPlace, false, false);
        RefreshStatusBar();
        game.OppTurnDone = false;
        SetPlayStatus(psHoldsExtra);
        ActionRecord& record = moves.TurnActions[1];
        record[0] = actTakeDiscard;
        record[1] = 1;
        // Read after the pile has shrunk, so RemoveDiscards must leave this entry in place. The
        // record gets the pile's code, not the hand's.
        record[4] = game.DiscardPile[first];
        // The take is the turn's first action, so the list restarts at one entry.
        moves.TurnActionCount = 1;
        game.DeadwoodValue = DeadwoodCount(selNormal);
        DrawButtonDown(sidDead);
    });
}
