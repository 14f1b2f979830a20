// The tutorial's narration and notes, and the explanation of the player's options, without a window: the sentences of the track, the rule notes (at most three
// a narration, each once), the operational course, and the start box's warning about the player's preferences.
#include <gtest/gtest.h>

#include <vector>

#include "game/ai/assist.h"
#include "game/ai/autoplay.h"
#include "media/narration.h"
#include "game/ai/tutorial.h"
#include "game/gamestate.h"
#include "prefs/prefsstate.h"
#include "shell/message.h"
#include "support/fixtures.h"

namespace {

// Runs the narration with message boxes replaced by a recorder. A test adds entries with Record or
// AddScenarioTrack, then calls Told to have them described in one box whose text it checks. Side
// 100 reads as "You" and side 5 as "The opponent".
class Narration : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder keeps each request and returns the button number at once, so
        // DescribeScenarioTrack runs to its end inside the test.
        SetMessageResponder([this](const MessageRequest& r) {
            shown.push_back(r);
            return answer;
        });
        autoPlay.TutorialActive = true;
        autoPlay.AutoSessionActive = true;
        autoPlay.AutoPlayActive = true;
        RegisterNarrationHooks();
        // The calls with 0 start both kinds of notes afresh. Notes are shown once, so what an
        // earlier test used up would otherwise be absent here.
        AddRuleNote(0);
        AddOperationNotes(0);
    }

    // A step of the executed plan recorded for a side.
    void Record(int side, int kind, const std::string& cards) {
        const std::vector<int> codes = fx::Cards(cards);
        // Slot 3 is reused by each call. A turn recorded in three calls must still read as three
        // different steps, so the track has to take over the contents when the entry is added, not
        // when it is told.
        ScenarioStep& s = autoPlay.FinalScenario[3];
        s.Kind = kind;
        // Count limits which Cards entries belong to the step: codes from a longer step recorded
        // before may remain beyond it.
        s.Count = static_cast<int>(codes.size());
        for (size_t i = 0; i < codes.size(); ++i) s.Cards[static_cast<int>(i) + 1] = codes[i];
        AddScenarioTrack(side, 3);
    }
    QString Told() {
        // Clearing first ensures that the text returned belongs to this call. If no box appears
        // the result is a null string, which the tests use to check for silence.
        shown.clear();
        DescribeScenarioTrack(800);
        return shown.empty() ? QString() : shown.back().text;
    }

    std::vector<MessageRequest> shown;
    // Buttons count from 1 in the order of the captions, so 3 presses "Next >>" and 2 presses
    // "Stop".
    int answer = 3;
};

// Entries of one side join into one sentence: the subject stands on the first line, later lines
// open with "...", and the last one adds "and". The notes follow after an empty line.
TEST_F(Narration, ATurnOfThePlayerReadsAsOneSentenceOnThreeLines) {
    Record(100, stepTakeStock, "5H");
    Record(100, stepNewSet, "KH KS KD");
    Record(100, stepDiscard, "2C");
    const QString text = Told();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(text.startsWith(QStringLiteral("You took the Five of Hearts from the stock\r\n"
                                               "... melded a set of three Kings\r\n"
                                               "... and discarded the Two of Clubs\r\n\r\nRule Notes:\r\n")))
        << text.toStdString();
    const MessageRequest& box = shown.back();
    EXPECT_EQ(box.title, QStringLiteral("Rev Orari Tutorial"));
    EXPECT_EQ(box.style, 0);
    EXPECT_EQ(box.captions, (QStringList{"Help", "Stop", "Next >>", ""}));
    // The default button is the third caption, "Next >>", the same one the fixture answers with.
    EXPECT_EQ(box.defaultButton, 3);
    // Five notes were asked for (2, 14, 12, 7, 15): the first three show, the others wait for a later narration.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Rule Notes:\r\nCards are taken from the stock or the discard pile.\r\n"
                                             "You may only take the top card from the stock.\r\n"
                                             "Players may only knock after taking a card.")))
        << text.toStdString();
    // Telling empties the track, so the next narration starts with its own first entry.
    EXPECT_EQ(narration.ScenarioTrackCount, 0);
    Record(5, stepDiscard, "9D");
    // The heading is part of the matched ending, so this also checks that exactly one note stands
    // below it.
    EXPECT_TRUE(Told().endsWith(QStringLiteral("Rule Notes:\r\nYou must discard one (any one) card from your hand.")));
}

