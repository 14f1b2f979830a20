#include "media/narration.h"

#include "game/ai/autoplaystate.h"
#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "game/seats.h"
#include "platform/errors.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/tutorialbar.h"

NarrationState narration;
NarrationHooks narrationHooks;  // handle: the rules' procedures the narration calls, set when a session starts

namespace {

const QString kBreak = QStringLiteral("\r\n");

QString Num(int n) { return QString::number(n); }

void FillRuleNotes() {
    auto& rows = narration.RuleNotes;
    if (!rows[1].Sentence.isEmpty()) return;
    const char* sentences[21] = {
        "",
        "Non-dealer always takes first.",
        "Cards are taken from the stock or the discard pile.",
        "You are permitted take and immediately rediscard the same discard.",
        "You may create, or add to, more than one meld during your turn.",
        "If the starting player declines the discard, the other player can elect to take it instead.",
        "The non-knocker does not discard.",
        "Numbered cards are valued at face value, court cards are ten, aces are one.",
        "",
        "",
        "You may only take the top card from the stock.",
        "The non-knocker may add to the knocker's melds.",
        "Players may only knock after taking a card.",
        "The round score is the difference of the points remaining in the hands.",
        "You may only take the top card from the stock.",
        "You must discard one (any one) card from your hand.",
        "The round ends when one player has no more cards.",
        "You can go out on melding alone (without discarding).",
        "The lowest points in-hand wins the round.",
        "The first player to pass 100 points wins the game.",
        "",
    };
    for (int i = 1; i <= 20; ++i) rows[i].Sentence = QString::fromLatin1(sentences[i]);
}

void FillOperationNotes() {
    auto& rows = narration.OperationNotes;
    if (!rows[1].Sentence.isEmpty()) return;
    const char* sentences[34] = {
        "",
        "The main window represents the table with a centered mat.",
        "The stock and the players' cards are shown on the table.",
        "The discard pile and melded cards are shown on the mat.",
        "The status bar at the bottom includes useful counters.",
        "\"Hand:\" is the points total of the cards in your hand.",
        "\"Knock:\" is maximum points you can retain after knocking.",
        "The panel on the right of the window is the scoresheet.",
        "The bottom of the scoresheet will show the running total for this game.",
        "At the end of a round these are moved to the upper part.",
        "When you play Rev Orari, you use the mouse to select cards.",
        "To take a card, you click on the discard pile or the stock.",
        "To discard, you click on the card with the right mouse button.",
        "When knocking: to create a meld, you select cards first.",
        "Selection is made by clicking on each of the cards in turn.",
        "When the selection is complete, click on an empty part of the mat.",
        "To add to a meld, you select one or more cards in your hand.",
        "You then click on the meld to which you wish to add.",
        "All melding can be done card by card, or as a selected group.",
        "As non-knocker you tap after laying off meld cards by clicking on the mat.",
        "",
        "",
        "You may prefer drag-and-drop mouse operation to point-and-click.",
        "To drag-and-drop, you click down on the card and move it.",
        "When the card is in position, you release the mouse.",
        "This tutorial is being played with the standard rules.",
        "Rev Orari has many rule and scoring variations.",
        "These are available via Preferences under the Edit menu.",
        "There are normally buttons in the center status bar.",
        "(These are currently covered by the \"Tutorial Mode\" indicator.)",
        "The buttons include facilities for hints and hand organization.",
        "This concludes the operational notes.",
        "Continue the tutorial to follow more of the action.",
        "Stop and restart if you want to walk through these notes again.",
    };
    for (int i = 1; i <= 33; ++i) rows[i].Sentence = QString::fromLatin1(sentences[i]);
}

QString Introduction() {
    return QStringLiteral("NOTE: When there are no pending rule notes for the play on the left,") +
           QStringLiteral(" this panel will show notes (in blue) regarding") +
           QStringLiteral(" the Rev Orari user interface.");
}

QString FastForwardHint() {
    return QStringLiteral("As an alternative to pressing \"Next >>\" at each step, you may press Shift and \"Next >>\" "
                          "to advance more rapidly.  ") +
           QStringLiteral("The action will pause at the next unseen Rule Note, ") +
           QStringLiteral("or at the end of the round.");
}

// The subject of entry i: "You ", "The opponent ", or the continuation of the same side's sentence.
QString Subject(const TrackEntry& e) {
    if (e.EntrySide == narration.LastNarratedSide)
        return e.EntryCode == stepDiscard || e.EntryCode == stepTapTable ? QStringLiteral("... and ")
                                                                          : QStringLiteral("... ");
    return e.EntrySide == SeatPlayer ? QStringLiteral("You ") : QStringLiteral("The opponent ");
}

int PlayerPoints() { return narrationHooks.playerPoints ? narrationHooks.playerPoints() : 0; }
int OpponentPoints() { return narrationHooks.opponentPoints ? narrationHooks.opponentPoints() : 0; }

// Waits in the bar until "Next >>" or "Stop" is taken, or the session ends.
void WaitForNext() {
    autoPlay.TutorialButtonPressed = false;
    autoPlay.TutorialNext = true;
    EnableTutorialButtons(true);
    while (autoPlay.TutorialNext && autoPlay.AutoSessionActive) SleepInEvents(20);
    autoPlay.TutorialNext = true;
}

}  // namespace

