/*
 * Shows the boxes that come before the tutorial or AutoStep and switches the preferences to the
 * rules the tutorial plays by. CheckSetOptions and ClearOptions walk the same catalogue of options
 * and treat its two kinds of field alike, one counting and the other changing. The count has to be
 * taken while the player's own settings are still in force, because ClearOptions removes the very
 * values it looks for.
 */
#include "game/ai/tutorial.h"

#include "game/ai/autoplay.h"
#include "media/narration.h"
#include "media/soundstate.h"
#include "platform/errors.h"
#include "game/scoring/scoringtypes.h"
#include "prefs/catalogue.h"
#include "prefs/prefsstate.h"
#include "shell/message.h"
#include "table/tutorialbar.h"

namespace {

const QString kLine = QStringLiteral("\r\n");
const QString kGap = QStringLiteral("\r\n\r\n");

QString TutorialTitle() { return QStringLiteral("Rev Orari") + QStringLiteral(" Tutorial"); }

}  // namespace

// The box depends on autoPlay.TutorialActive, which must be set beforehand. The result stays 0 if
// the body stops before the box has answered.
int ShowAutoStepStart() {
    int answer = 0;
    Guard("Autoplay:ShowAutoStepStart", [&] {
        if (autoPlay.TutorialActive) {
            sound.SpeechText = QStringLiteral("Starting tutorial");
            QString text = QStringLiteral("Ready to start the tutorial.") + kGap + QStringLiteral("Rev Orari") +
                           QStringLiteral(" will operate automatically and will inform") + kLine +
                           QStringLiteral("you of what is happening as the action progresses.") + kGap +
                           QStringLiteral("The tutorial will begin by starting a fresh game, but") + kLine +
                           QStringLiteral("you will return to the state of your current game when") + kLine +
                           QStringLiteral("you exit the tutorial.");
            // The note is added only when at least one of the player's choices would be switched
            // off.
            if (CheckSetOptions() > 0)
                text += kGap + QStringLiteral("NOTE: Your Deal/Rule/Scoring preferences will be ") + kLine +
                        QStringLiteral("             disabled for the tutorial, and will be restored") + kLine +
                        QStringLiteral("             when you exit the tutorial.");
            answer = ShowMessage(text, 5, QStringLiteral("Start"), {}, {}, {}, 1, TutorialTitle());
            narration.ScenarioTrackCount = 0;
        } else {
            sound.SpeechText = QStringLiteral("Starting Autostep");
            answer = ShowMessage(QStringLiteral("Ready to start AutoStep.") + kGap +
                                     QStringLiteral("Use the status-bar buttons for control."),
                                 5, QStringLiteral("OK"), {}, {}, {}, 1,
                                 QStringLiteral("Rev Orari") + QStringLiteral(" AutoStep"));
        }
    });
    return answer;
}

// Compares the current preferences with a freshly constructed PrefsState, which supplies the
// defaults.
int CheckSetOptions() {
    int count = 0;
    Guard("Autoplay:CheckSetOptions", [&] {
        // Only what ClearOptions changes, and only where the player chose it: the defaults are no choice.
        const PrefsState standard;
        for (const RuleOption& o : CatalogueOptions(prefTutorial)) {
            // An option's field points to either a bool or an int member of PrefsState. get_if
            // gives null for the int kind, and std::get would throw for any third kind.
            if (const auto* b = std::get_if<bool PrefsState::*>(&o.field)) {
                // An option that is on by default is not counted, although ClearOptions switches
                // it off too.
                if (prefs.**b && !(standard.**b)) ++count;
            } else if (prefs.*std::get<int PrefsState::*>(o.field) > 0) {
                // A code above 0 is in force: 3 counts, while 0 and -3 do not.
                ++count;  // tournament dealing
            }
        }
        // The scoring type counts by itself only when neither flag is set; a type that goes with
        // one of the flags adds nothing here.
        if (prefs.ScoringType != 0 && !prefs.HollywoodScoring && !prefs.SeriesScoring) ++count;
    });
    return count;
}

// Clears every bool option of the catalogue, whatever its default. The old values are not kept
// here, so whoever wants them back must save them before the call.
void ClearOptions() {
    Guard("Autoplay:ClearOptions", [] {
        for (const RuleOption& o : CatalogueOptions(prefTutorial)) {
            if (const auto* b = std::get_if<bool PrefsState::*>(&o.field)) {
                prefs.**b = false;
            } else {
                int& code = prefs.*std::get<int PrefsState::*>(o.field);
                // Changing the sign keeps the number: 3 becomes -3. A second call finds -3 and
                // leaves it, so repeating the call does no harm.
                if (code > 0) code = -code;  // tournament dealing off, its sequence kept
            }
        }
        // Must follow the loop, which may just have cleared the two flags the type is worked out
        // from.
        prefs.ScoringType = ScoringTypeOf(prefs.HollywoodScoring, prefs.SeriesScoring);
    });
}

// Shows the rules in one box and then acts on the button pressed.
void ShowBriefOverview() {
    Guard("Autoplay:ShowBriefOverview", [] {
        const QString text =
            QStringLiteral("Before we start, let's review the basics...") + kGap +
            QStringLiteral("Rev Orari is a game of collecting cards and assembling melds.") + kLine +
            QStringLiteral("Melds are runs and sets of three or more cards.") + kLine +
            QStringLiteral("When a player has enough meldable cards, they may \"knock\" (go out).") + kLine +
            QStringLiteral("The other player may then meld off cards, but may not discard.") + kGap +
            QStringLiteral("For each round of a game, the cards are dealt and the following") + kLine +
            QStringLiteral("cycle is repeated until one player has gone out:") + kLine +
            QStringLiteral("  1. A player takes a card from the stock or from the discard pile") + kLine +
            QStringLiteral("  2. If the player has sufficient points to knock, they may do so") + kLine +
            QStringLiteral("  3. The player discards one card from their hand") + kLine +
            QStringLiteral("  4. The action advances to the other player's turn") + kLine +
            QStringLiteral("At the end of a round, the scores are calculated from the values of the") + kLine +
            QStringLiteral("cards remaining in the players' hands.");
        const int answer = ShowMessage(text, 5, QStringLiteral("Help"), QStringLiteral("Stop"),
                                       QStringLiteral("Next >>"), {}, 3, TutorialTitle());
        // Set before the answer is acted on, so the flag already holds whether the tutorial stops
        // or goes on.
        autoPlay.OverviewShown = true;
        // Answer 2 is "Stop", the second button. Any other answer, "Help" included, goes on to the
        // tutorial bar.
        if (answer == 2)
            ProcessAPButton(3, 1);
        else
            TryTutorialUnderbar();
    });
}