TEST_F(Narration, PhrasesOfEachKindOfEntry) {
    struct Case {
        int side, kind;
        const char* cards;
        const char* sentence;
    };
    // The two opponent takes differ on purpose: a card from the stock stays unnamed even though
    // the entry carries 5H, while a card from the discard pile is named. Melds are worded by card
    // count plus suit for a run, or plus rank for a set.
    const Case cases[] = {
        {5, stepTakeStock, "5H", "The opponent took a card from the stock"},
        {5, stepTakeDiscard, "QS", "The opponent took the Queen of Spades from the discard pile"},
        {100, stepNewRun, "4H 5H 6H 7H", "You melded a run of four Hearts"},
        {100, stepNewSet, "6C 6D 6S", "You melded a set of three Sixs"},
        {5, stepLayOff, "8D", "The opponent added the Eight of Diamonds to an existing meld"},
        {100, stepTapTable, "", "You tapped to end the round"},
        {5, stepGoOut, "", "The opponent ginned off"},
    };
    for (const Case& c : cases) {
        // Without a knocker neither the knock clause nor the line of remaining points comes into
        // play.
        game.Knocker = 0;
        Record(c.side, c.kind, c.cards);
        const QString text = Told();
        // Only the first line is compared, because the notes below it depend on which ones the
        // earlier cases have already used up.
        EXPECT_EQ(text.section(QStringLiteral("\r\n"), 0, 0), QString::fromLatin1(c.sentence));
    }
    // Codes from 100 up are passed straight to AddScenarioTrack and stand for events, not for plan
    // steps. For 106 the side is the dealer and the other side gets the first card; for 107 the
    // side is the one that declines the opening discard.
    AddScenarioTrack(100, 106);
    EXPECT_TRUE(Told().startsWith(QStringLiteral("You dealt the cards\r\nThe opponent may take the first card")));
    AddScenarioTrack(5, 106);
    EXPECT_TRUE(Told().startsWith(QStringLiteral("The opponent dealt the cards\r\nYou may take the first card")));
    AddScenarioTrack(100, 107);
    EXPECT_TRUE(Told().startsWith(QStringLiteral("You do not want the opening discard, but the opponent does")));
    AddScenarioTrack(5, 107);
    EXPECT_TRUE(Told().startsWith(QStringLiteral("The opponent does not want the opening discard, but you do")));
}

// Kings count 10, so KH KS 5C makes 25, and 3C 4D makes 7. Once someone has knocked, the closing
// discard or tap is followed by a second line with the points left in that side's hand.
TEST_F(Narration, PointsAfterAKnockAndTheRoundsScore) {
    fx::SetPlayerHand("3C 4D");
    fx::SetOppHand("KH KS 5C");
    game.Knocker = 100;
    Record(100, stepDiscard, "9S");
    EXPECT_EQ(Told().section(QStringLiteral("\r\n"), 1, 1), QStringLiteral("(You have 7 points remaining in your hand)"));
    Record(5, stepTapTable, "");
    EXPECT_EQ(Told().section(QStringLiteral("\r\n"), 1, 1),
              QStringLiteral("(The opponent has 25 points remaining in hand)"));
    // The hand shrinks to 3 points before the round's entry is added. The score is the loser's
    // points less the winner's, 25 - 3 = 22; with the earlier hand it would be 18.
    fx::SetPlayerHand("3C");
    AddScenarioTrack(100, 102);
    EXPECT_EQ(Told().section(QStringLiteral("\r\n"), 0, 1),
              QStringLiteral("You won the round\r\n...adding 22 (25-3) points to the scoresheet"));
}

