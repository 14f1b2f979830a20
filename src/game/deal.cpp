// Starting and dealing a round: the Start button, fresh rounds, redeals, the deal itself and the cut for it.
#include "game/ai/autoplay.h"
#include "game/ai/tutorial.h"
#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "game/backups.h"
#include "game/moves/moves.h"
#include "table/pointer.h"
#include "game/scoring/scoreboardstate.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoringstate.h"
#include "game/turnfiles.h"
#include "media/sound.h"
#include "media/speechstate.h"
#include "online/link.h"
#include "online/wirecodes.h"
#include "platform/metrics.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/general.h"
#include "shell/selectors.h"
#include "table/cards/carddisp.h"
#include "table/images/animation.h"
#include "table/cards/handdisplay.h"
#include "table/cards/stockdisplay.h"
#include "table/layout.h"
#include "ui/menus.h"
#include "ui/toolbar.h"
#include "table/statusbar.h"
#include "table/tableboxes.h"
#include "game/moves/tableinputstate.h"
#include "shell/pointers.h"
#include "media/narration.h"
#include "game/ai/oppnent.h"
#include "game/ai/playerside.h"
#include "shell/entrystate.h"
#include "ui/menutree.h"

namespace {

void PlayCardPlace() { PlaySoundEffect(prefs.SoundCardPlace, false, false); }

// The online meeting before the shuffle ("Dr") or after the hands are shown ("Dp"); false when the link is
// gone.
bool Rendezvous(const QString& code, bool& peerArrived) {
    // The two sides run in opposite order: side 1 sends its code and then waits, the other side
    // waits and then answers. peerArrived is a reference, so the loop sees the flag change while
    // the link actions run.
    if (onlineLink.OnlineSide == 1) {
        IPSend(code, QStringLiteral("0"));
        while (!peerArrived)
            if (DoIPActionsAndDropPending()) return false;
    } else {
        while (!peerArrived)
            if (DoIPActionsAndDropPending()) return false;
        IPSend(code, QStringLiteral("0"));
    }
    return true;
}

// The very first round of game 1 needs no meeting. Game 1 round 2 and game 2 round 1 both do,
// provided the link level is above 1.
bool OnlineMeeting() {
    return onlineLink.OnlineGame && onlineLink.LinkLevel > 1 && (game.GameNo > 1 || game.RoundNo > 1);
}

// A cut card flies from the stock to its side's place beside it, turning over on the way, and stays shown
// in that side's hand area.
void CutCardFlight(int seat, int card) {
    const bool player = seat == SeatPlayer;
    // The player's card lands left of the stock and 30 lower, the opponent's right of it and 30
    // higher, each with a gap of 5. With DeckLeft 300 and a card width of 70, that is x = 225 for
    // the player and 375 for the opponent.
    const int x = carddisp.DeckLeft + (player ? -layout.CardWidth - 5 : layout.CardWidth + 5);
    const int y = carddisp.DeckTop + (player ? 30 : -30);
    FloatCardToDeck(false);
    ShowFloatCard(true);
    SetFlipInfo(1, 1, card);
    GetFloatCorners(x, y, layout.CardWidth, layout.CardHeight);
    MoveFloatCard(0, true, x, y);
    SetFloatCorners(false);
    PlaceHandArea(seat, x, y, layout.CardWidth, layout.CardHeight);
    ShowCutCardInHandArea(seat, card);
    (player ? carddisp.PlayerAreaCard : carddisp.OppAreaCard) = card;
    // Both branches show the hand area before hiding the floating card, so the card doesn't vanish
    // for a moment between the two. Only the moment of the sound differs.
    if (player) {
        ShowHandArea(seat, true);
        HideFloatCard();
        PlayCardPlace();
    } else {
        PlayCardPlace();
        ShowHandArea(seat, true);
        HideFloatCard();
    }
}

// A shown cut card flies back onto the stock, turning into a card back.
void CutCardReturnFlight(int seat, int card) {
    const bool player = seat == SeatPlayer;
    // The floating card takes over the shown card's place first; only then is the hand area hidden
    // and the flight begun.
    if (player) FloatCardToPlayer(card, 1);
    else FloatCardToOpponent(card, 1, false);
    SetFloatCorners(true);
    ShowFloatCard(true);
    ShowHandArea(seat, false);
    SetFlipInfo(1, 1, EmptySlot);
    MoveFloatCard(0, true, carddisp.DeckLeft, carddisp.DeckTop);
    (player ? carddisp.PlayerAreaCard : carddisp.OppAreaCard) = 0;
    HideFloatCard();
    PlayCardPlace();
}

bool AutoPlayStopPending() { return AutoPlayStopped(); }

// The stock's places: the dealer's edge of the table, the centre, and its rest beside the table.
int DealLeft() { return carddisp.TableLeft + (carddisp.TableWidth - layout.CardWidth) / 2; }

// True only at the two edge places NewDeal deals from: top edge 10 below the table's top, or
// bottom edge 10 above its bottom. The centre doesn't count, so a stock resting there is placed
// again. Keep these margins equal to those of dealTop in NewDeal.
bool StockAtDealPlace() {
    const int top = carddisp.DeckTop, bottom = carddisp.DeckTop + layout.CardHeight;
    return carddisp.DeckLeft == DealLeft() &&
           (top == carddisp.TableTop + 10 || bottom == carddisp.TableTop + carddisp.TableHeight - 10);
}

// The slide is only the visible movement; the final position is set in either case.
void PlaceStock(int x, int y, bool slide) {
    if (slide) SlideDeckBox(x, y);
    PlaceDeckBox(x, y);
}

void StockToRest(bool fly) {
    // Centres the stock between the toolbar offset and the table. With TableLeft 200, CardWidth 70
    // and an offset of 10, x is 70, which leaves 60 free on both sides.
    const int x = (carddisp.TableLeft - layout.CardWidth + ToolBarLeftOffset()) / 2;
    const int y = ToolBarTopOffset() + layout.CardHeight + 2;
    // The flight starts from the stock's old position, so it has to come before PlaceStock moves
    // the box.
    if (fly) {
        FloatCardToDeck(false);
        MoveFloatCard(1, false, x, y);
        HideFloatCard();
    }
    PlaceStock(x, y, false);
    ShowDeckBack(999);
}

// One dealt card: into the side's next slot, with its flight unless the deal is quick.
void DealOne(int seat, int code, bool quick) {
    // StockPtr is the position of the next card to deal. Callers read the code from Deck before
    // calling, because this moves the pointer on. Slots count from 1, hence the increment before
    // use, and the held count is the slots less the gaps.
    ++game.StockPtr;
    int slot;
    if (seat == SeatPlayer) {
        slot = ++game.PlayerSlots;
        game.PlayerHand[slot] = code;
        game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
    } else {
        slot = ++game.OppSlots;
        game.OppHand[slot] = code;
        game.OppHeld = game.OppSlots - game.OppGaps;
    }
    // A quick deal only fills the hands; NewDeal draws them once they are complete.
    if (quick) return;
    DrawButtonDown(sidStock);
    if (!prefs.NoAnimation) {
        FloatCardToDeck(false);  // dealt face down
        const bool player = seat == SeatPlayer;
        // Slot 1 lands at the left end of the row and each later one a spacing further on: with a
        // spacing of 20, slot 3 lies 40 to the right of slot 1.
        const int x = (player ? carddisp.PlayerAreaLeft + carddisp.PlayerLeft +
                                    (slot - 1) * carddisp.PlayerSpacing
                              : carddisp.OppAreaLeft + carddisp.OppLeft + (slot - 1) * carddisp.OppSpacing);
        const int y = player ? carddisp.PlayerAreaTop : carddisp.OppAreaTop;
        MoveFloatCard(3, false, x, y);
    }
    // The row is redrawn with the new card while the floating card still covers its place, and
    // only then is the floating card hidden.
    if (seat == SeatPlayer) ShowPlayer(false);
    else ShowOpponent(false);
    if (!prefs.NoAnimation) HideFloatCard();
    if (!prefs.QuietDeal) PlayCardPlace();
}

}  // namespace

