/*
 * Turns the engine's plan for the player's turn into words and, once accepted, has it carried out.
 * DoHint seats the player's cards on the opponent's side, plans there, and calls ConstructHintText
 * while the sides are still exchanged. That call copies the plan and the card codes the words need
 * into hints.Wording, and HintText builds the text from this copy alone on its first read. The
 * order matters, since the hands are back in their seats by the time the box asks for the text.
 * Automatic play skips the box and goes straight to execution.
 */
#include "game/ai/hints.h"

#include "game/ai/autoplay.h"
#include "game/ai/oppnentstate.h"
#include "game/ai/playerexec.h"
#include "game/ai/playerside.h"
#include "game/ai/sidesexchange.h"
#include "game/endround.h"
#include "game/gamestate.h"
#include "game/moves/movesstate.h"
#include "table/pointer.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "game/moves/tableinputstate.h"
#include "shell/pointers.h"
#include "game/cardcodes.h"
#include "table/cards/handdisplay.h"

HintsState hints;

namespace {

const QString& LB = LineBreak;

// Drops the last digit, in which two codes of one card may differ: 121 and 122 both give 12.
int Identity(int code) { return code / 10; }

// "Five, Six, Seven of Hearts": the values of the step's cards in their order and the suit of the first.
QString ValueList(const ScenarioStep& step) {
    QString text;
    for (int k = 1; k <= step.Count; ++k) {
        if (k > 1) text += QStringLiteral(", ");
        text += DescribeValue(step.Cards[k]);
    }
    return text + QStringLiteral(" of ") + DescribeSuit(step.Cards[1]);
}

// "Sixes of Clubs, Spades, Hearts".
QString SetText(const ScenarioStep& step) {
    QString name = DescribeValue(step.Cards[1]);
    // "Six" becomes "Sixe" here and "Sixes" below, while "Five" only gains its s.
    if (name == QStringLiteral("Six")) name += QStringLiteral("e");
    QString text = name + QStringLiteral("s");
    // The s went onto text, not name, so a set of jokers still matches here and reads "Jokers"
    // with no suits.
    if (name != QStringLiteral("Joker"))
        for (int k = 1; k <= step.Count; ++k)
            text += (k == 1 ? QStringLiteral(" of ") : QStringLiteral(", ")) + DescribeSuit(step.Cards[k]);
    return text;
}

// The total comes from the meld search: SetStepValue gives 6 x 3 = 18 for three sixes, and
// RunStepValue gives 3 x 5 + 3 = 18 for a run from the five.
QString PointsPart(const ScenarioStep& step) {
    return QStringLiteral(" (") + QString::number(step.Value) + PointPoints(step.Value) + QStringLiteral(")");
}

}  // namespace

void ConstructHintText(int selector) {
    Guard("Autoplay:ConstructHintText", [&] {
        const bool hint = selector == selNormal;
        const auto& plan = autoPlay.PreferredScenario;
        const int length = autoPlay.ScenarioLength;

        int actions = 0;
        for (int s = 1; s <= length; ++s)
            if (plan[s].Kind < stepTakeMade && plan[s].Kind != stepGoOut) ++actions;
        // A lone action gets no number, and going out is not counted: a draw, a meld, a discard
        // and going out make three actions, so they are numbered. HintText repeats this count on
        // its copy of the plan, and the two must agree.
        const bool numbered = actions >= 2;

        // What the words name is read now; the wording is kept only once every read has succeeded.
        hints.HintTargetCard = 0;
        int drawnCard = 0, opening = 0;
        bool newCardToo = false;
        Checked<int, 0, 25> pileCard;
        if (hint) {
            // StockPtr is the next card to draw, so the one just drawn lies one before it: with
            // StockPtr at 21 it is Deck[20].
            if (hints.HintContinues) drawnCard = game.Deck[game.StockPtr - 1];
            // After the opponent's knock going out is laying off, never a gin.
            if (game.Knocker == SeatOpponent)
                opening = 1;
            else if (length >= 1 && plan[length].Kind == stepGoOut)
                opening = 2;
            else
                opening = LiveScenarioCount() < 2 ? 1 : 3;
        }
        for (int s = 1; s <= length; ++s) {
            const ScenarioStep& step = plan[s];
            switch (step.Kind) {
            case stepTakeDiscard:
                // In this step Cards[1] is a position in the pile, not a card code. The code is
                // looked up now because the pile may have changed when the words are read.
                if (hint) pileCard[s] = game.DiscardPile[step.Cards[1]];
                break;
            case stepNewSet:
            case stepNewLowRun:
            case stepNewRun:
            case stepLayOff:
                // The first meld or lay-off in the plan wins; later ones leave the target alone.
                if (hints.HintTargetCard == 0) hints.HintTargetCard = step.Cards[1];
                break;
            case stepDiscard:
                if (!hint) break;
                // Only when the discard is the sole action does the hint point at it. DiscardSlot
                // counts in the hand the plan was made for, which DoHint has placed in OppHand at
                // this moment.
                if (!numbered) hints.HintTargetCard = game.OppHand[oppnent.DiscardSlot];
                newCardToo = game.TakenPileIndex == 0;
                break;
            default:
                break;
            }
        }
        HintWording& w = hints.Wording;
        w.hint = hint;
        w.length = length;
        // Steps beyond length keep whatever an earlier plan left there, so readers must stop at
        // length.
        for (int s = 1; s <= length; ++s) w.plan[s] = plan[s];
        w.continues = hints.HintContinues;
        w.drawnCard = drawnCard;
        w.opening = opening;
        w.pileCard = pileCard;
        w.newCardToo = newCardToo;
        // Marks the stored text as out of date, so the next HintText builds it again from these
        // fields.
        w.worded = false;
    }, selector);
}