void AddScenarioTrack(int side, int step) {
    Guard(
        "Autoplay:AddScenarioTrack",
        [&] {
            if (!autoPlay.TutorialActive) return;
            if (narration.ScenarioTrackCount > 4 && autoPlay.TutorialBarState > 0) DescribeScenarioTrack(selNormal);
            // A full track is told at once rather than overrun.
            if (narration.ScenarioTrackCount >= 25) DescribeScenarioTrack(selNormal);
            if (narration.ScenarioTrackCount >= 25) narration.ScenarioTrackCount = 0;
            TrackEntry& e = narration.ScenarioTrack[++narration.ScenarioTrackCount];
            e.EntrySide = side;
            if (step >= 100) {
                e.EntryCode = step;
                return;
            }
            const ScenarioStep& from = autoPlay.FinalScenario[step];
            e.EntryCode = from.Kind;
            e.Count = std::min(from.Count, 14);
            e.Suit = SuitOf(from.Cards[1]);
            e.Value = from.Value;
            for (int i = 1; i <= e.Count; ++i) e.Cards[i] = from.Cards[i];
        },
        side, step);
}

void SetTrackedCard(int card) {
    if (!autoPlay.TutorialActive || narration.ScenarioTrackCount < 1) return;
    narration.ScenarioTrack[narration.ScenarioTrackCount].Cards[1] = card;
}