void ClickButtonToStart() {
    Guard("Gamectrl:ClickButtonToStart", [] {
        tableInput.MouseInhibited = true;
        game.StartButtonArmed = false;
        // With StartButtonState set, a click only refreshes the status bar and deals nothing.
        if (game.StartButtonState) {
            RedrawStatusBar(true);
            tableInput.MouseInhibited = false;
            return;
        }
        if (!autoPlay.AutoStartingRound) {
            StartMenusEnabled(true);
            RedrawStatusBar(true);
            ShowButtons(0);
        }
        // DealStarted stays set until StartRound returns. As NewDeal can run the opponent's first
        // turn itself, that may be well after the last card is dealt.
        game.DealStarted = true;
        StartRound(false);
        tableInput.MouseInhibited = false;
        game.DealStarted = false;
    });
}

void StartRound(bool fromStartup) {
    Guard(
        "Gamectrl:StartRound",
        [] {
            // A new round never keeps a prepared deck. RedealCount goes back to 0 because Shuffle
            // uses it along with the base seed and the round.
            game.DoctoredHand = false;
            game.RedealCount = 0;
            NewDeal();
        },
        fromStartup);
}

void InitiateRedeal(int mode, bool keepDeck) {
    Guard(
        "Gamectrl:InitiateRedeal",
        [&] {
            // selNormal restarts the game at round 1 with scores and rounds won cleared. Any other
            // mode keeps the score and the round and only raises RedealCount, which gives Shuffle
            // a different input for the same seed and round.
            if (mode == selNormal) {
                scoreboard.RedealUnsaved = true;
                scoring.RoundCount = 0;
                RedrawScoresheet(selNormal);
                game.RoundNo = 1;
                game.PlayerGameScore = game.OppGameScore = 0;
                game.PlayerRoundsWon = game.OppRoundsWon = 0;
                DisplayGameCounter();
                game.RedealCount = 0;
            } else {
                ++game.RedealCount;
            }
            SetPlayStatus(psDealing);
            // DoctoredHand makes NewDeal skip the shuffle and deal the deck as it stands.
            game.DoctoredHand = keepDeck;
            NewDeal();
        },
        mode, keepDeck);
}

