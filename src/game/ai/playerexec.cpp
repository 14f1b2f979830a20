#include "game/ai/playerexec.h"

#include "game/ai/autoplay.h"
#include "game/ai/hintsstate.h"
#include "media/narration.h"
#include "game/ai/oppnent.h"
#include "game/backups.h"
#include "game/endroundstate.h"
#include "game/gamestate.h"
#include "game/moves/mouseact.h"
#include "game/moves/moves.h"
#include "game/turnfiles.h"
#include "media/soundstate.h"
#include "online/link.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "table/cards/stockdisplay.h"
#include "game/moves/tableinputstate.h"
#include "ui/menus.h"
#include "shell/pointers.h"
#include "game/cardcodes.h"
#include "table/cards/handdisplay.h"
#include "table/cards/meldmat.h"

namespace {

int Identity(int code) { return code / 10; }

// The pause between the steps: the automatic-play pace, else the computer's ordinary pause.
void StepPause() {
    if (autoPlay.AutoPlayActive)
        WaitAMoment(prefs.AutoPlaySpeed);
    else if (!prefs.QuickDisplayActive)
        WaitAMoment(800);
}

void TurnFile() {
    if (SavingTurns()) WriteBackup(bkTurnFile);
}

// The first hand slot holding a card of that identity (not yet selected, when asked); 0 when none.
int SlotOf(int card, bool unselectedOnly) {
    for (int slot = 1; slot <= game.PlayerSlots; ++slot) {
        const int code = game.PlayerHand[slot];
        if (code == EmptySlot || Identity(code) != Identity(card)) continue;
        if (unselectedOnly && game.PlayerHiliteFlags[slot]) continue;
        return slot;
    }
    return 0;
}

// x of a meld's column on the mat.
double MeldColumn(int meld) { return (meld - 1) * carddisp.MeldSpacing + 1; }

// A new meld or a lay-off; false when the plan must stop (a redeal began).
bool PlayMeldStep(int s) {
    AddScenarioTrack(100, s);
    if (autoPlay.FinalScenario[s].Count > 2) SortScenarioCards(s);
    StepPause();
    const bool animate = !prefs.NoAnimation;
    if (animate) ClearPlayerHilites();

    const ScenarioStep& step = autoPlay.FinalScenario[s];
    const int count = step.Count;
    const bool layOff = count < 3;
    QList<int> order;
    if (count == 2) {
        CheckLatchOrder(s);
        order = {1, 2};
    } else {
        for (int k = count; k >= 1; --k) order.append(k);
    }
    for (const int k : order) {
        const int slot = SlotOf(step.Cards[k], true);
        if (slot == 0) continue;  // no longer in the hand
        PlayerHilite(slot);
        if (!animate) continue;
        moves.SelSlot = slot;
        if (layOff) {
            MouseOnMeld(1, MeldColumn(MeldContaining(step.Target)), 1);
        } else if (k == count && prefs.SameRankMeldsOnly) {
            continue;  // a lone card starts no meld under same-rank melds: the first two go down together
        } else if (k == count || (k == count - 1 && prefs.SameRankMeldsOnly)) {
            moves.MeldCandidate = true;
            PlayerToMeld(-998);
            if (game.OppDiscarded) return false;
        } else {
            MouseOnMeld(1, MeldColumn(game.MeldCount), 1);
        }
        WaitForSilence();
    }
    if (!animate) {
        if (layOff) {
            MouseOnMeld(1, MeldColumn(MeldContaining(step.Target)), 1);
        } else {
            moves.MeldCandidate = true;
            PlayerToMeld(-998);
            if (game.OppDiscarded) return false;
        }
    }
    return true;
}

}  // namespace

