// The tip of the day: the shipped tips, the file's format, no tip repeated until all were shown, the window's
// buttons on the real window, the preference, and no window for a file without a usable tip.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "game/ai/tipday.h"
#include "game/ai/tipdayform.h"
#include "menus_fixture.h"
#include "prefs/options.h"
#include "prefs/dialog/configstate.h"
#include "support/test_env.h"
#include "ui/helpwindow.h"

namespace {
// A program folder of the test's own holding only a tips file with these lines.
QString TipsFolder(const QStringList& lines) {
    // Each call writes the same file anew, so a test can change its tips by calling this again.
    // The lines are joined by CR LF without a line end after the last, and an empty list gives an
    // empty file.
    const QString folder = testenv::Home() + "/program";
    QDir().mkpath(folder);
    // The help pages stay those of the program, for More Info.
    QFile::link(HelpFolder(), folder + "/Help");
    QFile file(folder + "/VRGTips.txt");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join("\r\n").toUtf8());
    return folder;
}

// Points the program at the folder while the object lives, and unsets the variable even when an
// ASSERT ends the test early. The TipsFolder() call in the argument runs first, so its
// HelpFolder() is asked before the variable changes. The destructor unsets and does not restore,
// so two of these must not overlap.
struct UseProgramFolder {
    explicit UseProgramFolder(const QString& folder) { qputenv("TAVOLINE_PROGRAM_FOLDER", folder.toUtf8()); }
    ~UseProgramFolder() { qunsetenv("TAVOLINE_PROGRAM_FOLDER"); }
};
}  // namespace

class TipsTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        SetTipWindowStandIn({});
        players.PlayerName = "Player";
    }
    void TearDown() override {
        SetModalResponder({});
        // More Info leaves the help window open after the tip is closed. Left alone, it would
        // still be the current one in the next test.
        if (HelpWindow* w = CurrentHelpWindow()) delete w;
        MenusTest::TearDown();
    }
    // Shows the tip window; act runs on the real window while it is up.
    void WithTipWindow(std::function<void(TipDayForm&)> act) {
        shownForms = 0;
        // The responder takes the place of the modal loop. Show How opens a second dialog while
        // act is still running, so the responder is entered again and tells the two apart by type.
        // shownForms starts at 0 with each call, while otherForms goes on growing.
        SetModalResponder([&, act](QDialog& d) {
            auto* form = dynamic_cast<TipDayForm*>(&d);
            if (!form) {  // a window the tip opens (the preferences): closed at once
                otherForms << d.objectName();
                return;
            }
            ++shownForms;
            // The checks of isVisible() and the mouse clicks in act need a window that is really
            // shown.
            d.show();
            act(*form);
        });
        DisplayTip();
        SetModalResponder({});
    }
    int shownForms = 0;
    QStringList otherForms;
};

TEST_F(TipsTest, TheShippedTipsAreManyAndEachPointsToAPageOrAPreference) {
    LoadTips();
    EXPECT_GE(tipDay.TipCount, 40);
    QSet<QString> texts;
    for (const QString& tip : tipDay.TipList) {
        // A tip reads topic|text. A bar at position 0 or none at all fails, so a shipped tip must
        // have a topic.
        const qsizetype bar = tip.indexOf('|');
        ASSERT_GT(bar, 0) << tip.toStdString();
        bool number = false;
        const int topic = tip.left(bar).toInt(&number);
        ASSERT_TRUE(number) << tip.toStdString();
        const bool listed = std::any_of(HelpTopicTable().begin(), HelpTopicTable().end(),
                                        [topic](const HelpTopicPage& e) { return e.topic == topic; });
        EXPECT_TRUE(listed) << "tip topic " << topic << " has no help page";
        // Loading fills in the first <gn> of a line, so one left over means that the line holds
        // more than one.
        EXPECT_FALSE(tip.contains("<gn>")) << tip.toStdString();
        EXPECT_FALSE(texts.contains(tip.mid(bar + 1))) << "said twice: " << tip.toStdString();
        // Only the words after the bar are kept, so the same text under two topics counts as said
        // twice.
        texts.insert(tip.mid(bar + 1));
    }
}

