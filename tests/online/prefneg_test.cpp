// The online preferences form: the rule word's boxes, their dependencies, the marks of the peer's differing
// choices in agreement mode, and the Online menu's command that stores the word.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "game/scoring/playersstate.h"
#include "media/soundstate.h"
#include "media/speechstate.h"
#include "online/online.h"
#include "online/onlineprefs.h"
#include "online/onlineprefsstate.h"
#include "online/prefneg.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/message.h"
#include "shell/messagehooks.h"
#include "shell/programstate.h"
#include "support/modal.h"
#include "ui/shots.h"

namespace {
// Inks of the marks in agreement mode: red for a box set here and clear at the host, green for one
// set at the host and clear here.
const QColor kRed(128, 0, 0);
const QColor kGreen(0, 128, 0);

// Each test puts rule words into the program's global state, opens the real form through Open, and
// works its boxes and buttons from inside act. What OK stored is read from the same globals after
// Open returns, since the form no longer exists by then.
class PrefNegTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests write to globals such as onlinePrefs, prefs and players, so each one starts
        // from a reset rather than from what the test before it left.
        ResetProgramState();
        // What is said is kept without an engine to say it.
        sound.WavePresent = true;
        speech.CurrentSpeechSettings.SpeechModeType = 2;
        speech.CurrentSpeechSettings.SpeechEngine = 0;
    }
    // An empty responder replaces the one a test installed, so that it cannot answer a dialog of a
    // later test.
    void TearDown() override { SetModalResponder({}); }

    // Opens the form in a mode, shown on the screen, and hands it to act; the form closes when act returns
    // (unless act pressed OK).
    // The test fails when the form never opens.
    void Open(int mode, const std::function<void(QDialog&)>& act) {
        const int runs = fx::WithModal([mode] { ShowPrefNeg(mode); }, [&](QDialog& form) {
            form.show();
            // A failed ASSERT returns from this lambda alone: act is skipped, and Open still goes
            // on to the count below.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            act(form);
        });
        // Exactly one run is wanted, so a form that comes up a second time fails as well.
        EXPECT_EQ(runs, 1);
    }
    // The number runs from 1 to 19, and box i stands for bit i - 1 of the rule word. A number
    // without a box gives null, which most callers dereference unchecked.
    static QCheckBox* Box(QDialog& form, int i) {
        return form.findChild<QCheckBox*>(QStringLiteral("Check2_") + QString::number(i));
    }
    static QPushButton* Button(QDialog& form, const char* name) {
        return form.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // The click lands 6 pixels from the left edge, on the check box's indicator, because the
    // middle of a wide box may lie beyond its caption, where a click does not toggle it. For a
    // null widget the ASSERT leaves Click, but the caller carries on.
    static void Click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }
    // The Active group is named outright so that a disabled box, such as 11 in the first test,
    // gives its normal ink and not the greyed one.
    static QColor Ink(QCheckBox* b) { return b->palette().color(QPalette::Active, QPalette::WindowText); }
    // The boxes set, as a word.
    static int Shown(QDialog& form) {
        int word = 0;
        // Boxes 1 and 7 set give 1 + 64 = 65; all 19 set give 0x7FFFF.
        for (int i = 1; i <= 19; ++i)
            if (Box(form, i)->isChecked()) word |= 1 << (i - 1);
        return word;
    }
};

TEST_F(PrefNegTest, DefaultModeCaptionsAndTheLoadedWordWithBothScoringsKeepsSeries) {
    onlinePrefs.OnlineRulePrefs = ruleHollywoodScoring | ruleHollywoodDoubling | ruleSeriesScoring | ruleDeal11;
    // One bit for each of the 19 boxes. The form ends up showing boxes 1 and 12 alone, so the
    // other 17 differ from this word and a mark wrongly drawn in this mode would show.
    onlinePrefs.HostRuleMask = 0x7FFFF;  // never marks anything in default mode
    Open(pnDefault, [](QDialog& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Rev Orari - Online Alignment Preferences"));
        QStringList titles;
        for (QGroupBox* g : form.findChildren<QGroupBox*>()) titles << g->title();
        EXPECT_TRUE(titles.contains(QStringLiteral("Preferred Deal Options")));
        EXPECT_TRUE(titles.contains(QStringLiteral("Preferred Scoring Options")));
        EXPECT_TRUE(titles.contains(QStringLiteral("Preferred Rule Options")));
        EXPECT_TRUE(titles.contains(QStringLiteral("Scoring - Non-Negotiable")));
        EXPECT_TRUE(Box(form, 12)->isChecked()) << "Series over Hollywood";
        EXPECT_FALSE(Box(form, 10)->isChecked());
        EXPECT_FALSE(Box(form, 11)->isChecked());
        EXPECT_FALSE(Box(form, 11)->isEnabled()) << "+ Accelerated Doubling greyed";
        EXPECT_TRUE(Box(form, 1)->isChecked());
        ShotOf(form, QStringLiteral("prefneg-default"));
        for (int i = 1; i <= 19; ++i) {
            EXPECT_FALSE(Box(form, i)->font().bold()) << i;
            EXPECT_EQ(Ink(Box(form, i)), form.palette().color(QPalette::WindowText)) << i;
        }
        Click(Button(form, "OKButt"));
    });
    // Both Hollywood bits are gone although no box was clicked: the conflict is settled while
    // loading, and OK stores what the boxes then show.
    EXPECT_EQ(onlinePrefs.OnlineRulePrefs, ruleSeriesScoring | ruleDeal11);
    EXPECT_TRUE(sound.spoken.contains(QStringLiteral("0:Define your online preferences")));
    EXPECT_EQ(onlinePrefs.PrefNegMode, pnDefault);
}