void ReplicateGame(double seed) {
    Guard("Gamectrl:ReplicateGame", [&] {
        ClearScoresheet();
        // The seed must be in place before the redeal starts. NewDeal saves it on entry, so it
        // also outlasts a cut for the deal, which overwrites DealSeed for a while and then puts
        // the saved value back.
        game.DealSeed = seed;
        // The first round is dealt from the seed as well (no deck kept), so the whole game is that one again.
        ScopedFlag started(game.DealStarted, true);
        InitiateRedeal(selNormal, false);
    }, seed);
}

// Runs a whole deal in a fixed order: clear the table, prepare the stock, meet the online peer,
// shuffle or keep the deck, settle the starter, deal, turn the up-card, show the hands, meet again
// and open the first turn. A lost link, an empty deck or a stopped automatic play leaves it early,
// so code added at the end doesn't run on every deal.
void NewDeal() {
    Guard("Gamectrl:NewDeal", [] {
        GameAction action;
        ++game.DealsMade;
        // Entry and reset of the table.
        const bool wasOnline = onlineLink.OnlineGame;
        const bool oldInhibit = tableInput.MouseInhibited;
        // Kept for CutForDeal, since the cut branch below sets DealSeed to -1 before that function
        // is called.
        const double oldSeed = game.DealSeed;
        tableInput.MouseInhibited = true;
        RedrawScoresheet(selNormal);
        SetPlayStatus(psDealing);
        if (prefs.NoAnimation || prefs.QuickDeal) {
            // Without the animated return, the stock is hidden unless it already lies at one of
            // the two deal edges.
            if (!StockAtDealPlace()) ShowDeckNone();
        } else {
            ReturnCardsToStock();
        }
        MouseInhibit(true);
        ClearDiscard(false);
        ClearMeldArea(true);
        ClearPlayer(false);
        ClearOpponent();
        ShowHandArea(SeatPlayer, false);
        ShowHandArea(SeatOpponent, false);
        ShowDeckBack(999);
        game.TurnNo = 0;
        CleanupTurnBackups();
        game.TurnNo = 1;
        game.ReturnTurn = game.PrevReturnTurn = -99;
        game.StockPtr = 0;
        ClearCounters();
        DrawButtonDown(sidStock);
        DrawButtonDown(sidRound);
        ResetMeldArray();
        game.PlayerSlots = 0;
        game.PlayerHeld = 0;
        game.HintCardShown = false;
        game.HintCardSlot = 0;
        game.RoundIdle = true;
        game.ImpasseCount = 0;
        game.ImpasseCard = -1;
        game.Knocker = SeatNone;
        game.SingleSuitWinner = SeatNone;
        game.DoubleGinMade = false;
        game.KnockMeldCount = 0;

        // Waiting for the start.
        InitializeGame();
        // A changed tournament code drops a kept deck, so that the round is shuffled anew. A
        // negative code or an online game leaves the flag alone.
        if (prefs.TournamentSequenceCode != game.LastTournamentCode && prefs.TournamentSequenceCode >= 0 &&
            !onlineLink.OnlineGame)
            game.DoctoredHand = false;
        game.LastTournamentCode = prefs.TournamentSequenceCode;
        ShowStatusDisplay(2);

        // Preparing the stock.
        if (!StockAtDealPlace())
            PlaceStock(DealLeft(), carddisp.TableTop + (carddisp.TableHeight - layout.CardHeight) / 2,
                       !prefs.QuickDeal && !prefs.NoAnimation);
        ShowDeckBack(999);
        if (game.RoundNo <= 1 && prefs.NewGameDealCut && !autoPlay.AutoPlayActive && !game.DoctoredHand &&
            !onlineLink.OnlineGame) {
            // The deck shuffled next serves only the cut. CutForDeal puts the saved seed back and
            // shuffles again for the cards that are really dealt.
            game.DealByCut = true;
            game.DealSeed = -1.0;
        } else {
            game.DealByCut = false;
        }
        onlineLink.SharedSeed = 0;

        // Online meeting before the deal.
        if (OnlineMeeting()) {
            onlineLink.InputProcessing = false;
            ShowStatusDisplay(39);
            while (onlineLink.PeerWaitingForMove)
                if (DoIPActionsAndDropPending()) return;
            // Each meeting's flag is cleared around the other meeting: PeerDealDone here,
            // PeerDealRequest after the deal. Clearing a flag just before its own wait could wipe
            // out a peer's signal that came early, and the wait would then go on for a signal
            // already received.
            onlineLink.PeerDealDone = false;
            if (!Rendezvous(wcDealReady, onlineLink.PeerDealRequest)) return;
            ShowStatusDisplay(3);
        }
        onlineLink.Receiving = false;
        onlineLink.Transmitting = false;
        if (onlineLink.ChatPending) ClickOnlineChat();

        // Shuffle and starters.
        if (!game.DoctoredHand) {
            Shuffle();
            // A shuffle cut short by a lost link leaves an empty deck: nothing to deal.
            if (game.Deck[1] == 0) return;
        }
        if (autoPlay.TutorialActive && !autoPlay.OverviewShown) ShowBriefOverview();
        if (game.DealByCut) {
            // The cut itself sets GameStarter, so this branch asks only WhoStartsRound, and only
            // after the cut is over.
            CutForDeal(oldSeed);
            // The hand areas go back to their rows, the player's below the table, the opponent's above it.
            PlaceHandArea(SeatPlayer, 3, carddisp.TableTop + carddisp.TableHeight,
                          MainOuterWidth() - 2 * SystemMetric(SM_CXFRAME) - 2, layout.CardHeight);
            ClearPlayer(false);
            ShowHandArea(SeatPlayer, true);
            ShowHandArea(SeatOpponent, false);
            game.RoundStarter = WhoStartsRound(game.RoundNo);
            PlaceHandArea(SeatOpponent, carddisp.TableLeft + 6, ToolBarTopOffset() + 1, carddisp.TableWidth - 12,
                          layout.CardHeight);
            ClearOpponent();
            ShowHandArea(SeatOpponent, true);
        } else if (!(game.DoctoredHand && !onlineLink.OnlineGame)) {
            // GameStarter is chosen once per game, in round 1, and before the round's starter is
            // asked for. A kept deck played offline skips both lines and leaves the starters as
            // they are.
            if (game.RoundNo == 1) game.GameStarter = WhoStartsGame(game.GameNo);
            game.RoundStarter = WhoStartsRound(game.RoundNo);
        }
        game.StockPtr = 1;
        if (game.RoundNo == 1) game.DoublingAnnounced = false;

        // The deal: the stock moves to the dealer's edge of the table, face down.
        FloatCardToDeck(false);
        // The stock goes to the edge opposite the starter. With TableTop 100, a table height of
        // 400 and a card height of 95, the top is 110 when the player starts and 395 when the
        // opponent does.
        const int dealTop = game.RoundStarter == SeatPlayer
                                ? carddisp.TableTop + 10
                                : carddisp.TableTop + carddisp.TableHeight - layout.CardHeight - 10;
        if (!prefs.QuickDeal) MoveFloatCard(3, false, DealLeft(), dealTop);
        PlaceStock(DealLeft(), dealTop, false);
        HideFloatCard();
        // Dealing reads from Deck[1] on; a cut leaves StockPtr at the depth of the last card cut.
        game.StockPtr = 1;
        game.DiscardTop = 0;
        ShowStatusDisplay(3);
        DealCards();
        // DealCards stops between pairs when automatic play is stopped, so the hands may be
        // incomplete here and the round must not go on.
        if (AutoPlayStopPending()) return;
        game.RoundIdle = false;
        game.PeerTurnMark = 0;
        StartMenusEnabled(true);
        carddisp.SplitSlot = -999;
        SortOpponent();
        if (!prefs.QuickDeal) WaitAMoment(100);
        // Three ways to the resting place: a flight, a pause followed by a jump when animation is
        // off, or an immediate jump in a quick deal.
        if (!prefs.QuickDeal && !prefs.NoAnimation) {
            StockToRest(true);
            if (!prefs.QuietDeal) {
                WaitForSilence();
                PlayCardPlace();
            }
        } else if (!prefs.QuickDeal) {
            WaitAMoment(autoPlay.AutoPlayActive ? prefs.AutoPlaySpeed : 150);
            if (!prefs.QuietDeal) WaitForSilence();
            StockToRest(false);
            if (!prefs.QuietDeal) PlayCardPlace();
        } else {
            StockToRest(false);
        }

        // Up-card and knock level.
        game.Upcard = 0;
        // The parity tells the deal size. Ten cards each move StockPtr from 1 to 21, which is odd,
        // so an up-card is turned. An eleventh card for the starter makes it 22, and no up-card is
        // turned.
        if (game.StockPtr % 2 != 0) {
            game.Dealing = true;
            DeckToDiscard(700);
            // Upcard is read only after DeckToDiscard has run, and the knock level is set after
            // that. In an eleven-card deal with Oklahoma on, the level is left pending until the
            // first discard.
            game.Upcard = game.DiscardPile[1];
            game.Dealing = false;
            SetKnockLevel();
        } else if (prefs.Oklahoma) {
            game.FirstDiscardPending = true;
        } else {
            SetKnockLevel();
        }
        DrawButtonDown(sidKnock);
        DrawButtonDown(sidHand);
        DrawButtonDown(sidDead);
        game.PlayerMeldedPoints = game.OppMeldedPoints = 0;
        game.PlayerDeadwood = PointsinPlayerHand();
        DrawButtonDown(sidStock);
        RefreshStatusBar();
        EnableTableBox(boxTable, false);
        EnableTableBox(boxDeck, true);
        MouseInhibit(false);

        // Showing the hands.
        if (prefs.QuickDeal) {
            ShowDeckBack(999);
            SortPlayer(selNormal);
            ShowOpponent(true);
            ShowPlayer(true);
            PlayCardPlace();
        } else {
            WaitForSilence();
            const bool turnOver = !prefs.NoFlip && !prefs.NoAnimation;
            if (turnOver) PlayerRowToFloat();  // keeps the dealt face-down row in sight
            ClearPlayer(false);
            ShowHandArea(SeatPlayer, false);
            SortPlayer(selNormal);
            ShowOpponent(true);
            // Automatic play stopped by now also takes the plain way. The floating row was already
            // put up in that case, so it has to be hidden here too.
            if (!turnOver || AutoPlayStopPending()) {
                SetPlayerStagger(100);
                ShowPlayer(true);
                if (turnOver) HideFloatCard();
                PlayCardPlace();
            } else {
                // The row of backs turns over in place into the sorted hand.
                SetPlayerStagger(0);
                ShowPlayer(false);
                FloatRowOfBacks();
                SetFloatCorners(false);
                // The whole row turns as one: the flip is given the number of slots and the first
                // card of the sorted hand, so SortPlayer must have run before. The target is the
                // row's own position, so it turns without travelling.
                SetFlipInfo(game.PlayerSlots, 1, game.PlayerHand[1]);
                MoveFloatCard(1, true, floatCard.Left, floatCard.Top);
                ShowHandArea(SeatPlayer, true);
                ShowPlayer(true);
                HideFloatCard();
                PlayCardPlace();
                if (prefs.StaggerActive) SlideStagger(100);
                SetPlayerStagger(100);
            }
        }
        if (!onlineLink.OnlineGame) SetMenuEnabled(QStringLiteral("menudoctorhand"), true);
        StockToRest(false);
        EnableStatusBar(true);
        // The first turn is the starter's: the prompt of automatic play names it from now on.
        game.TurnOwner = game.RoundStarter;
        ShowStatusDisplay(13);
        game.UpcardOfferState = 0;
        game.PlayerWantsDiscard = false;
        game.UpcardOffer = 0;
        AddScenarioTrack(game.RoundStarter == SeatOpponent ? SeatPlayer : SeatOpponent, 106);
        if (autoPlay.TutorialActive) DescribeScenarioTrack(selNormal);

        // Online meeting after the deal.
        if (OnlineMeeting()) {
            // Second meeting, once the hands are shown; clearing PeerDealRequest afterwards
            // readies the first meeting of the next deal.
            onlineLink.InputProcessing = false;
            PassEvents();
            if (!Rendezvous(wcDealDone, onlineLink.PeerDealDone)) return;
            onlineLink.PeerDealRequest = false;
        }
        if (wasOnline && !OnlinePlayGoesOn()) return;  // the link went during the deal: no turn is played

        // The first turn.
        const bool tenCards = GetDealSize() == 10;
        if (game.RoundStarter == SeatOpponent) {
            if (!autoPlay.AutoPlayActive) ShowStarter(SeatOpponent);
            // Only a ten-card deal has turned an up-card, so only then is there one to offer.
            if (tenCards) CheckPlayerWantsDiscard();
            // The mouse state from entry is restored before the turn, because OpponentsTurn runs
            // inside this call.
            tableInput.MouseInhibited = oldInhibit;
            if (onlineLink.OnlineGame) IPSend(wcAck, QStringLiteral("OK"));
            // The link may end inside the send: the table holds the offline game again.
            if (wasOnline && !onlineLink.OnlineGame) return;
            OpponentsTurn();
        } else {
            if (!autoPlay.AutoPlayActive) {
                if (!tenCards) SetPlayStatus(psHoldsExtra);
                ShowStarter(SeatPlayer);
            }
            if (onlineLink.OnlineGame) IPSend(wcAck, QStringLiteral("OK"));
            if (wasOnline && !onlineLink.OnlineGame) return;
            // With ten cards the player still has to take one. With eleven the extra card is
            // already in hand, so play begins as if the draw had been made.
            if (tenCards) {
                tableInput.MouseInhibited = oldInhibit;
                if (!onlineLink.OnlineGame) CheckOpponentWantsDiscard();
                SetPlayStatus(psMustTake);
            } else {
                SetPlayStatus(psHoldsExtra);
            }
            // Written after the play status is set, so the backup is made with the player's turn
            // already open.
            if (SavingTurns()) WriteBackup(bkTurnFile);
        }
        if (wasOnline && !OnlinePlayGoesOn()) return;
        if (game.PlayStatus == psMustTake) {
            if (game.UpcardOffer != -1) AutoMouseToDeck();
        } else if (game.PlayStatus == psHoldsExtra) {
            AutoMouseToPlayer();
            ClearMustWait();
        }
        EnableStatusBar(true);
    });
}