// With the taking side as knocker, the clause about knocking closes the first sentence. The meld
// then names its subject again, where an ordinary turn would go on with "... melded".
TEST_F(Narration, AKnockingTakeStartsTheSentenceAgain) {
    game.Knocker = 5;
    Record(5, stepTakeStock, "5H");
    Record(5, stepNewSet, "KH KS KD");
    EXPECT_TRUE(Told().startsWith(QStringLiteral("The opponent took a card from the stock\r\n"
                                                 "... and knocked (went out) via the following actions:\r\n"
                                                 "The opponent melded a set of three Kings")));
}

// Notes are remembered by row, not by wording. The sentence about the top card stands in two rows,
// one reached by a stock take and one by a pile take, so it may appear a second time.
TEST_F(Narration, StockAndPileTakesShareTheirSentenceOncePerRow) {
    Record(100, stepTakeStock, "5H");
    QString text = Told();
    EXPECT_TRUE(text.contains(QStringLiteral("Cards are taken from the stock or the discard pile.\r\n"
                                             "You may only take the top card from the stock.")));
    Record(100, stepTakeDiscard, "QS");
    text = Told();
    // The general sentence about stock and pile was used up by the first narration, so just the
    // pile's own row is left.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Rule Notes:\r\nYou may only take the top card from the stock.")))
        << text.toStdString();
    Record(5, stepTakeDiscard, "QD");
    // When no note is left, the heading disappears as well.
    EXPECT_FALSE(Told().contains(QStringLiteral("Rule Notes:")));
}

TEST_F(Narration, TheRediscardNoteFollowsTheCardTaken) {
    Record(100, stepTakeDiscard, "QS");
    // This tells the take in a box of its own and empties the track. The note can then appear only
    // if the card taken is remembered from one narration to the next.
    Told();
    Record(100, stepDiscard, "QS");
    EXPECT_TRUE(Told().contains(QStringLiteral("You are permitted take and immediately rediscard the same discard.")));
}

TEST_F(Narration, TheOperationalCourseThreeRowsAtATime) {
    // Message box mode: no introduction and no fast-forward hint; rows 1 to 33 in eleven groups.
    QStringList answers;
    // Thirteen calls go two past the end: 33 rows in threes fill answers 0 to 10, and answers 11
    // and 12 must be empty.
    for (int i = 0; i < 13; ++i) answers.append(AddOperationNotes(3));
    EXPECT_EQ(answers[0], QStringLiteral("The main window represents the table with a centered mat.\r\n"
                                         "The stock and the players' cards are shown on the table.\r\n"
                                         "The discard pile and melded cards are shown on the mat."));
    // Answer 6 covers rows 19 to 21. Only one of them has text, and the two trailing breaks show
    // that blank rows keep their place in the group.
    EXPECT_EQ(answers[6], QStringLiteral("As non-knocker you tap after laying off meld cards by clicking on the mat."
                                         "\r\n\r\n"));
    EXPECT_EQ(answers[10], QStringLiteral("This concludes the operational notes.\r\n"
                                          "Continue the tutorial to follow more of the action.\r\n"
                                          "Stop and restart if you want to walk through these notes again."));
    EXPECT_EQ(answers[11], QString());
    EXPECT_EQ(answers[12], QString());
    // A narration without rule notes shows the next group under its heading; none when all are shown.
    AddOperationNotes(0);
    Record(5, stepTakeDiscard, "QD");
    AddRuleNote(0);
    // The operational notes appear only when there are no rule notes to show. Pending ones are
    // therefore dropped, and the two rows that a pile take would ask for are marked as shown.
    narration.PendingRuleNotes.clear();
    narration.PendingRuleNoteCount = 0;
    for (int row : {2, 10}) narration.RuleNotes[row].Shown = true;
    EXPECT_TRUE(Told().endsWith(QStringLiteral("\r\n\r\nOperational Notes:\r\nThe main window represents the table "
                                               "with a centered mat.\r\nThe stock and the players' cards are shown on "
                                               "the table.\r\nThe discard pile and melded cards are shown on the mat.")));
}