// Returns the stored string itself, whose content changes once a later hint is constructed and
// read. Before the first construction length is 0 and the text is empty.
const QString& HintText() {
    HintWording& w = hints.Wording;
    if (w.worded) return w.text;
    const bool hint = w.hint;
    const auto& plan = w.plan;
    const int length = w.length;

    int actions = 0;
    for (int s = 1; s <= length; ++s)
        if (plan[s].Kind < stepTakeMade && plan[s].Kind != stepGoOut) ++actions;
    const bool numbered = actions >= 2;
    int counter = 0;
    // Advances only when a step really prints a line, so steps left out of the wording use up no
    // number.
    auto number = [&]() -> QString {
        if (!numbered) return {};
        ++counter;
        return RightFormat(counter, QStringLiteral("@@@")) + QStringLiteral(". ");
    };

    QString text;
    QString prefix = QStringLiteral("      Meldable: ");
    if (hint) {
        if (w.continues) {
            text += QStringLiteral("You need to complete your turn") + LB + QStringLiteral("(The ") +
                    DescribeCard(w.drawnCard) + QStringLiteral(" was added from the stock)") + LB + LB;
        }
        if (w.opening == 2)
            text += QStringLiteral("You could gin off!");
        else if (w.opening == 3)
            text += QStringLiteral("You could knock!");
        else
            text += QStringLiteral("You could...");
        text += LB + LB;
        prefix = QStringLiteral("Meld the ");
    }

    for (int s = 1; s <= length; ++s) {
        const ScenarioStep& step = plan[s];
        switch (step.Kind) {
        case stepTakeStock:
            if (hint) text += number() + QStringLiteral("Take a new card from the stock") + LB;
            break;
        case stepTakeDiscard:
            if (hint) text += number() + QStringLiteral("Take the ") + DescribeCard(w.pileCard[s]) + LB;
            break;
        case stepNewSet:
            text += (hint ? number() : QString()) + prefix + SetText(step) + (hint ? PointsPart(step) : QString()) + LB;
            break;
        case stepNewLowRun:
        case stepNewRun:
            text += (hint ? number() : QString()) + prefix + ValueList(step) + (hint ? PointsPart(step) : QString()) + LB;
            break;
        case stepLayOff:
            // A lay-off step can carry two cards (ReExpandSingletons splits such pairs); these are
            // listed by value with the suit of the first.
            text += (hint ? number() : QString()) + prefix +
                    (step.Count == 1 ? DescribeCard(step.Cards[1]) : ValueList(step)) +
                    (hint ? PointsPart(step) : QString()) + LB;
            break;
        case stepDiscard:
            if (!hint) break;
            if (numbered) text += number();
            // No line break follows, because the going-out line brings its own two.
            text += QStringLiteral("Discard ") + (w.newCardToo ? QStringLiteral("the new card or ") : QString()) +
                    QStringLiteral("the ") + DescribeCard(step.Cards[1]);
            break;
        case stepTapTable:
            if (hint) text += number() + QStringLiteral("Tap the table to go out");
            break;
        case stepGoOut:
            if (hint) text += LB + LB + QString(16, QLatin1Char(' ')) + QStringLiteral("... and you're out!");
            break;
        default:
            break;  // empty steps and a take already made
        }
    }
    w.text = std::move(text);
    // Set last, so that a failure while wording leaves the text to be built afresh on the next
    // read.
    w.worded = true;
    return w.text;
}