// Deals ten pairs from the stock, swaps the hands for online side 2, gives an eleventh card to the
// starter when the deal size is 11, and then resets the per-deal values. Expects StockPtr at 1 and
// the deck filled.
void DealCards() {
    // The flags say "cards are being dealt": cleared on every way out, an early stop or an error included.
    struct DealingFlags {
        ~DealingFlags() { game.CardsDealt = game.DealAnimating = false; }
    } dealingFlags;
    Guard("Gamectrl:DealCards", [] {
        const int dealSize = GetDealSize();
        game.PlayerSlots = game.OppSlots = 0;
        game.PlayerGaps = game.OppGaps = 0;
        game.PlayerHeld = game.OppHeld = 0;
        carddisp.DragSlot = 0;
        game.DecisionSkill = 5;
        game.HilitedDiscard = 0;
        game.TakenDiscard = 0;
        moves.DrawnCard = 0;
        game.OppFaceUp = false;

        SetHorizontalOffset(dealSize);
        carddisp.OppSpacing = carddisp.PlayerSpacing;
        // The cards overlap, so only the last one counts with its full width: 10 cards at a
        // spacing of 20 and a card width of 70 make 9 * 20 + 70 = 250.
        carddisp.PlayerWidth = (dealSize - 1) * carddisp.PlayerSpacing + layout.CardWidth;
        carddisp.PlayerLeft =
            std::max(2, carddisp.TableLeft + (carddisp.TableWidth - carddisp.PlayerWidth) / 2);
        carddisp.OppWidth = (dealSize - 1) * carddisp.OppSpacing + layout.CardWidth;
        // Unlike PlayerLeft, this leaves out TableLeft, because the opponent's hand area itself
        // starts near the table's left edge. With a table width of 600 and a row of 250, it is 175
        // - 5 = 170. The lower limit of 2 keeps a wide row from starting left of its area.
        carddisp.OppLeft = std::max(2, (carddisp.TableWidth - carddisp.OppWidth) / 2 - 5);

        game.TurnNo = 1;
        game.ReturnTurn = game.PrevReturnTurn = -99;
        // In games 5, 10, 15 and so on, each deal raises entries 4 and 5 of both sides by one,
        // redeals included, and stops at 16.
        if (game.GameNo % 5 == 0) {
            for (SideStats* s : {&game.PlayerStats, &game.OppStats})
                for (int f : {4, 5})
                    if ((*s)[f] < 16) ++(*s)[f];
        }
        const bool quick = prefs.QuickDeal;
        if (!quick) ShowDeckBack(999);
        ShowHandArea(SeatPlayer, true);
        game.CardsDealt = true;
        game.DealAnimating = true;

        for (int n = 1; n <= 10; ++n) {
            // The position is read once per pair because each DealOne moves StockPtr. The player
            // gets Deck[1], Deck[3] up to Deck[19], the opponent Deck[2] up to Deck[20], whichever
            // card is shown first.
            const int s = game.StockPtr;
            if (quick) {
                DealOne(SeatPlayer, game.Deck[s], true);
                DealOne(SeatOpponent, game.Deck[s + 1], true);
            } else if (AutoPlayStopPending()) {
                return;
            } else if (WhoStartsRound(game.RoundNo) == SeatOpponent) {
                // The opponent's card of the pair is shown first; the positions stay the same.
                DealOne(SeatOpponent, game.Deck[s + 1], false);
                DealOne(SeatPlayer, game.Deck[s], false);
            } else {
                DealOne(SeatPlayer, game.Deck[s], false);
                DealOne(SeatOpponent, game.Deck[s + 1], false);
            }
            if (autoPlay.AutoPlayActive) TimeSlicedEvents();
        }
        // The swap has to come before the eleventh card. That card goes to the seat that starts as
        // seen from this side, and a later swap would hand it to the other one.
        if (onlineLink.OnlineGame && onlineLink.OnlineSide == 2) SwapCards();
        if (dealSize == 11) {
            const int seat = WhoStartsRound(game.RoundNo);
            DealOne(seat, game.Deck[game.StockPtr], quick);
        }
        game.CardsDealt = false;
        game.DealAnimating = false;
        DrawButtonDown(sidTurn);
        DisplayGameCounter();
        game.DeadwoodValue = DeadwoodCount(selAlternative);
        for (SideStats* s : {&game.PlayerStats, &game.OppStats}) {
            (*s)[0] = 999;
            (*s)[1] = 0;
            (*s)[2] = 10;
        }
        game.OppTurnDone = false;
        // The opponent's cards lie open only offline, and only when ShowRemaining is off.
        game.OppFaceUp = prefs.ShowOpponent && !prefs.ShowRemaining && !onlineLink.OnlineGame;
    });
}

