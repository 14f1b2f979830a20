/*
 * Works out which moves are open to the player and words them as a message, and passes the menu's
 * tip request on. WizardFor reads the play status, the hand, the highlighted cards and the melds
 * and changes none of them, so its text can be had without showing a box; ShowWizard adds the
 * speech line and the title's prefix.
 */
#include "game/ai/assist.h"

#include "game/ai/tipday.h"
#include "game/gamestate.h"
#include "game/seats.h"
#include "media/soundstate.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/message.h"

void clickmenuShowTips() {
    Guard("Helpasst:clickmenuShowTips", [] { DisplayTip(); });
}

// The main option goes into the text and the alternative into second, joined by a blank line at
// the end. For a status other than psMustTake and psHoldsExtra both stay empty, so the fallback
// sentence is used and the title is empty.
WizardText WizardFor() {
    WizardText w;
    QString second;
    // After the opponent's knock the options name a click on the mat where they would otherwise
    // name a discard.
    const bool oppKnocked = game.Knocker == SeatOpponent;
    const QString endRound = QStringLiteral("Or click on the mat to end the round.");
    if (game.PlayStatus == psMustTake) {
        w.title = QStringLiteral("Take A Card");
        w.text = QStringLiteral("Click on the stock to take a new card.");
        second = QStringLiteral("Or click on the card on the discard heap to\ntake it instead of a new card.");
    } else if (game.PlayStatus == psHoldsExtra) {
        w.title = QStringLiteral("Your Turn To Play");
        const QString a = oppKnocked ? endRound
                                     : QStringLiteral("Or right-click on one of your cards to discard it\nand end your turn.");
        const QString b = QStringLiteral("Or click on each of the highlighted cards to deselect\nthem,") +
                          (oppKnocked ? QStringLiteral(" and then click on the mat to end the round.")
                                      : QStringLiteral(" and then discard one of your cards."));
        // With one card left, melding it is offered only after the opponent's knock or with
        // DoubleGin set; otherwise the discard is the one move named.
        if (game.PlayerSlots == 1) {
            if (!oppKnocked && !prefs.DoubleGin) {
                w.text = QStringLiteral("You must right-click on your last card to discard it.");
            } else if (oppKnocked) {
                w.text = QStringLiteral("You may meld your last card if you are able to.");
                second = endRound;
            } else {
                w.text = QStringLiteral("You may meld your last card if you are able to.");
                second = QStringLiteral("Or right-click on  the last card to discard it\nand end your turn.");
            }
        } else if (game.HiliteCount == 0) {
            w.text = game.MeldCount == 0
                         ? QStringLiteral("If you can knock, click on three or more cards\nto select them to make a new meld.")
                         : QStringLiteral("Click on three or more cards to select them to make a new meld.\r\n\r\n"
                                          "Or click on one or more cards to select them to add to an existing meld.");
            second = a;
        } else {
            // With a meld down, even one highlighted card can be added to it, so the count matters
            // only for a first meld: two cards bring the advice to select more, three the advice
            // to click the mat.
            if (game.MeldCount > 0)
                w.text = QStringLiteral("If you wish, select more of your cards for melding.  Then\n"
                                        "click on an existing meld, or on the mat for a new meld.");
            else if (game.HiliteCount >= 3)
                w.text = QStringLiteral("Click on the mat to execute the meld.");
            else
                w.text = QStringLiteral("Select more of your cards for melding, then click on\nthe mat to execute the meld.");
            second = b;
        }
    }
    if (w.text.isEmpty()) w.text = QStringLiteral("No action required at this time");
    if (!second.isEmpty()) w.text += QStringLiteral("\n\n") + second;
    return w;
}

void ShowWizard() {
    Guard("Helpasst:ShowWizard", [] {
        const WizardText w = WizardFor();
        sound.SpeechSpeaker = 0;
        sound.SpeechText = QStringLiteral("These are your options");
        ShowMessage(w.text, 1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Explaining - ") + w.title);
    });
}
