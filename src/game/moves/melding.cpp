// Laying melds and laying off: drops and clicks on the meld mat and the table, AutoMeld, and the transfer of the
// selected cards into a meld record.
#include <cmath>

#include "game/moves/links.h"
#include "shell/selectors.h"
#include "ui/menutree.h"

namespace {
// The last meld on the table while it holds fewer than three cards.
bool UnfinishedMeld() {
    // The count is tested first because record 0 is never used.
    return game.MeldCount > 0 && game.MeldTable[game.MeldCount].Count < 3;
}

// The meld column under a pointer x of the meld mat, 1..MeldCount.
int ColumnAt(int x) {
    // With a spacing of 80, x = 170 gives floor(2.125) + 1 = column 3. Positions right of the last
    // meld count as the last one. An empty table still gives 1, so callers must check MeldCount
    // themselves.
    int column = carddisp.MeldSpacing > 0 ? static_cast<int>(std::floor(x / carddisp.MeldSpacing)) + 1 : 1;
    if (column > game.MeldCount) column = game.MeldCount;
    if (column < 1) column = 1;
    return column;
}

void ReturnFloatingCard() {
    ReturnFloatCardToPlayer();
    carddisp.DragSlot = 0;
    ShowPlayer(true);
    HideFloatCard();
}

// PlayerToMeld switches both areas off on entry, so each of its refusals has to call this before
// returning, or the table would stay closed to the mouse.
void EnableBoxes() {
    tableInput.MeldAreaEnabled = true;
    tableInput.PlayerAreaEnabled = true;
}

void StorePointer(int button, double x, double y) {
    RecordPointer(button, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// After moving the selection onto meld i (a new meld when MeldCandidate), some meld would hold fewer than three
// cards.
bool LeavesShortMeld(int i) {
    // A new meld needs three cards by itself. Otherwise the selection counts only towards meld i:
    // one card completes a meld of two, but a second short meld elsewhere still makes the result
    // true.
    if (moves.MeldCandidate && game.HiliteCount < 3) return true;
    for (int m = 1; m <= game.MeldCount; ++m) {
        const int added = !moves.MeldCandidate && m == i ? game.HiliteCount : 0;
        if (game.MeldTable[m].Count + added < 3) return true;
    }
    return false;
}

// The record being filled, TurnActionCount + 1; none when the list is full.
ActionRecord* PendingRecord() {
    // The list ends at 25 records. With nullptr the callers skip the recording but still move the
    // card.
    if (moves.TurnActionCount + 1 > 25) return nullptr;
    return &moves.TurnActions[moves.TurnActionCount + 1];
}
}  // namespace

// An empty table gives false, so a discard in a round without melds is not held up by this check.
bool ShortMeldOnTable() {
    for (int m = 1; m <= game.MeldCount; ++m) {
        if (game.MeldTable[m].Count < 3) return true;
    }
    return false;
}

// Runs the computer's turn machinery for lay-offs alone: a scenario is built, reduced and
// executed. Callers must test OppDiscarded afterwards, because the lay-offs can end in a redeal.
void OpponentLayoffSequence() {
    game.OppDiscarded = false;  // set again only when these lay-offs end in a redeal
    game.TakenPileIndex = 0;
    InitScenario();
    game.TookDiscard = 0;
    BuildOpponentScenario();
    // The first step is emptied before the scenario is rationalized and executed, so nothing is
    // carried out for it.
    autoPlay.Scenario[1].Kind = stepEmpty;
    if (autoPlay.AutoPlayActive) {
        WaitAMoment(prefs.AutoPlaySpeed);
    } else if (!prefs.QuickDisplayActive) {
        WaitAMoment(800);
    }
    autoPlay.HintGiven = 0;
    RationalizeScenario();
    ExecuteOpponentSequence();
}

// A click on the cards of a column lays the selection off there, and one below them starts a new
// meld. The value -998 tells PlayerToMeld to work out the column from the stored pointer position.
void MouseOnMeld(int button, double x, double y) {
    Guard("Mouseact:MouseOnMeld", [=] {
        Refuse(0);
        StorePointer(button, x, y);
        const int column = ColumnAt(moves.PointerX);
        CheckPlayerHiliteCount();
        if (game.PlayStatus == psMustTake) {
            Refuse(8);
            return;
        }
        if (game.HiliteCount == 0) {
            Refuse(6);
            return;
        }
        // The column's height is one full card plus a row step for each further card. Three cards
        // with a step of 20 and a card height of 96 reach down to y = 136.
        if (game.MeldCount >= 1 &&
            y <= (game.MeldTable[column].Count - 1) * carddisp.MeldRowStep + layout.CardHeight) {
            moves.MeldCandidate = false;
            PlayerToMeld(-998);
        } else {
            MouseOnNewMeld(button, x, y);
        }
    }, button, x, y);
}

void MouseOnNewMeld(int button, double x, double y) {
    Guard("Mouseact:MouseOnNewMeld", [=] {
        Refuse(0);
        StorePointer(button, x, y);
        CheckPlayerHiliteCount();
        // One or two cards cannot start a meld beside an unfinished one, but three or more can, as
        // they may form a whole meld at once.
        if (game.HiliteCount < 3 && UnfinishedMeld()) {
            Refuse(7);
            ReturnFloatingCard();
            return;
        }
        moves.MeldCandidate = true;
        PlayerToMeld(-998);
    }, button, x, y);
}

// A release on the table normally starts a new meld. After the opponent's knock, with nothing
// selected, it means instead that the player has finished laying off, and the round ends.
void TableMouseUp(int button, double x, double y) {
    Guard("Mouseact:TableMouseUp", [=] {
        // While the table cards are being shown, a release only picks a card or closes that view
        // and never reaches the play below.
        if (carddisp.ShowingTableCards) {
            if (moves.SelSlot != 0) {
                SelectedCardOnTable(x, y);
            } else {
                ShowCardsOnTable(false, selNormal);
            }
            return;
        }
        // With the eleven-card deal, a player still holding all eleven on turn 1 cannot meld from
        // here. The selection is dropped along with the refusal.
        if (game.TurnNo == 1 && game.PlayerHeld == 11 && prefs.Deal11) {
            Refuse(26);
            moves.SelSlot = 0;
            ClearPlayerHilites();
            ReturnFloatingCard();
            return;
        }
        if (UnfinishedMeld()) {
            Refuse(7);
            ReturnFloatingCard();
            return;
        }
        if (game.Knocker != SeatOpponent || game.HiliteCount > 0) {
            MouseOnNewMeld(button, x, y);
            return;
        }
        // Laying off after the opponent's knock ends only in the player's own play state, with every meld whole.
        if (game.PlayStatus != psHoldsExtra) return;
        if (ShortMeldOnTable()) {
            Refuse(7);
            ReturnFloatingCard();
            return;
        }
        // A best deadwood below the points held means that some card still fits a meld, for
        // example 12 against 20. The question is left out in automatic play.
        if (DeadwoodCount(selAlternative) < PointsinPlayerHand() && prefs.CheckMissedLayoff &&
            !autoPlay.AutoPlayActive) {
            SoundBell();
            sound.SpeechText = QStringLiteral("You are sure?");
            sound.SpeechSpeaker = 0;
            shell.DialogOpen = true;
            const int answer = ShowMessage(QStringLiteral("You could layoff more points.\n\nAre you sure you have finished?"),
                                           2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                                           QStringLiteral("Rur Idudu Zareduduv"));
            shell.DialogOpen = false;
            if (answer == 2) {
                CheckMousePosition();
                return;
            }
        }
        // The peer has to hear that the lay-off is finished before EndRound runs.
        AppendTurnAction(actTapTable);
        TransmitPlayerActions();
        EndRound();
    }, button, x, y);
}

// Tries the selection against every meld on the table. No fit starts a new meld and one fit lays
// the cards off. Of several fits one is chosen by rule or by asking the player, otherwise the move
// is refused.
void AutoMeld() {
    Guard("Playr:AutoMeld", [] {
        if (moves.SelSlot == 0) return;
        tableInput.MouseInhibited = true;
        tableInput.ActionBusy = true;
        // The clicked card joins the selection first, so that it is part of what gets tested.
        if (moves.SelSlot <= game.PlayerSlots && !game.PlayerHiliteFlags[moves.SelSlot]) {
            PlayerHilite(moves.SelSlot);
        }
        CheckPlayerHiliteCount();
        moves.AutoMeldDone = true;

        int count = 0;
        int target = 0;
        int setTarget = 0;
        int runTarget = 0;
        const auto remember = [&](int m) {
            if (game.MeldTable[m].Kind == MeldSet) {
                setTarget = m;
            } else {
                runTarget = m;
            }
        };
        if (game.MeldCount > 0) {
            // MeldValid reads MeldCandidate and must see false here to test against the table. One
            // PreparePlayerMeld serves the whole loop, as MeldValid does not alter the test cards.
            moves.MeldCandidate = false;
            PreparePlayerMeld();
            for (int m = 1; m <= game.MeldCount; ++m) {
                if (!MeldValid(m)) continue;
                const MeldRecord& meld = game.MeldTable[m];
                if (count == 0) {
                    count = 1;
                    target = m;
                    remember(m);
                } else if (count == 1) {
                    const MeldRecord& chosen = game.MeldTable[target];
                    // Of two fitting melds of the same kind and suit the shorter one wins, and the
                    // earlier one if they are equal. A 6 that fits between a run of 2 to 5 and a
                    // run of 7 to 9 goes to the second, which has three cards against four.
                    if (meld.Kind == chosen.Kind && meld.Suit == chosen.Suit) {
                        if (meld.Count < chosen.Count) target = m;
                    } else {
                        count = 2;
                        remember(m);
                        target = m;
                    }
                } else {
                    ++count;
                    remember(m);
                    target = m;
                }
            }
        }
        // An unfinished last meld takes precedence over any ambiguity, because it must be
        // completed first. PlayerToMeld validates it again, so a selection that does not fit there
        // is still refused.
        if (count > 1 && UnfinishedMeld()) {
            count = 1;
            target = game.MeldCount;
        }
        if (count == 2 && setTarget != 0 && runTarget != 0) {
            // The buttons stand in the order of the melds on the table. With the set at 2 and the
            // run at 4 they read Rank, Run; the first answer gives meld 2, any other gives 4.
            const bool setLeft = setTarget < runTarget;
            const int answer =
                ShowMessage(QStringLiteral("Identify the meld that is the desired target."), 7,
                            setLeft ? QStringLiteral("Rank") : QStringLiteral("Run"),
                            setLeft ? QStringLiteral("Run") : QStringLiteral("Rank"), {}, {}, 2,
                            QStringLiteral("Ambiguous Target Meld"));
            target = answer == 1 ? std::min(setTarget, runTarget) : std::max(setTarget, runTarget);
            count = 1;
        }
        // Reached when several melds fit and the choice is not simply between one set and one run.
        if (count >= 2) {
            Refuse(30);
        } else if (count == 1) {
            moves.MeldCandidate = false;
            PlayerToMeld(target);
        } else {
            if (UnfinishedMeld()) {
                Refuse(7);
                GoDoEvents();
                moves.AutoMeldDone = false;
                ClearMustWait();
                return;
            }
            moves.MeldCandidate = true;
            PlayerToMeld(-998);
        }
        GoDoEvents();
        moves.AutoMeldDone = false;
        ClearMustWait();
        tableInput.ActionBusy = false;
    });
}

// Callers set MeldCandidate first: true for a new meld, false for a lay-off on target, or on the
// column under the pointer for -998. All refusals come before the backup, so a refused move adds
// no undo step. Afterwards an empty hand ends the round; with cards left the player's turn goes
// on.
void PlayerToMeld(int target) {
    Guard("Playr:PlayerToMeld", [target] {
        game.OppDiscarded = false;  // set again only when this meld's round ends in a redeal
        SetMenuEnabled(QStringLiteral("menudoctorhand"), false);
        tableInput.MeldAreaEnabled = false;
        tableInput.PlayerAreaEnabled = false;
        // Cards reach the table only while the player holds the extra card or lays off.
        if (game.PlayStatus != psHoldsExtra) {
            ReturnFloatingCard();
            Refuse(game.PlayStatus == psMustTake ? 8 : 1);
            EnableBoxes();
            return;
        }
        if (moves.MeldCandidate && game.PlayerHeld < 3) {
            ReturnFloatingCard();
            Refuse(25);
            EnableBoxes();
            return;
        }
        PreparePlayerMeld();
        // A card must remain for the discard, unless the player is laying off on the opponent's
        // knock or double gin is played.
        if (!CheckSomeRemain() && game.Knocker != SeatOpponent && !prefs.DoubleGin) {
            Refuse(13);
            EnableBoxes();
            return;
        }
        int i = game.MeldCount;
        if (!moves.MeldCandidate) {
            i = target == -998 ? ColumnAt(moves.PointerX) : target;
            // Without lay-offs on gin, the melds counted in KnockMeldCount are closed: with a
            // count of 3, melds 1 to 3 refuse cards and meld 4 accepts them.
            if (i <= game.KnockMeldCount && game.Knocker == SeatOpponent && !prefs.LayoffOnGin) {
                EnableBoxes();
                Refuse(21);
                return;
            }
        }
        // Cleared before MeldValid, which fills in the target card when a lay-off fits.
        moves.LayoffTargetCard = 0;
        moves.PendingCardCount = 0;
        // The table has records 1 to 19. An index outside the used ones is caught here, before
        // MeldValid would read that record.
        const bool roomForMeld = moves.MeldCandidate ? game.MeldCount < 19 : (i >= 1 && i <= game.MeldCount);
        if (!roomForMeld || !MeldValid(i)) {
            ReturnFloatingCard();
            Refuse(14);
            EnableBoxes();
            return;
        }
        // The hand empties only when no meld would be left unfinished.
        if (game.HiliteCount >= game.PlayerHeld && LeavesShortMeld(i)) {
            ReturnFloatingCard();
            Refuse(7);
            EnableBoxes();
            return;
        }

        SetCanUndo(true);
        // The backup stands between the last check and the first change, so that undo returns to
        // the position before this meld.
        BackupGameStatus(SeatPlayer, bgPush);
        MouseInhibit(true);
        if (moves.MeldCandidate) {
            // The first meld on the table makes the player the knocker, and from then on
            // PlayerDiscard applies the knock limit.
            if (game.MeldCount == 0) game.Knocker = SeatPlayer;
            ++game.MeldCount;
            // The record may still hold the count of an earlier meld. Zero makes the transfer
            // start at position 1.
            game.MeldTable[game.MeldCount].Count = 0;
            i = game.MeldCount;
        }
        moves.NewMeldCount = game.HiliteCount;
        moves.MeldIndex = i;
        // A single card is provisionally a run. A lone ace is stored as 14 where aces may be high,
        // so a king fits below it (13 + 1 = 14), and MeldValid turns it back to 1 when another ace
        // arrives.
        if (moves.MeldCandidate && moves.TestMeldCount == 1) {
            moves.NewMeldKind = MeldRun;
            if (moves.NewMeldHigh == 1 && AceCanBeHigh()) moves.NewMeldHigh = moves.NewMeldLow = 14;
        }
        MeldRecord& meld = game.MeldTable[moves.MeldIndex];
        meld.High = moves.NewMeldHigh;
        meld.Low = moves.NewMeldLow;
        meld.Suit = moves.NewMeldSuit;
        meld.Kind = moves.NewMeldKind;
        if (game.Knocker != SeatOpponent) EnableTableBox(boxTable, false);
        SetPlayStatus(game.PlayStatus);
        // New cards go behind those already there: a meld of three receives them from position 4.
        // SortMeld is called only after the transfer, since the stored order runs from the highest
        // card down.
        TransferMelded(meld.Count + 1);
        game.HiliteCount = 0;
        for (int p = 1; p <= 70; ++p) carddisp.DiscardHilite[p] = false;
        if (carddisp.PlayerCleared) {
            SortPlayer(selNormal);
            AdjustPlayerDisplay();
            ShowPlayer(true);
        }
        SortMeld(moves.MeldIndex);
        if (prefs.NoAnimation && !prefs.TrueCorners) RefreshPlayer();
        WaitForSilence();
        UpdateMeldDisplay(moves.MeldIndex);
        if (floatCard.Visible) HideFloatCard();
        PlaySoundEffect(prefs.SoundCardPlace, false, false);
        MouseInhibit(false);
        EnableBoxes();
        ShowPointsInHand();
        ShowPlayerHandCounts();
        SetPlayStatus(game.PlayStatus);
        if (game.PlayerHeld > 0) return;

        // The hand is empty.
        if (game.Knocker == SeatOpponent) {
            if (onlineLink.OnlineGame) {
                AppendTurnAction(actWentOut);
                TransmitPlayerActions();
            }
        } else if (game.Knocker == SeatPlayer) {
            CheckSingleSuit(SeatPlayer);
            if (prefs.DoubleGin) game.DoubleGinMade = true;
            // Fixed before the opponent lays off, so that the count covers only the melds the
            // player went out with.
            game.KnockMeldCount = game.MeldCount;
            SpeakOut(0, GetRandomText(43));
            if (onlineLink.OnlineGame) {
                AppendTurnAction(actWentOut);
                TransmitPlayerActions();
            }
        }
        // An opponent without cards has nothing to lay off. After a redeal the return keeps the
        // new round from being ended below.
        if (game.OppHeld > 0 && game.Knocker == SeatPlayer) {
            OpponentLayoffSequence();
            if (game.OppDiscarded) return;
        }
        SetPlayStatus(psRoundOver);
        EndRound();
    }, target);
}

// Moves the selected cards from the hand to meld MeldIndex in TestMeld order, recording each for
// the online peer and adding up the points. The record's kind, suit and limits must already be
// set, because the recording uses the new meld's kind.
void TransferMelded(int firstPosition) {
    Guard("Playr:TransferMelded", [firstPosition] {
        if (!floatCard.Visible && !prefs.NoAnimation) {
            if (prefs.NoCardDrag) moves.SelSlot = carddisp.DragSlot;
            // With several cards, the leftmost selected one supplies the picture that floats to
            // the table.
            if (moves.TestMeldCount > 1) {
                for (int s = 1; s <= game.PlayerSlots; ++s) {
                    if (game.PlayerHiliteFlags[s]) {
                        moves.SelSlot = s;
                        break;
                    }
                }
            }
            if (moves.SelSlot >= 1 && moves.SelSlot <= game.PlayerSlots) FloatCardToPlayer(-1, moves.SelSlot);
        }
        MeldRecord& meld = game.MeldTable[moves.MeldIndex];
        const int countBefore = meld.Count;
        int position = firstPosition;
        int total = 0;
        for (int d = 1; d <= moves.TestMeldCount; ++d) {
            // The slot is looked up again for each card, since removing the previous one changes
            // the hand. Cards not found or no longer selected are passed over.
            const int slot = PlayerSeq(moves.TestMeld[d]);
            if (slot == 0 || !game.PlayerHiliteFlags[slot]) continue;
            const int card = game.PlayerHand[slot];
            game.PlayerHiliteFlags[slot] = false;
            // The table stores the card with tag 0, so 473 becomes 470.
            meld.Cards[position++] = card / 10 * 10;
            const int points = GetCardPoints(card);
            total += points;
            // The first four cards of a new meld share one record, in fields 4 to 7, which is
            // completed at the fourth card or at the last one if there are fewer. Each further
            // card follows as its own lay-off onto the card before it: a run of six gives one meld
            // record and two lay-offs.
            if (moves.MeldCandidate && d <= 4) {
                if (ActionRecord* record = PendingRecord()) {
                    (*record)[4 + moves.PendingCardCount] = card;
                    ++moves.PendingCardCount;
                    if (d == 4 || d == moves.TestMeldCount) BuildOnlineMeldRec(moves.NewMeldKind, total);
                }
            } else if (ActionRecord* record = PendingRecord()) {
                moves.PendingCardCount = 1;
                (*record)[4] = card;
                if (moves.MeldCandidate) moves.LayoffTargetCard = moves.TestMeld[d - 1];
                BuildOnlineMeldRec(actLayOff, points);
            }
            RemovePlayer(slot);
            if (game.PlayerHeld == 0) {
                ClearPlayer(true);
                carddisp.PlayerCleared = true;
            } else {
                UpdatePlayer(slot, false, false);
            }
        }
        AdjustPlayerWidth();
        if (!prefs.NoAnimation) {
            ClearPlayer(false);
            ShowPlayer(true);
            if (floatCard.Top != carddisp.PlayerAreaTop) floatCard.Visible = true;
            int x = static_cast<int>(carddisp.MeldAreaLeft + (moves.MeldIndex - 1) * carddisp.MeldSpacing);
            // A meld column that would pass the right edge of the table is pulled back, so that
            // the float card ends 2 units inside it.
            if (x + layout.CardWidth > carddisp.TableLeft + carddisp.TableWidth) {
                x = carddisp.TableWidth + carddisp.TableLeft - layout.CardWidth - 2;
            }
            // The float card heads for the row below the cards that were there before, but no
            // lower than a full card above the bottom of the meld area.
            int y = countBefore * carddisp.MeldRowStep;
            if (y > carddisp.MeldAreaHeight - layout.CardHeight) y = carddisp.MeldAreaHeight - layout.CardHeight;
            MoveFloatCard(1, false, x, carddisp.MeldAreaTop + y);
        }
        game.PlayerMeldedPoints += total;
        bool splitEnded = false;
        if (carddisp.SplitSlot != -999) {
            CheckPlayerSplit();
            // Noted here because a hand that has just stopped being split must be cleared before
            // it is drawn again.
            splitEnded = carddisp.SplitSlot == -999;
        }
        if (prefs.TrueCorners || prefs.StaggerActive || splitEnded) ClearPlayer(false);
        ShowPlayer(true);
        ShowPointsInHand();
        CheckPlayerHiliteCount();
    }, firstPosition);
}