// ---- The cut for the deal

void CutForDeal(double seedAtStart) {
    // Repeats the cut until the two card values differ, then sets GameStarter and reshuffles with
    // the saved seed. CutState is 1 while the first cut is awaited, 2 once the player has cut, 3
    // after a tie and 0 when the cut is over.
    Guard("Gamectrl:CutForDeal", [&] {
        if (!carddisp.TableShown) carddisp.TableShown = true;
        ShowStatusDisplay(21);
        game.CutState = 1;
        game.StartButtonArmed = true;
        StartMenusEnabled(false);
        game.TurnOwner = SeatPlayer;
        // The depths are fixed and differ, so the sides never cut the same card: a stock of 52
        // gives positions 13 and 26.
        const int playerDepth = game.StockSize / 4;
        const int oppDepth = game.StockSize / 2;
        for (;;) {
            EnableStatusBar(false);
            const bool evenGame = game.GameNo % 2 == 0;
            // The order alternates by game: in even games the opponent's card already lies open
            // when the player is asked, in odd games the opponent cuts second.
            if (evenGame) OpponentCutStock(oppDepth);
            DrawButtonUp(sidCut);
            SetMousePointer(ptNormal);
            ClearMustWait();
            SpeakOut(0, GetRandomText(game.CutState == 1 ? 13 : 14));
            // Nothing in this loop sets CutState to 2; that has to happen in an event handled by
            // GoDoEvents. After a tie the state is 3, so the loop waits again.
            while (game.CutState != 2) {
                EnableStatusBar(true);
                GoDoEvents();
                tableInput.MouseUpBusy = false;
                if (shell.EndingProgram) return;
            }
            tableInput.MouseInhibited = true;
            DrawButtonUp(sidCut);
            SetMousePointer(ptBusy);
            EnableStatusBar(false);
            PlayerCutStock(playerDepth);
            if (!evenGame) OpponentCutStock(oppDepth);
            const int playerCard = game.Deck[playerDepth];
            const int oppCard = game.Deck[oppDepth];
            const int pv = ValueOf(playerCard), ov = ValueOf(oppCard);
            if (pv == ov) {
                SpeakOut(0, GetRandomText(15));
                WaitAMoment(1200);
                // Both cards go back before the reshuffle. CutState 3 then selects the other
                // prompt text for the next attempt.
                OpponentCutReturn(oppCard);
                PlayerCutReturn(playerCard);
                game.DealSeed = -1.0;
                Shuffle();
                game.CutState = 3;
                continue;
            }
            // The ace, value 1, ranks highest. With 1 against 13 the player wins, with 13 against
            // 1 the opponent does, and with 9 against 5 the player does. Two aces can't get here,
            // as equal values were handled above.
            const bool playerWins = pv == 1 || (pv > ov && ov != 1);
            if (playerWins) {
                // The winner of the cut gets the deal, so the other side starts the game.
                game.GameStarter = SeatOpponent;
                SpeakOut(0, GetRandomText(17));
            } else {
                game.GameStarter = SeatPlayer;
                SpeakOut(1, GetRandomText(16));
            }
            WaitAMoment(1200);
            OpponentCutReturn(oppCard);
            PlayerCutReturn(playerCard);
            SetMousePointer(ptBusy);
            break;
        }
        game.DealByCut = true;
        // The cut shuffled with a seed of its own. The saved one must be back before this last
        // shuffle, since that is the deck NewDeal deals.
        game.DealSeed = seedAtStart;
        Shuffle();
        game.CutState = 0;
        game.StartButtonArmed = false;
        ShowButtons(0);
    });
}

void OpponentCutStock(int depth) {
    Guard(
        "Gamectrl:OpponentCutStock",
        [&] {
            // StockPtr is moved to the cut depth before the flight and not put back here; NewDeal
            // sets it to 1 again before dealing.
            game.StockPtr = depth;
            CutCardFlight(SeatOpponent, game.Deck(depth));
        },
        depth);
}

void PlayerCutStock(int depth) {
    Guard(
        "Gamectrl:PlayerCutStock",
        [&] {
            game.StockPtr = depth;
            CutCardFlight(SeatPlayer, game.Deck(depth));
        },
        depth);
}

// Takes the card's code from the caller, which read it from the deck before any reshuffle; the
// code is needed to show the face at the start of the flight back.
void OpponentCutReturn(int card) {
    Guard(
        "Gamectrl:OpponentCutReturn", [&] {
            CutCardReturnFlight(SeatOpponent, card);
        },
        card);
}

void PlayerCutReturn(int card) {
    Guard(
        "Gamectrl:PlayerCutReturn", [&] {
            CutCardReturnFlight(SeatPlayer, card);
        },
        card);
}
