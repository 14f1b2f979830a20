// The preferences window's dependency rules at loading and at clicks, and the QuickSet presets.
#include "configfixture.h"
#include "table/layoutstate.h"
#include "media/speech.h"

namespace {
bool Ticked(ConfigDialog& d, int i) { return d.optnum[i]->isChecked(); }
bool Usable(ConfigDialog& d, int i) { return d.optnum[i]->isEnabled(); }
}  // namespace

TEST_F(ConfigWindowTest, LoadingClearsTheCombinationsTheRulesForbid) {
    prefs.ScoresheetYouMe = prefs.ScoresheetNames = true;
    prefs.TitlebarScores = prefs.StatusScores = prefs.SheetScores = true;
    prefs.SameRankMeldsOnly = prefs.RunMeldsOnly = true;
    prefs.QuickDeal = prefs.QuietDeal = true;
    prefs.MustGin = prefs.Oklahoma = true;
    prefs.HollywoodScoring = prefs.SeriesScoring = true;
    prefs.NoAnimation = true;
    prefs.StandardPointers = true;
    prefs.MonoMouse = true;
    Open([&](ConfigDialog& d) {
        EXPECT_TRUE(Ticked(d, 65));
        EXPECT_FALSE(Ticked(d, 66));
        EXPECT_FALSE(Ticked(d, 6));
        EXPECT_FALSE(Usable(d, 6));
        EXPECT_TRUE(Ticked(d, 48));
        EXPECT_FALSE(Ticked(d, 49));
        EXPECT_FALSE(Ticked(d, 51));
        EXPECT_TRUE(Ticked(d, 42));
        EXPECT_FALSE(Ticked(d, 43));
        EXPECT_TRUE(Ticked(d, 8));
        EXPECT_FALSE(Ticked(d, 52));
        EXPECT_TRUE(Ticked(d, 39));
        EXPECT_FALSE(Ticked(d, 41));
        EXPECT_TRUE(Ticked(d, 34));
        EXPECT_FALSE(Ticked(d, 35));
        // No animation forces its two suppressions on and TrueSlide off, all three fixed.
        EXPECT_TRUE(Ticked(d, 55));
        EXPECT_TRUE(Ticked(d, 82));
        EXPECT_FALSE(Ticked(d, 83));
        EXPECT_FALSE(Usable(d, 82));
        // The system's pointers: the game's pointers and their two options off and fixed.
        EXPECT_FALSE(Ticked(d, 67));
        EXPECT_FALSE(Ticked(d, 68));
        EXPECT_FALSE(Usable(d, 68));
        // What loading cleared reaches the preferences only through Apply.
        EXPECT_TRUE(prefs.ScoresheetNames);
    });
    EXPECT_TRUE(prefs.ScoresheetNames);
}

TEST_F(ConfigWindowTest, ClickingKeepsTheClickedBoxAndItsDependants) {
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelDealing);
        // 60 and 61 are one choice.
        ClickOn(d.optnum[61]);
        EXPECT_TRUE(Ticked(d, 61));
        EXPECT_FALSE(Ticked(d, 60));
        ClickOn(d.optnum[61]);
        EXPECT_TRUE(Ticked(d, 60));
        // Tournament dealing: the cut off and fixed, the starters fixed, the caption as it was.
        ClickOn(d.optnum[7]);
        EXPECT_EQ(d.Frame40->title(), Q("Starter of Subsequent Rounds"));
        ClickOn(d.optnum[58]);
        EXPECT_FALSE(Ticked(d, 7));
        EXPECT_FALSE(Usable(d, 7));
        EXPECT_FALSE(Usable(d, 60));
        EXPECT_FALSE(Usable(d, 61));
        EXPECT_TRUE(d.CountScroll[6]->isEnabled());
        ShowPanel(d, panelAnimation);
        ClickOn(d.optnum[20]);
        ClickOn(d.optnum[20]);
        EXPECT_FALSE(Ticked(d, 55));
        EXPECT_FALSE(Ticked(d, 82));
        EXPECT_TRUE(Usable(d, 82));
        EXPECT_TRUE(Usable(d, 83));
        EXPECT_FALSE(Ticked(d, 83));
        ShowPanel(d, panelRules);
        ClickOn(d.optnum[39]);
        ClickOn(d.optnum[41]);  // Oklahoma: must gin off, spade doubling on
        EXPECT_FALSE(Ticked(d, 39));
        EXPECT_TRUE(Ticked(d, 44));
        ClickOn(d.optnum[41]);
        EXPECT_FALSE(Ticked(d, 44));
        // A box without rules of its own still runs the status-bar scores rule.
        ShowPanel(d, panelScreen);
        ClickOn(d.optnum[49]);
        EXPECT_FALSE(Usable(d, 10));
        EXPECT_FALSE(d.Label6->isHidden());
        ShowPanel(d, panelMouse);
        ClickOn(d.optnum[67]);  // off: the system's pointers
        EXPECT_TRUE(Ticked(d, 50));
        EXPECT_FALSE(Usable(d, 69));
        EXPECT_TRUE(d.cmdApply->isEnabled());
    });
}