TEST_F(PrefNegTest, DependentBoxesFollowTheBoxAboveThem) {
    onlinePrefs.OnlineRulePrefs = ruleOklahoma | ruleOklaAceGin | ruleExtraBoxes | ruleGinOffBoxes;
    Open(pnDefault, [](QDialog& form) {
        // Checked first, because the clearing below proves nothing if the box was clear from the
        // start.
        ASSERT_TRUE(Box(form, 18)->isChecked());
        Click(Box(form, 7));  // Oklahoma off
        EXPECT_FALSE(Box(form, 18)->isChecked());
        EXPECT_FALSE(Box(form, 18)->isEnabled());
        Click(Box(form, 7));  // on again: enabled, still clear
        EXPECT_TRUE(Box(form, 18)->isEnabled());
        EXPECT_FALSE(Box(form, 18)->isChecked());

        // Exclusive pairs: the last one set wins.
        Click(Box(form, 5));
        Click(Box(form, 6));
        EXPECT_TRUE(Box(form, 6)->isChecked());
        EXPECT_FALSE(Box(form, 5)->isChecked());
        // Box 10 has to be set before box 11, which is disabled while 10 is clear and would ignore
        // the click.
        Click(Box(form, 10));
        Click(Box(form, 11));
        ASSERT_TRUE(Box(form, 11)->isChecked());
        Click(Box(form, 12));
        EXPECT_FALSE(Box(form, 10)->isChecked());
        EXPECT_FALSE(Box(form, 11)->isChecked()) << "Hollywood's doubling goes with it";
        EXPECT_FALSE(Box(form, 11)->isEnabled());

        Click(Button(form, "ClrButt"));
        EXPECT_EQ(Shown(form), 0);
        // These three hang on boxes 10, 15 and 7, so clearing those disables them, while the boxes
        // above them stay enabled.
        for (int i : {11, 16, 18}) EXPECT_FALSE(Box(form, i)->isEnabled()) << i;
        for (int i : {1, 7, 10, 15}) EXPECT_TRUE(Box(form, i)->isEnabled()) << i;
    });
    // Closed without OK: the word is as it was.
    EXPECT_EQ(onlinePrefs.OnlineRulePrefs, ruleOklahoma | ruleOklaAceGin | ruleExtraBoxes | ruleGinOffBoxes);
}

TEST_F(PrefNegTest, OfflineButtonThenOkOffersTheOfflineRules) {
    prefs.OwnRuleMask = ruleNoRediscard | ruleDoubleGin | ruleMustGin | ruleDoubleSpade;
    // Deal 11 is not among the offline rules, so the final comparison also shows that the button
    // replaces the boxes' word and does not add to it.
    onlinePrefs.OnlineRulePrefs = ruleDeal11;
    Open(pnDefault, [](QDialog& form) {
        Click(Button(form, "LocResButt"));
        Click(Button(form, "OKButt"));
    });
    EXPECT_EQ(onlinePrefs.OnlineRulePrefs, prefs.OwnRuleMask);
}