TEST_F(Narration, TheBarsIntroductionAndFastForwardHint) {
    // With the bar in use the course gains one answer at each end: 0 is the introduction, 1 to 11
    // are the groups, 12 is the fast-forward hint, and 13 is empty.
    autoPlay.TutorialBarState = 1;
    QStringList answers;
    for (int i = 0; i < 14; ++i) answers.append(AddOperationNotes(3));
    EXPECT_TRUE(answers[0].startsWith(QStringLiteral("NOTE: When there are no pending rule notes")));
    EXPECT_EQ(answers[1].section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("The main window represents the table with a centered mat."));
    EXPECT_EQ(answers[12], QStringLiteral("As an alternative to pressing \"Next >>\" at each step, you may press Shift "
                                          "and \"Next >>\" to advance more rapidly.  The action will pause at the next "
                                          "unseen Rule Note, or at the end of the round."));
    EXPECT_EQ(answers[13], QString());
}

// No-wait mode and an inactive session each keep the box from appearing. An inactive tutorial acts
// earlier, as the entry isn't even added to the track.
TEST_F(Narration, NothingIsToldOutsideARunningSession) {
    Record(100, stepTakeStock, "5H");
    autoPlay.NoWaitMode = true;
    EXPECT_EQ(Told(), QString());
    autoPlay.NoWaitMode = false;
    autoPlay.AutoSessionActive = false;
    EXPECT_EQ(Told(), QString());
    autoPlay.TutorialActive = false;
    // The count is compared with its earlier value, not with 0, so the check holds whatever the
    // silent calls above left on the track.
    const int before = narration.ScenarioTrackCount;
    Record(100, stepTakeStock, "5H");
    EXPECT_EQ(narration.ScenarioTrackCount, before);
}

TEST_F(Narration, StopInTheBoxStopsTheSession) {
    // The answer must be set before Told, since the box is answered while the track is being
    // described.
    answer = 2;
    Record(100, stepTakeStock, "5H");
    Told();
    EXPECT_FALSE(autoPlay.AutoSessionActive);
}

TEST(DescribeNames, DigitsCardsAndSuits) {
    EXPECT_EQ(DescribeDigit(1), QStringLiteral("one"));
    EXPECT_EQ(DescribeDigit(9), QStringLiteral("nine"));
    // Words stop at nine; from 10 on the digits are used.
    EXPECT_EQ(DescribeDigit(10), QStringLiteral("10"));
    EXPECT_EQ(CardName(1), QStringLiteral("A"));
    EXPECT_EQ(CardName(12), QStringLiteral("Q"));
    EXPECT_EQ(CardName(14), QStringLiteral("Joker"));
    EXPECT_EQ(CardName(7), QStringLiteral("7"));
    EXPECT_EQ(SuitName(4), QStringLiteral("Hearts"));
    // Qt treats null and empty strings as equal, so this checks just that there is no text.
    EXPECT_EQ(SuitName(0), QString());
}

// ---- The tutorial's start box and its standard rules ----

class TutorialStart : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageResponder([this](const MessageRequest& r) {
            shown.push_back(r);
            return 1;
        });
        autoPlay.TutorialActive = true;
    }
    // The recorded box stays in shown after the call, so a test can go on to check its title and
    // text. The next call clears it.
    bool Warned() {
        shown.clear();
        ShowAutoStepStart();
        return !shown.empty() && shown.back().text.contains(QStringLiteral("NOTE: Your Deal/Rule/Scoring"));
    }
    std::vector<MessageRequest> shown;
};

