// The discard that ends the player's turn: the rule checks, the impasse count, the knock or gin it completes,
// the void round, and the hand-over to the opponent; and the offer to give the lead back on the first turn.
#include "game/moves/links.h"
#include "shell/selectors.h"
#include "online/wirecodes.h"

namespace {
// The refusals in PlayerDiscard call this so that a dragged card goes back to the hand. A discard
// by click has no visible float card, and then nothing happens.
void ReturnIfFloating() {
    if (floatCard.Visible) ReturnFloatCardToPlayer();
}

// The knock limit in force for this discard. Before the first discard of a round without an up-card the limit
// follows the card about to become the pile's first card.
int KnockLimitFor(int card) {
    // The trial below is needed only while the pile is empty and the first discard is still to
    // come. In other cases KnockLevel is already the limit.
    if (!game.FirstDiscardPending || game.DiscardTop != 0) return game.KnockLevel;
    const int savedLevel = game.KnockLevel;
    const int savedBottom = game.DiscardPile[1];
    // SetKnockLevel takes no card, so the candidate stands in as the pile's bottom card for one
    // call. The slot, the level and the pending flag are then put back, because the discard may
    // still be refused and the real SetKnockLevel call comes only after the card has reached the
    // pile.
    game.DiscardPile[1] = card;
    SetKnockLevel();
    const int limit = game.KnockLevel;
    game.DiscardPile[1] = savedBottom;
    game.KnockLevel = savedLevel;
    game.FirstDiscardPending = true;
    return limit;
}
}  // namespace