QString DescribeScenType(int i) {
    return Guard(
        "Autoplay:DescribeScenType",
        [&] {
            const TrackEntry& e = narration.ScenarioTrack[i];
            const int card = e.Cards[1];
            QString phrase;
            switch (e.EntryCode) {
            case stepTakeStock:
                narration.LastDiscardTaken = 0;
                phrase = e.EntrySide == SeatOpponent
                             ? QStringLiteral("took a card from the stock")
                             : QStringLiteral("took the ") + DescribeCard(card) + QStringLiteral(" from the stock");
                AddRuleNote(2);
                AddRuleNote(14);
                break;
            case stepTakeDiscard:
                narration.LastDiscardTaken = card;
                phrase = QStringLiteral("took the ") + DescribeCard(card) + QStringLiteral(" from the discard pile");
                AddRuleNote(2);
                AddRuleNote(10);
                break;
            case stepNewSet:
                phrase = QStringLiteral("melded a set of ") + DescribeDigit(e.Count) + QStringLiteral(" ") +
                         DescribeValue(card) + QStringLiteral("s");
                AddRuleNote(12);
                AddRuleNote(7);
                break;
            case stepNewLowRun:
            case stepNewRun:
                phrase = QStringLiteral("melded a run of ") + DescribeDigit(e.Count) + QStringLiteral(" ") +
                         SuitName(e.Suit);
                AddRuleNote(12);
                AddRuleNote(7);
                break;
            case stepLayOff:
                phrase = QStringLiteral("added the ") + DescribeCard(card) + QStringLiteral(" to an existing meld");
                AddRuleNote(12);
                AddRuleNote(7);
                AddRuleNote(11);
                break;
            case stepDiscard:
                phrase = QStringLiteral("discarded the ") + DescribeCard(card);
                AddRuleNote(15);
                if (card / 10 == narration.LastDiscardTaken / 10) AddRuleNote(3);
                break;
            case stepTapTable:
                narration.LastDiscardTaken = 0;
                phrase = QStringLiteral("tapped to end the round");
                AddRuleNote(6);
                break;
            case stepGoOut:
                narration.LastDiscardTaken = 0;
                phrase = QStringLiteral("ginned off");
                break;
            case 101:
                // The player's side went out by melding.
                narration.LastDiscardTaken = 0;
                phrase = QStringLiteral("went out");
                break;
            case 102:
                narration.LastDiscardTaken = 0;
                phrase = QStringLiteral("won the round");
                AddRuleNote(18);
                AddRuleNote(13);
                autoPlay.TutorialButtonPressed = false;
                break;
            case 104:
                narration.LastDiscardTaken = 0;
                phrase = QStringLiteral("won the game");
                AddRuleNote(19);
                break;
            case 106:
                narration.LastDiscardTaken = 0;
                phrase = QStringLiteral("dealt the cards");
                AddRuleNote(1);
                break;
            case 107:
                phrase = e.EntrySide == SeatPlayer
                             ? QStringLiteral("do not want the opening discard, but the opponent does")
                             : QStringLiteral("does not want the opening discard, but you do");
                AddRuleNote(5);
                break;
            default:
                phrase = QStringLiteral("Oops");
                break;
            }
            if ((e.EntryCode == stepTakeStock || e.EntryCode == stepTakeDiscard) && game.Knocker == e.EntrySide) {
                narration.LastNarratedSide = 0;
                phrase += kBreak + QStringLiteral("... and knocked (went out) via the following actions:");
            }
            return phrase;
        },
        i);
}

void DescribeScenarioTrack(int selector) {
    Guard(
        "Autoplay:DescribeScenarioTrack",
        [&] {
            if (narration.ScenarioTrackCount <= 0 || !autoPlay.AutoSessionActive || autoPlay.NoWaitMode) return;
            QString text;
            const int count = narration.ScenarioTrackCount;
            for (int i = 1; i <= count; ++i) {
                const TrackEntry& e = narration.ScenarioTrack[i];
                if (i > 1) text += kBreak;
                text += Subject(e);
                narration.LastNarratedSide = e.EntrySide;
                text += DescribeScenType(i);
                if (e.EntryCode == 106) {
                    text += kBreak +
                            (narration.ScenarioTrack[1].EntrySide == SeatPlayer ? QStringLiteral("The opponent")
                                                                                 : QStringLiteral("You")) +
                            QStringLiteral(" may take the first card");
                }
            }
            const TrackEntry& last = narration.ScenarioTrack[count];
            if (last.EntryCode == stepTapTable || (last.EntryCode == stepDiscard && game.Knocker != 0)) {
                text += kBreak;
                if (last.EntrySide == SeatPlayer)
                    text += QStringLiteral("(You have ") + Num(PlayerPoints()) +
                            QStringLiteral(" points remaining in your hand)");
                else
                    text += QStringLiteral("(The opponent has ") + Num(OpponentPoints()) +
                            QStringLiteral(" points remaining in hand)");
            } else if (last.EntryCode == 102) {
                const bool player = last.EntrySide == SeatPlayer;
                const int w = player ? PlayerPoints() : OpponentPoints();
                const int o = player ? OpponentPoints() : PlayerPoints();
                text += kBreak + QStringLiteral("...adding ") + Num(o - w) + QStringLiteral(" (") + Num(o) +
                        QStringLiteral("-") + Num(w) + QStringLiteral(") points to the scoresheet");
            }

            if (autoPlay.TutorialBarState <= 0) {
                QString notes;
                if (!narration.PendingRuleNotes.isEmpty()) {
                    notes = kBreak + kBreak + QStringLiteral("Rule Notes:") + kBreak + narration.PendingRuleNotes;
                } else if (!autoPlay.TutorialButtonPressed) {
                    const QString course = AddOperationNotes(3);
                    if (!course.isEmpty())
                        notes = kBreak + kBreak + QStringLiteral("Operational Notes:") + kBreak + course;
                }
                if (!notes.isEmpty()) {
                    text += notes;
                    autoPlay.TutorialButtonPressed = false;
                }
                narration.LastNarration = text;
                if (!autoPlay.TutorialButtonPressed) {
                    narration.LastResult =
                        ShowMessage(text, 0, QStringLiteral("Help"), QStringLiteral("Stop"), QStringLiteral("Next >>"),
                                    {}, 3, QStringLiteral("Rev Orari") + QStringLiteral(" Tutorial"));
                    if (narration.LastResult == 2 && narrationHooks.stopSession) narrationHooks.stopSession();
                }
            } else {
                narration.LastNarration = text;
                SetTutorialPanel(0, text, kTutorialRuleColour);
                SetTutorialPanel(1, narration.PendingRuleNotes, kTutorialRuleColour);
                if (selector == selNormal) {
                    bool noted = !narration.PendingRuleNotes.isEmpty();
                    if (!noted && !autoPlay.TutorialButtonPressed) {
                        const QString course = AddOperationNotes(3);
                        if (!course.isEmpty()) {
                            SetTutorialPanel(1, course, kTutorialCourseColour);
                            noted = true;
                        }
                    }
                    if (noted || !autoPlay.TutorialButtonPressed) WaitForNext();
                }
            }
            narration.LastNarratedSide = 0;
            if (selector == selNormal || autoPlay.TutorialBarState == 0) {
                narration.ScenarioTrackCount = 0;
                narration.PendingRuleNoteCount = 0;
                narration.PendingRuleNotes.clear();
            }
        },
        selector);
}