void ExecutePlayerSequence() {
    Guard("Autoplay:ExecutePlayerSequence", [] {
        endround.UndoRequested = false;
        RecoverPreferredScenario();
        ReExpandSingletons();
        HoldFinalScenario();
        ClearPlayerHilites();
        hints.HintContinues = false;
        // A step that ends the round may deal the next one, even the first of a new game or the same round
        // again (a replay), inside it.
        const int gameNo = game.GameNo, roundNo = game.RoundNo, deal = game.DealsMade;
        const bool automatic = autoPlay.AutoPlayActive;

        const int length = autoPlay.FinalScenario[1].Count;
        for (int s = 1; s <= length; ++s) {
            if (autoPlay.TutorialBarState > 0) DescribeScenarioTrack(selAlternative);
            if (!automatic) SetMousePointer(ptBusy);
            if (AutoPlayStopped()) return;
            if (game.GameNo != gameNo || game.RoundNo != roundNo || game.DealsMade != deal) {
                // An earlier step ended the round.
                hints.HintContinues = false;
                SetMousePointer(ptNormal);
                return;
            }
            tableInput.MouseInhibited = true;

            const ScenarioStep& step = autoPlay.FinalScenario[s];
            switch (step.Kind) {
            case stepTakeStock: {
                if (game.TurnNo == 1 && game.UpcardOfferState != 0 && !prefs.NoStartChoice) {
                    // The plan declines the up-card and the opponent takes it.
                    if (!automatic) {
                        sound.SpeechSpeaker = 1;
                        sound.SpeechText = QStringLiteral("I'll take the discard");
                        ShowMessage(QStringLiteral("Opponent wants discard"), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                                    QStringLiteral("Switching Lead"));
                    }
                    game.UpcardOffer = 999;
                    AddScenarioTrack(100, 107);
                    if (autoPlay.TutorialActive && autoPlay.TutorialBarState == 0) DescribeScenarioTrack(selNormal);
                    SetPlayStatus(psOpponentsTurn);
                    OpponentsTurn();
                    game.UpcardOfferState = 0;
                    return;
                }
                AddScenarioTrack(100, s);
                SetTrackedCard(game.Deck[game.StockPtr]);
                SetPlayStatus(psMustTake);
                TurnFile();
                // Online, the first take from the stock offers the up-card to the peer: a press on the stock, with
                // animation or without.
                const bool offer =
                    onlineLink.OnlineGame && game.TurnNo == 1 && !game.PeerTurnMark && !prefs.NoStartChoice;
                const int turnNo = game.TurnNo;
                if (prefs.NoAnimation && !offer) {
                    ShowDeckFace();
                    StepPause();
                    MouseOnDeck(1, 1, 1);
                } else {
                    ShowDeck();
                    DeckMouseDown(1, 0, 1, 1);
                    // The offer may have ended in the peer's turn (which may have ended the round), or with the
                    // link going: this turn is over.
                    if (offer && (!OnlinePlayGoesOn() || game.TurnNo != turnNo || game.GameNo != gameNo ||
                                  game.RoundNo != roundNo || game.DealsMade != deal))
                        return;
                    DeckMouseUp(1, 0, 1, 1);
                }
                if (onlineLink.OnlineGame && game.PeerTurnMark) {
                    SetPlayStatus(psMustTake);
                    TurnFile();
                    return;
                }
                SetPlayStatus(psHoldsExtra);
                hints.HintContinues = true;  // the rest of the turn needs a new plan
                break;
            }
            case stepTakeDiscard:
                AddScenarioTrack(100, s);
                SetTrackedCard(game.DiscardPile[game.DiscardTop]);
                SetPlayStatus(psMustTake);
                TurnFile();
                HiliteDiscard(game.DiscardTop);
                game.TakenPileIndex = game.DiscardTop;
                MouseOnDiscard(1, 1, 1);
                StepPause();
                SetPlayStatus(psHoldsExtra);
                game.HilitedDiscard = 0;
                break;
            case stepNewSet:
            case stepNewLowRun:
            case stepNewRun:
            case stepLayOff:
                if (!PlayMeldStep(s)) return;
                break;
            case stepDiscard:
                AddScenarioTrack(100, s);
                moves.SelSlot = SlotOf(step.Cards[1], false);
                StepPause();
                PlayerDiscard();
                if (game.OppDiscarded) return;  // the discard started a redeal
                break;
            case stepTapTable:
                AddScenarioTrack(100, s);
                StepPause();
                TableMouseUp(1, carddisp.TableWidth, carddisp.TableHeight);
                break;
            case stepGoOut:
                StepPause();
                if (!endround.UndoRequested) {
                    AddScenarioTrack(100, 101);
                    SetPlayStatus(psRoundOver);
                }
                break;
            default:
                break;  // empty steps and a take already made
            }
            if (autoPlay.TutorialBarState > 0) DescribeScenarioTrack(selAlternative);
        }
        if (autoPlay.TutorialBarState > 0) DescribeScenarioTrack(selAlternative);
        if (!automatic) {
            SetMousePointer(ptNormal);
            ClearMustWait();
        }
    });
}