TEST_F(PrefNegTest, AgreementModeMarksTheBoxesThatDifferFromThePeer) {
    onlinePrefs.HostRuleMask = ruleDoubleGin | ruleMustGin;    // the host has these on
    // The two words share Must Gin (box 13) and differ in Double Gin (box 8) and Vantry (box 9),
    // so two marks are expected.
    onlinePrefs.OnlineRulePrefs = ruleMustGin | ruleVantryGin;  // this player: Vantry on, Double Gin off
    Open(pnAgreement, [](QDialog& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Rev Orari Online Alignment Agreement"));
        QStringList titles;
        for (QGroupBox* g : form.findChildren<QGroupBox*>()) titles << g->title();
        EXPECT_TRUE(titles.contains(QStringLiteral("Deal Options")));
        EXPECT_TRUE(titles.contains(QStringLiteral("Scoring Options")));
        EXPECT_TRUE(titles.contains(QStringLiteral("Rule Options")));
        QCheckBox* doubleGin = Box(form, 8);
        QCheckBox* vantry = Box(form, 9);
        EXPECT_EQ(Ink(doubleGin), kGreen) << "on at the host, off here";
        EXPECT_TRUE(doubleGin->font().bold());
        EXPECT_EQ(Ink(vantry), kRed) << "on here, off at the host";
        EXPECT_TRUE(vantry->font().bold());
        EXPECT_FALSE(Box(form, 13)->font().bold()) << "Must Gin agrees";
        ShotOf(form, QStringLiteral("prefneg-agreement"));
        Click(doubleGin);
        // The mark goes at the click itself, as the box now agrees with the host; it is not fixed
        // when the form opens.
        EXPECT_EQ(Ink(doubleGin), form.palette().color(QPalette::WindowText));
        EXPECT_FALSE(doubleGin->font().bold());
        Click(vantry);
        Click(Button(form, "OKButt"));
    });
    EXPECT_EQ(onlinePrefs.OnlineRulePrefs, onlinePrefs.HostRuleMask);
    EXPECT_TRUE(sound.spoken.contains(QStringLiteral("0:Adjust your preferences")));
}

TEST_F(PrefNegTest, HelpNamesTheTopicOfTheMode) {
    QList<int> topics;
    messageHooks.showHelp = [&](int topic) { topics << topic; };
    for (int mode : {pnAgreement, pnDefault}) Open(mode, [](QDialog& form) { Click(Button(form, "Command1")); });
    // The hook holds a reference to the local list, so it has to be removed before this test
    // returns.
    messageHooks.showHelp = {};
    EXPECT_EQ(topics, (QList<int>{2501, 2500}));
}

TEST_F(PrefNegTest, EscapeDoesNotCloseTheForm) {
    Open(pnDefault, [](QDialog& form) {
        QTest::keyClick(&form, Qt::Key_Escape);
        // QDialog normally closes on Escape. This is checked inside act because Open closes the
        // form afterwards anyway.
        EXPECT_TRUE(form.isVisible());
    });
}

TEST_F(PrefNegTest, PreferenceAlignmentStoresTheWordHoweverTheFormClosed) {
    // The stored word is read back below under this name, so the name is set before the command
    // runs.
    players.PlayerName = QStringLiteral("Pat");
    onlinePrefs.OnlineRulePrefs = ruleDeal11 | ruleOklahoma;
    SetModalResponder([](QDialog& form) {
        form.show();
        Click(Box(form, 1));
        Click(Button(form, "OKButt"));
    });
    ClickOnlinePrefs();
    EXPECT_EQ(onlinePrefs.SavedOnlinePrefs, ruleOklahoma);
    // -5 matches neither expected word, so an entry that was never written cannot pass for a
    // stored one.
    EXPECT_EQ(IniReadLong(QStringLiteral("Pat"), QStringLiteral("OnlinePrefs"), -5), ruleOklahoma);

    // Closed by the window system: the unchanged word is stored all the same.
    onlinePrefs.OnlineRulePrefs = ruleDoubleSpade;
    // The click on box 1 is dropped with the form. The word differs from the one stored above, so
    // finding it proves a second store.
    SetModalResponder([](QDialog& form) {
        form.show();
        Click(Box(form, 1));
        form.close();
    });
    ClickOnlinePrefs();
    EXPECT_EQ(onlinePrefs.SavedOnlinePrefs, ruleDoubleSpade);
    EXPECT_EQ(IniReadLong(QStringLiteral("Pat"), QStringLiteral("OnlinePrefs"), -5), ruleDoubleSpade);
    EXPECT_EQ(PrefNegForm(), nullptr);
}

TEST_F(PrefNegTest, CaptionsOfTheBoxesForTheDifferenceList) {
    EXPECT_EQ(PrefNegBoxCaption(1), QStringLiteral("Deal 11/10"));
    EXPECT_EQ(PrefNegBoxCaption(14), QStringLiteral("May Layoff On Other's Gin"));
    EXPECT_EQ(PrefNegBoxCaption(18), QStringLiteral("+ Ace Must Gin"));
    EXPECT_EQ(PrefNegBoxCaption(19), QStringLiteral("Double Scoring When Spade"));
    // Numbers just outside 1 to 19 give an empty caption.
    EXPECT_EQ(PrefNegBoxCaption(0), QString());
    EXPECT_EQ(PrefNegBoxCaption(20), QString());
}
}  // namespace