// The checks run first and may refuse the discard. Then the card moves to the pile and the display
// catches up, and last comes the outcome: with a meld on the table the round ends, with an
// exhausted stock or an impasse it is redealt, otherwise the opponent plays. A redeal leaves by an
// early return, since a new round is then already set up.
void PlayerDiscard() {
    Guard("Playr:PlayerDiscard", [] {
        GameAction action;
        // Set again only when this discard ends in a redeal; one left from the discard that redealt before (the
        // new round's first take may have come inside that redeal) would stop this turn.
        game.OppDiscarded = false;
        const int slot = moves.SelSlot;
        if (slot < 1 || slot > game.PlayerSlots || game.PlayerHand[slot] == EmptySlot) return;
        // The discard belongs to the player's own play state, outside laying off and with no unfinished meld.
        if (game.PlayStatus != psHoldsExtra) {
            ReturnIfFloating();
            Refuse(game.PlayStatus == psMustTake ? 10 : 1);
            return;
        }
        if (game.Knocker == SeatOpponent) {
            ReturnIfFloating();
            Refuse(2);
            return;
        }
        if (ShortMeldOnTable()) {
            ReturnIfFloating();
            Refuse(7);
            return;
        }

        // Kept for the comparison after the opponent's reply, which may already have started
        // another round or game.
        const int gameNo = game.GameNo;
        const int roundNo = game.RoundNo;
        game.PeerTurnMark = 0;
        const int c = game.PlayerHand[slot];

        // A selection is accepted only when it is exactly the card being discarded. It is cleared
        // here because the card is about to leave its slot.
        if (game.HiliteCount > 0) {
            if (game.HiliteCount > 1 || !game.PlayerHiliteFlags[slot]) {
                ReturnIfFloating();
                Refuse(11);
                return;
            }
            game.PlayerHiliteFlags[slot] = false;
            game.HiliteCount = 0;
        }
        // Dividing by 10 drops the tag digit, so 470 and 472 count as the same card. A discard
        // just taken may not go straight back, except as the last card held.
        if (game.TakenDiscard != 0 && c / 10 == game.TakenDiscard / 10 && game.PlayerHeld > 1) {
            Refuse(15);
            ReturnIfFloating();
            return;
        }
        // The player became the knocker by laying the first meld, so the points left after this
        // discard must not exceed the limit. With 17 points in hand and a limit of 10, a 10-point
        // discard leaves 7 and passes, while a 5-point one leaves 12 and is refused.
        if (game.Knocker == SeatPlayer && PointsinPlayerHand() - GetCardPoints(c) > KnockLimitFor(c)) {
            Refuse(20);
            ReturnIfFloating();
            return;
        }
        if (prefs.CheckMeldableDiscard && !autoPlay.AutoPlayActive && !autoPlay.HintGiven && DiscardMeldable(slot)) {
            sound.SpeechText = QStringLiteral("You're sure?");
            sound.SpeechSpeaker = 0;
            shell.DialogOpen = true;
            const int answer = ShowMessage(QStringLiteral("The ") + DescribeCard(c) +
                                               QStringLiteral(" is meldable\n\nAre you sure you want to discard it?"),
                                           2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                                           QStringLiteral("Rur Idudu Zareduduv"));
            shell.DialogOpen = false;
            if (answer != 1) return;
        }

        // The card goes to the pile.
        tableInput.PlayerAreaEnabled = false;
        EnableTableBox(boxTable, false);
        SetCanUndo(false);
        game.UpcardOffer = 0;
        ++game.DiscardTop;
        // The tag digit becomes 2 in the pile: 470 is stored as 472.
        game.DiscardPile[game.DiscardTop] = c / 10 * 10 + 2;
        if (c / 10 == game.ImpasseCard) {
            ++game.ImpasseCount;
        } else {
            game.ImpasseCard = c / 10;
        }
        if (!floatCard.Visible) FloatCardToPlayer(c, slot);
        // The card leaves its hand slot once: before the float card moves when there is no slide,
        // after it when there is one.
        if (floatCard.SlideActive) {
            WaitForSilence();
            SuperSlidePrepare(carddisp.DragSlot, floatCard.Left, floatCard.Top);
            SuperSlideApply(selAlternative, false);
        } else {
            RemovePlayer(slot);
            WaitForSilence();
            UpdatePlayer(slot, true, true);
        }
        AdjustPlayerWidth();
        // DiscardTop already counts the new card, hence the minus one: the first card lands at the
        // left edge, the fourth three spreads to the right.
        MoveFloatCard(1, false, carddisp.DiscardAreaLeft + (game.DiscardTop - 1) * carddisp.DiscardSpread,
                      carddisp.DiscardAreaTop);
        game.TookDiscard = 0;
        if (floatCard.SlideActive) {
            RemovePlayer(slot);
            WaitForSilence();
            UpdatePlayer(slot, true, true);
        }
        if (carddisp.SplitSlot == -999) {
            RefreshPlayer();
        } else {
            CheckPlayerSplit();
            if (carddisp.SplitSlot == -999) {
                SortPlayer(selNormal);
                AdjustPlayerDisplay();
                ShowPlayer(true);
            } else {
                RefreshPlayer();
            }
        }
        // A higher skill preference takes effect at any discard, a lower one only before turn 3.
        // With GameSkill 5, a preference of 3 set on turn 4 changes nothing, but 7 does.
        if (prefs.OpponentSkill > scoring.GameSkill || game.TurnNo < 3) scoring.GameSkill = prefs.OpponentSkill;
        autoPlay.EvaluatingPlayer = true;
        game.DeadwoodValue = DeadwoodCount(selAlternative);
        autoPlay.EvaluatingPlayer = false;
        ShowPointsInHand();
        WaitForSilence();
        AddToDiscardDisplay();
        HideFloatCard();
        PlaySoundEffect(prefs.SoundCardPlace, false, false);
        // In a round without an up-card the first discard takes that role. The knock level can be
        // fixed only now, with the card in the pile.
        if (game.Upcard == 0) game.Upcard = game.DiscardPile[1];
        if (game.FirstDiscardPending) SetKnockLevel();
        DrawButtonDown(sidKnock);
        if (autoPlay.TutorialActive) DescribeScenarioTrack(selNormal);
        if (onlineLink.OnlineGame) {
            ShowStatusDisplay(10);
            AppendTurnAction(actDiscard, c);
            TransmitPlayerActions();
        }

        if (game.MeldCount != 0) {
            if (game.Knocker == SeatPlayer) {
                SetMousePointer(ptBusy);
                SetPlayStatus(psOpponentsTurn);
                tableInput.MouseInhibited = true;
                // An empty hand after the discard is gin. KnockMeldCount must be stored before the
                // opponent adds melds of its own.
                if (game.PlayerHeld == 0) {
                    SpeakOut(0, GetRandomText(43));
                    game.KnockMeldCount = game.MeldCount;
                    CheckSingleSuit(SeatPlayer);
                }
                if (onlineLink.OnlineGame) {
                    OpponentsTurn();
                } else {
                    OpponentLayoffSequence();
                    if (game.OppDiscarded) return;
                }
            }
            // Without this test a round started during the opponent's reply would be marked as
            // over.
            if (game.GameNo == gameNo && game.RoundNo == roundNo) {
                SetPlayStatus(psRoundOver);
                tableInput.PlayerAreaEnabled = true;
            }
        } else if (game.StockPtr > 50 || game.ImpasseCount > 5) {
            const bool tied = game.StockPtr > 50;
            if (!autoPlay.AutoPlayActive) {
                SetMousePointer(ptNormal);
                SoundBell();
                sound.SpeechText = tied ? QStringLiteral("Tied round") : QStringLiteral("Impasse");
                sound.SpeechSpeaker = 0;
                ShowMessage(QStringLiteral("Redealing."), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                            tied ? QStringLiteral("Tied Round") : QStringLiteral("Impasse"));
            }
            InitiateRedeal(selAlternative, false);
            SetMousePointer(ptNormal);
            // Set after the redeal, because a discard made inside it would clear the flag. Callers
            // further up test it and stop working on the old round.
            game.OppDiscarded = true;
            return;
        } else {
            SetPlayStatus(psOpponentsTurn);
            AutoMouseToDeck();
            tableInput.PlayerAreaEnabled = true;
            DisplayGameCounter();
            ++game.TurnNo;
            DrawButtonDown(sidTurn);
            OpponentsTurn();
            if (game.OppDiscarded) return;
        }
        if (game.PlayStatus == psRoundOver) {
            tableInput.PlayerAreaEnabled = true;
            EndRound();
        }
        SetMousePointer(ptNormal);
        ClearMustWait();
    });
}

// Returns true only after the lead has been handed over. Without the confirmation RevertLead does
// not run.
bool RevertDiscard() {
    return GuardOr("Playr:RevertDiscard", false, [] {
        if (!ConfirmRevertLead()) return false;
        RevertLead();
        return true;
    });
}

// Closes the up-card offer and passes the turn without a card being taken. Online, the peer is
// told before OpponentsTurn starts.
void RevertLead() {
    game.UpcardOffer = 999;
    AutoMouseToDeck();
    if (onlineLink.OnlineGame) IPSend(wcLead, QStringLiteral("REVERT"));
    game.TurnOwner = SeatOpponent;
    OpponentsTurn();
}