QString DescribeDigit(int number) {
    static const char* const digits[10] = {"", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    if (number >= 1 && number <= 9) return QString::fromLatin1(digits[number]);
    return Num(number);
}

QString CardName(int value) {
    switch (value) {
    case 1: return QStringLiteral("A");
    case 11: return QStringLiteral("J");
    case 12: return QStringLiteral("Q");
    case 13: return QStringLiteral("K");
    case 14: return QStringLiteral("Joker");
    default: return Num(value);
    }
}

QString SuitName(int suit) {
    switch (suit) {
    case 1: return QStringLiteral("Clubs");
    case 2: return QStringLiteral("Diamonds");
    case 3: return QStringLiteral("Spades");
    case 4: return QStringLiteral("Hearts");
    default: return {};
    }
}

void AddRuleNote(int row) {
    Guard(
        "Autoplay:AddRuleNote",
        [&] {
            FillRuleNotes();
            auto& rows = narration.RuleNotes;
            if (row == 0) {
                for (int i = 1; i <= 20; ++i) rows[i].Shown = false;
                return;
            }
            if (rows[row].Shown || narration.PendingRuleNoteCount >= 3) return;
            if (!narration.PendingRuleNotes.isEmpty()) narration.PendingRuleNotes += kBreak;
            narration.PendingRuleNotes += rows[row].Sentence;
            rows[row].Shown = true;
            ++narration.PendingRuleNoteCount;
        },
        row);
}

QString AddOperationNotes(int n) {
    QString result;
    Guard(
        "Autoplay:AddOperationNotes",
        [&] {
            FillOperationNotes();
            auto& rows = narration.OperationNotes;
            if (n == 0) {
                for (int i = 0; i <= 40; ++i) rows[i].Shown = false;
                narration.OperationNoteStage = 0;
                return;
            }
            if (narration.OperationNoteStage == 0 && autoPlay.TutorialBarState > 0) {
                narration.OperationNoteStage = 1;
                result = Introduction();
                return;
            }
            if (narration.OperationNoteStage == 1 && rows[31].Shown && !autoPlay.TutorialButtonPressed) {
                narration.OperationNoteStage = 2;
                result = FastForwardHint();
                return;
            }
            int taken = 0;
            for (int i = 1; i <= 40 && taken < n; ++i) {
                if (rows[i].Shown) continue;
                if (!result.isEmpty()) result += kBreak;
                result += rows[i].Sentence;
                rows[i].Shown = true;
                ++taken;
            }
        },
        n);
    return result;
}