TEST_F(TipsTest, OnlyLinesFlaggedZOrBAreTipsAndTheFirstGameNameIsFilledIn) {
    // The flag may stand anywhere before the first colon: AB counts through its B and QZ through
    // its Z, while zx and C have neither. A later colon stays in the text, and only the first <gn>
    // of a tip is replaced.
    UseProgramFolder folder(TipsFolder({"Z:2012|Play <gn> with <gn>.", "zx:lower-case z is no flag", "no colon here",
                                       "AB:1500|A help topic only", "QZ:Plain tip: with a colon", "C:ignored", ""}));
    LoadTips();
    EXPECT_EQ(tipDay.TipList, (QStringList{"2012|Play Rev Orari with <gn>.", "1500|A help topic only",
                                           "Plain tip: with a colon"}));
    EXPECT_EQ(tipDay.TipRound, 1);
    EXPECT_TRUE(tipDay.TipsLoaded);
}

TEST_F(TipsTest, NoTipComesAgainUntilEveryTipWasShown) {
    UseProgramFolder folder(TipsFolder({"Z:one", "Z:two", "Z:three", "Z:four", "Z:five"}));
    LoadTips();
    for (int round = 1; round <= 3; ++round) {
        QSet<int> seen;
        for (int i = 0; i < 5; ++i) {
            nexttip();
            EXPECT_FALSE(seen.contains(tipDay.CurrentTip)) << "round " << round;
            seen.insert(tipDay.CurrentTip);
            EXPECT_EQ(tipDay.TipCounter, QString("Tip:%1 of 5").arg(tipDay.CurrentTip));
        }
        EXPECT_EQ(seen.size(), 5);
        // Loading starts round 1, and the round moves on with the last tip of a round, not with
        // the first of the next. After the first five calls it is already 2.
        EXPECT_EQ(tipDay.TipRound, round + 1);
    }
}

TEST_F(TipsTest, TheButtonsFollowTheTipsTopic) {
    UseProgramFolder folder(TipsFolder({"Z:2012|A preference tip", "Z:1500|A help tip", "Z:A plain tip"}));
    LoadTips();
    struct Case {
        const char* text;
        int topic;
        bool moreInfo, showHow;
    };
    const Case cases[] = {{"A preference tip", 2012, true, true}, {"A help tip", 1500, true, false},
                          {"A plain tip", 0, false, false}};
    for (int i = 0; i < 3; ++i) {
        // The order of the tips is open, so the expected case is looked up by the text shown.
        // Three calls reach all three tips, because none comes twice in a round.
        nexttip();
        const Case& c = *std::find_if(std::begin(cases), std::end(cases),
                                      [](const Case& k) { return tipDay.TipText == k.text; });
        EXPECT_EQ(tipDay.TipTopic, c.topic) << c.text;
        EXPECT_EQ(tipDay.MoreInfoVisible, c.moreInfo) << c.text;
        EXPECT_EQ(tipDay.ShowHowVisible, c.showHow) << c.text;
    }
}