TEST_F(TutorialStart, TheBoxAndItsWarning) {
    // With the default preferences nothing of the player's is switched off, so there is no warning.
    EXPECT_FALSE(Warned());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Rev Orari Tutorial"));
    EXPECT_EQ(shown[0].captions, (QStringList{"Start", "", "", ""}));
    EXPECT_EQ(shown[0].text, QStringLiteral("Ready to start the tutorial.\r\n\r\nRev Orari will operate automatically "
                                            "and will inform\r\nyou of what is happening as the action progresses."
                                            "\r\n\r\nThe tutorial will begin by starting a fresh game, but\r\nyou will "
                                            "return to the state of your current game when\r\nyou exit the tutorial."));
    // One changed rule is enough to add the warning. The second call to Warned starts a new list,
    // so shown[0] is then the box with the warning.
    prefs.Oklahoma = true;
    EXPECT_TRUE(Warned());
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("\r\n\r\nNOTE: Your Deal/Rule/Scoring preferences will be \r\n"
                                                      "             disabled for the tutorial, and will be restored\r\n"
                                                      "             when you exit the tutorial.")));
}

// CheckSetOptions and the box must agree: the warning appears exactly when the count is above 0. A
// tournament code counts when it is 3 but not when it is -1, and extra boxes never count here
// because the tutorial keeps them.
TEST_F(TutorialStart, TheWarningCountsExactlyWhatTheStandardRulesSwitchOff) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing and write to the
        // global prefs.
        void (*set)();
        bool warned;
    };
    const Case cases[] = {
        {"defaults", [] {}, false},
        {"no tournament (-1)", [] { prefs.TournamentSequenceCode = -1; }, false},
        {"tournament 3", [] { prefs.TournamentSequenceCode = 3; }, true},
        {"extra boxes, kept in force", [] { prefs.ExtraBoxes = 1; }, false},
        {"loser starts, the default", [] { prefs.LoserStarts = true; }, false},
        {"rediscard allowed, already standard", [] { prefs.NoRediscard = false; }, false},
        {"eleven cards", [] { prefs.Deal11 = true; }, true},
        {"Hollywood", [] { prefs.HollywoodScoring = true; prefs.ScoringType = 1; }, true},
        {"two clubs", [] { prefs.TwoClubs = true; }, true},
    };
    for (const Case& c : cases) {
        // Starting from default preferences keeps an option set by one case from raising the count
        // of the next.
        prefs = PrefsState{};
        c.set();
        EXPECT_EQ(CheckSetOptions() > 0, c.warned) << c.name;
        EXPECT_EQ(Warned(), c.warned) << c.name;
    }
    prefs = PrefsState{};
    prefs.Deal11 = prefs.TwoClubs = prefs.MustGin = true;
    // The result is a number of options, not a yes or no: three switched on give 3.
    EXPECT_EQ(CheckSetOptions(), 3);
}

TEST_F(TutorialStart, TheStandardRules) {
    prefs.TournamentSequenceCode = 3;
    prefs.Deal11 = prefs.Oklahoma = prefs.DoubleSpade = prefs.HollywoodScoring = true;
    prefs.ScoringType = 1;
    prefs.ExtraBoxes = 2;
    ClearOptions();
    // A tournament is switched off by changing the sign, so the 3 can still be read from -3. A
    // code that is already negative stays as it is, as the -1 below shows.
    EXPECT_EQ(prefs.TournamentSequenceCode, -3);
    EXPECT_FALSE(prefs.Deal11 || prefs.Oklahoma || prefs.DoubleSpade || prefs.HollywoodScoring || prefs.LoserStarts ||
                 prefs.NoRediscard);
    EXPECT_EQ(prefs.ScoringType, 0);
    // Extra boxes survive ClearOptions, which matches their not being counted for the warning.
    EXPECT_EQ(prefs.ExtraBoxes, 2);
    prefs.TournamentSequenceCode = -1;
    ClearOptions();
    EXPECT_EQ(prefs.TournamentSequenceCode, -1);
    EXPECT_EQ(CheckSetOptions(), 0);
}

