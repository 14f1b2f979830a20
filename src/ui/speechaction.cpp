// Spoken commands carried out: the menu procedures and the table input's mouse procedures, as the mouse and
// the menus reach them.
#include "ui/speechaction.h"

#include <QList>

#include <algorithm>

#include "game/ai/hints.h"
#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "game/moves/mouseact.h"
#include "game/moves/moves.h"
#include "game/undostate.h"
#include "media/speech.h"
#include "media/speechrec.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "shell/busygate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "table/cards/carddispstate.h"
#include "table/cards/handdisplay.h"
#include "table/pointer.h"
#include "table/statusbar.h"
#include "table/statusbarstate.h"
#include "ui/mainwindow.h"
#include "ui/menus.h"
#include "ui/menutree.h"

namespace {

// A read-only view of the phrase; the places that change it write to speechRec by its own name.
const SpeechRecState& sr = speechRec;

// The card a command names among the candidates not used yet (its place there, from 1); 0 none. The match is
// used up.
int UseCandidate(QList<int>& candidates, const SpeechCommand& c) {
    const int wanted = ConvertSpokenCard(c.RankWord, c.SuitWord);
    for (int i = 0; i < candidates.size(); ++i) {
        // Dividing by 10 drops the last digit of the card code, so 123 and 127 both match a wanted
        // 12 and the first one not yet used wins. 999 marks a used place, and it is tested first
        // so that 999 / 10 is never compared.
        if (candidates[i] != 999 && candidates[i] / 10 == wanted) {
            candidates[i] = 999;
            return i + 1;
        }
    }
    return 0;
}

// x of a hand slot's click: one pixel into the slot's card.
double SlotX(int slot) { return (slot - 1) * carddisp.PlayerSpacing + carddisp.PlayerLeft + 1; }

// A simulated click with the refusal it causes kept on the status bar.
template <typename F>
void SpeechAction(F&& act) {
    // The flag stays set for the whole simulated click, press and release together.
    ScopedFlag active(speech.SpeechActionActive, true);
    act();
}

// The card drawn from the stock this turn while it is still in the hand; 0 none.
int DrawnCardHeld() {
    // A drawn card counts only in the state psHoldsExtra; the loop then checks that it has not
    // left the hand.
    if (moves.DrawnCard <= 0 || game.PlayStatus != psHoldsExtra) return 0;
    for (int s = 1; s <= game.PlayerSlots; ++s)
        if (game.PlayerHand[s] == moves.DrawnCard) return moves.DrawnCard;
    return 0;
}

// Takes the smallest step back that applies: first the selection, then the last action, then the
// whole turn. Returns false when there is nothing to take back, and the caller then reports the
// phrase as refused.
bool SpokenUndo() {
    const bool canUndo = statusbar.CanUndo;
    const int drawn = DrawnCardHeld();
    if (!canUndo && !(game.HiliteCount > 0 && drawn == 0)) return false;
    if (game.HiliteCount > 0 && drawn == 0) {
        ResetSpeechActions();
        ClearPlayerHilites();
        ShowPlayer(true);
        ButtonHilite(-99, sidUndo);
    } else if (game.HiliteCount > 1 && drawn > 0) {
        // Calls PlayerHilite for the selected cards that differ from the drawn one. With 47 drawn
        // and 47 and 52 selected, only 52 is handled, since 52 / 10 is 5 and 47 / 10 is 4.
        ResetSpeechActions();
        moves.HiliteByClick = true;
        for (int s = 1; s <= game.PlayerSlots; ++s)
            if (game.PlayerHiliteFlags[s] && game.PlayerHand[s] / 10 != drawn / 10) PlayerHilite(s);
        moves.HiliteByClick = false;
        ShowPlayer(true);
    } else if (canUndo && MenuEnabled(QStringLiteral("menuPlayerUndoAction"))) {
        ResetSpeechActions();
        // ClickmenuPlayerUndo takes 0 as the whole turn and any other value as the last action, so
        // the count serves here as a value other than 0.
        ClickmenuPlayerUndo(undo.UndoCount);
    } else if (canUndo) {
        // Undo is possible but the item for a single action is disabled, so the whole turn is
        // undone.
        ResetSpeechActions();
        ClickmenuPlayerUndo(0);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// The result lives outside the guarded block, because a return inside the lambda leaves only the
// lambda. It starts as true and each refusal sets it to false.
bool ExecuteSpeechAction() {
    bool result = true;
    Guard("Speechrec:ExecuteSpeechAction", [&] {
        ConstructCommands();
        if (!ValidSoFar()) {
            result = false;
            return;
        }
        ShowSoFar(2);
        WaitAMoment(500);
        const int count = sr.SpeechCommandCount;
        // An empty phrase counts as carried out: the result is still true.
        if (count == 0) return;
        QList<int> candidates;
        if (game.PlayStatus == psMustTake) {
            // Only the top discard can be named while a card must be taken. An empty pile gives
            // 999, which UseCandidate passes over.
            candidates.append(game.DiscardTop > 0 ? game.DiscardPile[game.DiscardTop] : 999);
        } else {
            // Every slot is added, the empty ones too, so that a place in the list is also the
            // slot number used for the click.
            for (int s = 1; s <= game.PlayerSlots; ++s) candidates.append(game.PlayerHand[s]);
        }
        bool melded = false;
        int refusalPending = 0;
        for (int i = 1; i <= count; ++i) {
            // A copy, because verb refers into it and must stay valid while the branches below
            // reset the phrase.
            const SpeechCommand c = sr.SpeechCommands[i];
            const QString& verb = c.VerbWord;
            if (verb == QLatin1String("Preferences")) {
                ResetSpeechActions();
                ConfigureAtPage(19);
            } else if (verb == QLatin1String("Hint")) {
                ResetSpeechActions();
                DoHint();
            } else if (verb == QLatin1String("Cut")) {
                ResetSpeechActions();
                game.CutState = 2;
            } else if (verb == QLatin1String("Assist")) {
                ResetSpeechActions();
                ClickmenuAssist();
            } else if (verb == QLatin1String("Exit")) {
                ResetSpeechActions();
                ClickmenuQuit();
            } else if (verb == QLatin1String("Done")) {
                ResetSpeechActions();
                MainForm* form = MainWindow();
                // Releases the button at the lower right corner of the mat. Without a window
                // nothing happens and the result stays true.
                if (form) TableMouseUp(1, form->Table->width(), form->Table->height());
            } else if (verb == QLatin1String("Undo")) {
                if (!SpokenUndo()) result = false;
            } else if (verb == QLatin1String("Meld")) {
                const int slot = UseCandidate(candidates, c);
                // A card that is not found is skipped and the phrase goes on, whereas Discard and
                // Take ask again and refuse.
                if (slot == 0) continue;
                melded = true;
                // Stays 1 from before the click until the status bar is found empty. After a
                // refusal the loop ends with 1, and that keeps AutoMeld from running below.
                refusalPending = 1;
                SpeechAction([slot] {
                    ErrorMessage(0);
                    PlayerMouseDown(1, 0, SlotX(slot), 1);
                    PlayerMouseUp(1, 0, SlotX(slot), 1);
                });
                if (!statusField.StatusMessage.isEmpty()) {
                    speechRec.SpokenWordCount = 0;
                    break;
                }
                refusalPending = 0;
            } else if (verb == QLatin1String("Discard")) {
                const int slot = UseCandidate(candidates, c);
                if (slot == 0) {
                    SayAgain();
                    result = false;
                    continue;
                }
                // The press lands a little right of the release, never on the next card: a right drag from one
                // card to another selects the cards between.
                const int offset = std::clamp(carddisp.PlayerSpacing - 2, 0, 10);
                // With a spacing of 20 the offset is 10; with 5 it is 3, so the press lands on
                // pixel 4 of a strip whose pixels run from 0 to 4.
                SpeechAction([slot, offset] {
                    PlayerMouseDown(2, 0, SlotX(slot) + offset, 1);
                    PlayerMouseUp(2, 0, SlotX(slot), 1);
                });
            } else if (verb == QLatin1String("Take")) {
                if (c.SuitWord == QLatin1String("Stock")) {
                    SpeechAction([] {
                        DeckMouseDown(1, 0, 1, 1);
                        DeckMouseUp(1, 0, 1, 1);
                    });
                } else {
                    const int index = UseCandidate(candidates, c);
                    if (index == 0) {
                        SayAgain();
                        result = false;
                        return;
                    }
                    SpeechAction([index] {
                        // Only the release is fed in here, with no press before it, so the saved
                        // top of the pile is set by hand first.
                        mouseAct.SavedDiscardTop = game.DiscardTop;
                        DiscardMouseUp(1, 0, (index - 1) * carddisp.DiscardSpread + 1, 1);
                    });
                }
            } else {
                // An unknown verb ends the phrase; the commands before it have already been
                // carried out and stay so.
                result = false;
                return;
            }
        }
        // Runs once after the whole phrase, so that all the spoken cards are selected before the
        // meld is made.
        if (melded && refusalPending == 0) {
            speechRec.SpokenWordCount = 0;
            AutoMeld();
            MouseInhibit(false);
        }
    });
    return result;
}

void InstallSpeechActions() { speechRecHooks.executeSpeechAction = ExecuteSpeechAction; }