TEST_F(TipsTest, TheWindowShowsTheTipAndItsButtonsWork) {
    // With a single tip, the text, the counter and the topic do not depend on which one is drawn.
    UseProgramFolder folder(TipsFolder({"Z:2014|Oklahoma lets the up-card set the knock limit."}));
    for (int p = 0; p <= 19; ++p) config.PanelTreeNode[p] = 100 + p;
    // The preference holds -1 for on and 0 for off.
    prefs.ShowTipOfTheDay = -1;
    WithTipWindow([&](TipDayForm& w) {
        EXPECT_EQ(w.windowTitle(), "Rev Orari - Tip Of The Day");
        EXPECT_EQ(w.lblTipDay->text(), "Oklahoma lets the up-card set the knock limit.");
        EXPECT_EQ(w.lbltipcount->text(), "Tip:1 of 1");
        EXPECT_TRUE(w.Check1->isChecked());
        EXPECT_TRUE(w.cmdTipHelp->isVisible());
        EXPECT_TRUE(w.cmdtipdoit->isVisible());
        // More Info: the tip's page, readable while the window is up.
        QTest::mouseClick(w.cmdTipHelp, Qt::LeftButton);
        ASSERT_NE(CurrentHelpWindow(), nullptr);
        EXPECT_EQ(CurrentHelpWindow()->CurrentPage(), "Pref_Rules.htm");
        // Show How: the preferences at the Rules panel (topic 2014 is panel 13).
        QTest::mouseClick(w.cmdtipdoit, Qt::LeftButton);
        EXPECT_EQ(config.ConfigStartPage, 13);
        EXPECT_EQ(config.ConfigStartOption, 113);
        EXPECT_EQ(menus.configured, QList<int>{13});
        EXPECT_EQ(otherForms, QStringList{"Config"});
        // Another...: the one tip again, a second round.
        QTest::mouseClick(w.cmdNextTip, Qt::LeftButton);
        // Loading sets round 1, and each showing of the only tip ends a round: 2 once the window
        // is up, 3 after this click.
        EXPECT_EQ(tipDay.TipRound, 3);
        // Close with the box unticked: the preference is off and stored.
        w.Check1->setChecked(false);
        QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(shownForms, 1);
    EXPECT_EQ(prefs.ShowTipOfTheDay, 0);
    // The 99 is what a missing entry would give, so reading 0 proves that the value was written.
    EXPECT_EQ(IniReadInteger("Player", "ShowTipOfTheDay", 99), 0);
    // Off: no tip where one may follow; the Help menu's command still shows one.
    int offered = 0;
    SetModalResponder([&](QDialog&) { ++offered; });
    OfferTipOfTheDay();
    SetModalResponder({});
    EXPECT_EQ(offered, 0);
    WithTipWindow([](TipDayForm& w) {
        EXPECT_FALSE(w.Check1->isChecked());
        w.Check1->setChecked(true);
        w.close();  // the close box stores the box too
    });
    EXPECT_EQ(prefs.ShowTipOfTheDay, -1);
    EXPECT_EQ(IniReadInteger("Player", "ShowTipOfTheDay", 99), -1);
}

TEST_F(TipsTest, ShowHowOpensThePanelOfTheTopicAndTheFirstPanelForTheGeneralTopics) {
    for (int p = 0; p <= 19; ++p) config.PanelTreeNode[p] = 100 + p;
    // From 2001 on the panel is the topic less 2001, so 2002 gives 1 and 2020 gives 19. Topic 2000
    // would give -1 and is taken to panel 0 instead.
    for (const auto& [topic, panel] : std::vector<std::pair<int, int>>{{2000, 0}, {2001, 0}, {2002, 1}, {2020, 19}}) {
        tipDay.TipTopic = topic;
        DoTipPref();
        EXPECT_EQ(config.ConfigStartPage, panel) << topic;
        EXPECT_EQ(config.ConfigStartOption, 100 + panel) << topic;
    }
}

TEST_F(TipsTest, AFileWithoutUsableTipsOrNoFileNeverOpensTheWindow) {
    for (const QStringList& lines : {QStringList{}, QStringList{"x:no flag", "plain line", "z:lower case"}}) {
        // Cleared so that each file is met by a program that has not loaded any tips yet.
        tipDay = {};
        UseProgramFolder folder(TipsFolder(lines));
        WithTipWindow([](TipDayForm&) {});
        EXPECT_EQ(shownForms, 0);
        EXPECT_TRUE(UnhandledErrors().empty());
    }
    tipDay = {};
    // This folder is not created, so there is no tips file to open.
    UseProgramFolder empty(testenv::Home() + "/nothing");
    WithTipWindow([](TipDayForm&) {});
    EXPECT_EQ(shownForms, 0);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(TipsTest, NoTipDuringAnOnlineGameOrAutomaticPlayAndTheMenuShowsOne) {
    UseProgramFolder folder(TipsFolder({"Z:one"}));
    onlineLink.OnlineGame = true;
    WithTipWindow([](TipDayForm& w) { w.reject(); });
    onlineLink.OnlineGame = false;
    autoPlay.AutoPlayActive = true;
    WithTipWindow([](TipDayForm& w) { w.reject(); });
    autoPlay.AutoPlayActive = false;
    EXPECT_EQ(shownForms, 0);
    int shown = 0;
    SetModalResponder([&](QDialog& d) {
        // Adds 1 for the tip window alone, so another dialog would not pass for it.
        shown += dynamic_cast<TipDayForm*>(&d) != nullptr;
    });
    Pick("menushowtips");
    SetModalResponder({});
    EXPECT_EQ(shown, 1);
}