TEST_F(TutorialStart, AutoStepsBox) {
    // SetUp turned the tutorial on; with it off, the same function shows the AutoStep box with its
    // own title and text.
    autoPlay.TutorialActive = false;
    shown.clear();
    ShowAutoStepStart();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Rev Orari AutoStep"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Ready to start AutoStep.\r\n\r\nUse the status-bar buttons for control."));
}

}  // namespace

// ---- The explanation of the player's options ----

namespace {

// The advice depends on the play status first, then on the hand size, the knocker, the selected
// cards and the melds on the table. With one card left, for instance, the plain advice is to
// discard it, but a knocker or the double gin rule adds the choice of melding it.
TEST(Wizard, WhatThePlayerMayDoAtEachStatus) {
    struct Case {
        int status, handSlots, knocker, selected, melds;
        bool doubleGin;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {psMustTake, 10, 0, 0, 0, false, "Take A Card",
         "Click on the stock to take a new card.\n\nOr click on the card on the discard heap to\ntake it instead of a "
         "new card."},
        {psHoldsExtra, 1, 0, 0, 0, false, "Your Turn To Play", "You must right-click on your last card to discard it."},
        {psHoldsExtra, 1, 5, 0, 0, false, "Your Turn To Play",
         "You may meld your last card if you are able to.\n\nOr click on the mat to end the round."},
        {psHoldsExtra, 1, 0, 0, 0, true, "Your Turn To Play",
         "You may meld your last card if you are able to.\n\nOr right-click on  the last card to discard it\nand end "
         "your turn."},
        {psHoldsExtra, 11, 0, 0, 0, false, "Your Turn To Play",
         "If you can knock, click on three or more cards\nto select them to make a new meld.\n\nOr right-click on one "
         "of your cards to discard it\nand end your turn."},
        {psHoldsExtra, 11, 5, 2, 1, false, "Your Turn To Play",
         "If you wish, select more of your cards for melding.  Then\nclick on an existing meld, or on the mat for a new "
         "meld.\n\nOr click on each of the highlighted cards to deselect\nthem, and then click on the mat to end the "
         "round."},
        {psHoldsExtra, 11, 0, 3, 0, false, "Your Turn To Play",
         "Click on the mat to execute the meld.\n\nOr click on each of the highlighted cards to deselect\nthem, and "
         "then discard one of your cards."},
        {psOpponentsTurn, 10, 0, 0, 0, false, "", "No action required at this time"},
        {psNoRound, 0, 0, 0, 0, false, "", "No action required at this time"},
    };
    for (const Case& c : cases) {
        // A fresh state ensures that only the fields set below can influence the advice. DoubleGin
        // lives in prefs and is therefore written for each case, also when it is false.
        game = GameState{};
        game.PlayStatus = c.status;
        game.PlayerSlots = c.handSlots;
        game.Knocker = c.knocker;
        game.HiliteCount = c.selected;
        game.MeldCount = c.melds;
        prefs.DoubleGin = c.doubleGin;
        const WizardText w = WizardFor();
        EXPECT_EQ(w.title, QString::fromLatin1(c.title)) << c.status << " " << c.text;
        EXPECT_EQ(w.text, QString::fromLatin1(c.text)) << c.status << " " << c.text;
    }
    std::vector<MessageRequest> shown;
    SetMessageResponder([&](const MessageRequest& r) {
        shown.push_back(r);
        return 1;
    });
    // This must follow the loop, as it explains the state left by the last case. No round is
    // running there and the advice has no title, so nothing follows the dash in the box's title.
    ShowWizard();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Explaining - "));
    EXPECT_EQ(shown[0].style, 1);
}

}  // namespace