void DoHint() {
    Guard("Autoplay:DoHint", [] {
        GameAction action;
        MouseInhibit(true);
        // An error part-way must not leave waits skipped, a dialog marked open or the table blocked.
        struct Unwind {
            bool finished = false;
            ~Unwind() {
                // Paths that have settled these flags themselves set finished, which turns this
                // clean-up off.
                if (finished) return;
                autoPlay.HintActive = false;
                shell.DialogOpen = false;
                if (!autoPlay.AutoPlayActive) MouseInhibit(false);
            }
        } unwind;

        if (!autoPlay.AutoPlayActive) {
            autoPlay.HintActive = true;
            // Level 5 is the one at which BuildOpponentScenario works through the meld
            // combinations, withholding the hand's slots in turn.
            game.DecisionSkill = 5;
        } else if (onlineLink.OnlineGame) {
            game.DecisionSkill = 5;
        }

        // The round is ended only after the block below has closed, with the sides already
        // exchanged back.
        bool endTheRound = false;
        {
            SidesExchange sides(SidesExchange::Keep::Plan);
            // Planning can change PlayStatus, as the test for psRoundOver shows, so the player's
            // own status is kept and put back before the box appears.
            const int keptStatus = game.PlayStatus;
            game.HilitedDiscard = 0;
            sides.Exchange();
            BuildPlayerScenario();

            if (game.PlayStatus == psRoundOver) {
                // The player must draw and the stock is exhausted.
                sides.ExchangeBack();
                endTheRound = true;
            } else {
                RecoverPreferredScenario();
                RationalizeScenario();
                CheckScenario();
                // ConstructHintText reads PreferredScenario, so the plan just tidied must be held
                // there again first.
                HoldPreferredScenario();
                ConstructHintText(selNormal);

                if (AutoPlayStopped()) {
                    sides.ExchangeBack();
                    unwind.finished = true;
                    return;
                }

                // 0 means the plan is not to be carried out; -1, set below, means it is.
                autoPlay.HintGiven = 0;
                if (keptStatus == 3 && autoPlay.ScenarioLength == 1)
                    hints.HintTargetCard = game.OppHand[oppnent.DiscardSlot];
                game.HilitedDiscard = 0;
                SetPlayStatus(keptStatus);
                // The box runs the event loop: the hands go back to their seats before it shows.
                sides.ExchangeBack();

                shell.DialogOpen = true;
                if (autoPlay.AutoPlayActive) {
                    autoPlay.HintGiven = -1;
                } else {
                    SetMousePointer(ptNormal);
                    QString title = QStringLiteral("Rev Orari") + QStringLiteral(" Hint");
                    if (hints.HintContinues) title += QStringLiteral(" (Continued)");
                    // Button 1 is "Do It"; with another answer HintGiven stays 0 and nothing is
                    // played.
                    const int answer = ShowMessage(HintText(), 5, QStringLiteral("Do It"),
                                                   QStringLiteral("No Thanks"), {}, {}, 1, title);
                    if (answer == 1) autoPlay.HintGiven = -1;
                }
                shell.DialogOpen = false;
            }
        }
        if (endTheRound) {
            autoPlay.HintActive = false;
            unwind.finished = true;
            EndRound();
            return;
        }

        if (game.HintCardShown && autoPlay.HintGiven) {
            game.HintCardShown = false;
            game.HintCardSlot = 0;
            ShowPlayer(true);
        }

        if (game.PlayStatus == psMustTake) {
            if (game.TakenPileIndex >= 1)
                AutoMouseToDiscard(game.TakenPileIndex);
            else
                AutoMouseToDeck();
        } else if (prefs.AutoMouse) {
            // Compares without the last digit, as the target's code may differ there from the one
            // in the hand. If no slot matches, the loop ends one past the last: 11 for a hand of
            // 10 slots.
            int slot = 1;
            while (slot <= game.PlayerSlots && Identity(game.PlayerHand[slot]) != Identity(hints.HintTargetCard)) ++slot;
            moves.LastActionSlot = slot;
            AutoMouseToPlayer();
        }
        MouseInhibit(false);

        if (autoPlay.HintGiven) {
            // HintActive stays set while the plan runs and is cleared afterwards, or by Unwind if
            // the run fails.
            ExecutePlayerSequence();
            autoPlay.HintGiven = 0;
        }
        autoPlay.HintActive = false;
        unwind.finished = true;
    });
}