TEST_F(ConfigWindowTest, HollywoodAndSeriesCannotSwitchWhenTheGameInPlayDoesNotFit) {
    const auto kept = configHooks.switchScoresOK;
    configHooks.switchScoresOK = [](int type) { return type == 0; };
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelScoring);
        ClickOn(d.optnum[34]);
        EXPECT_FALSE(Ticked(d, 34));
        EXPECT_FALSE(Usable(d, 34));
    });
    configHooks.switchScoresOK = kept;
}

TEST_F(ConfigWindowTest, MusicCannotBeSwitchedOnWithoutAFile) {
    prefs.MusicEnabled = false;
    prefs.MusicFile.clear();
    Open([&](ConfigDialog& d) {
        EXPECT_EQ(d.txtMusicFileName->text(), Q("[none]"));
        ShowPanel(d, panelMusic);
        ClickOn(d.optnum[4]);
        EXPECT_FALSE(Ticked(d, 4));
        EXPECT_FALSE(d.cmdApply->isEnabled());
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Q("Select music file before enabling music."));
    EXPECT_EQ(boxes[0].title, Q("Cannot Enable Music"));
}

TEST_F(ConfigWindowTest, TheSpeechSwitchTurnsTheModesSignAtOnceAndCancelGivesItBack) {
    Open([&](ConfigDialog& d) {
        EXPECT_TRUE(Ticked(d, 88));
        ShowPanel(d, panelSpeech);
        ClickOn(d.optnum[88]);
        EXPECT_EQ(SpeechMode(), -2);
        EXPECT_FALSE(Usable(d, 86));
        EXPECT_TRUE(d.cmdApply->isEnabled());
        ClickOn(d.cmdCancel);
    });
    EXPECT_EQ(SpeechMode(), 2);
}

TEST_F(ConfigWindowTest, QuickSetTicksItsGroupsWithEachBoxsOwnClickBehaviour) {
    prefs.MusicFile = Q("/nowhere/tune.mid");  // music can be switched on
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelQuickSet);
        auto* allOff = d.findChild<QPushButton*>(Q("allpreset_1"));
        auto* allOn = d.findChild<QPushButton*>(Q("allpreset_0"));
        ClickOn(allOff);
        for (int i : {4, 5, 88, 17, 66, 72, 6, 51, 1, 2, 77, 15, 16, 13, 14, 64}) EXPECT_FALSE(Ticked(d, i)) << i;
        for (int i : {3, 20, 19, 50}) EXPECT_TRUE(Ticked(d, i)) << i;
        EXPECT_EQ(SpeechMode(), 0);
        EXPECT_TRUE(d.optCardBack[0]->isChecked());
        // The rules ran with each box: no toolbar, no toolbar options; no animation, its suppressions fixed.
        EXPECT_FALSE(Usable(d, 78));
        EXPECT_FALSE(Usable(d, 82));
        EXPECT_TRUE(Ticked(d, 55));
        EXPECT_TRUE(d.cmdApply->isEnabled());
        ClickOn(d.cmdApply);
        ClickOn(allOn);
        for (int i : {4, 5, 17, 66, 6, 51, 77, 15, 16, 13, 14, 64}) EXPECT_TRUE(Ticked(d, i)) << i;
        for (int i : {3, 20, 19, 50}) EXPECT_FALSE(Ticked(d, i)) << i;
        EXPECT_TRUE(Ticked(d, 88));
        EXPECT_EQ(SpeechMode(), 2);
        // A second press changes nothing and arms Apply again.
        ClickOn(d.cmdApply);
        ClickOn(allOn);
        EXPECT_TRUE(d.cmdApply->isEnabled());
        // Cancel drops the presets since the last Apply.
        ClickOn(d.findChild<QPushButton*>(Q("respreset_1")));
        ClickOn(d.cmdCancel);
    });
    EXPECT_TRUE(prefs.AutoStart);
    EXPECT_TRUE(prefs.AutoRestore);
}

TEST_F(ConfigWindowTest, APresetLeavesADisabledBoxAloneUnlessItsRowSaysOtherwise) {
    prefs.StatusScores = true;  // box 10 fixed by the rule of 49
    prefs.NoStatus = false;
    speech.EnginePresent[0] = false;
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelQuickSet);
        EXPECT_FALSE(Usable(d, 10));
        d.optnum[15]->setEnabled(false);
        ClickOn(d.findChild<QPushButton*>(Q("effpreset_0")));
        EXPECT_FALSE(Ticked(d, 15));
        EXPECT_TRUE(Ticked(d, 16));
        // Without a speech engine the Audio preset leaves the speech box.
        const bool speechBox = Ticked(d, 88);
        ClickOn(d.findChild<QPushButton*>(Q("aupreset_1")));
        EXPECT_EQ(Ticked(d, 88), speechBox);
        EXPECT_FALSE(Ticked(d, 4));
        // Appearance "None" clears its boxes even where the rules fixed them.
        ClickOn(d.findChild<QPushButton*>(Q("vispreset_1")));
        for (int i : {17, 66, 72, 6, 51, 1, 2, 77}) EXPECT_FALSE(Ticked(d, i)) << i;
    });
}
