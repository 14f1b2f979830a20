// The preferences window on the real main window: its frame and navigators, the bindings of every control,
// Apply, OK, Cancel and the close box.
#include <QGroupBox>
#include <QLayout>
#include <map>

#include "configfixture.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "shell/entrystate.h"
#include "table/statusbarstate.h"
#include "prefs/catalogue.h"
#include "prefs/options.h"
#include "table/layoutstate.h"

namespace {

// Drives the preferences window over the real main window and checks what it shows against the
// global state behind it. Opening loads the preferences into the controls, a change arms Apply,
// and Apply or OK writes pending changes back while Cancel and the close box drop them. Some
// controls write at the click instead: Cancel has to restore the card frame, the font and the card
// size flags, but leaves the navigator switch as it is. The small helpers read the panel in front,
// the selected tree node and the open groups. Test bodies run while the window is up; checks
// placed after Open see what remains once it has closed.
int Shown(ConfigDialog& d) { return d.stack->currentIndex(); }
QString Selected(ConfigDialog& d) {
    // Without a current node the text is empty, so a lost selection shows up as a failed
    // comparison and not as a crash.
    return d.TreeView1->currentItem() ? d.TreeView1->currentItem()->text(0) : QString();
}
// Looks only at the top level, where the groups are, and gives their names in tree order.
QStringList Expanded(ConfigDialog& d) {
    QStringList out;
    for (int t = 0; t < d.TreeView1->topLevelItemCount(); ++t)
        if (d.TreeView1->topLevelItem(t)->isExpanded()) out.append(d.TreeView1->topLevelItem(t)->text(0));
    return out;
}

}  // namespace

TEST_F(ConfigWindowTest, TheFirstOpeningShowsTheRootWithEveryGroupClosed) {
    Open([&](ConfigDialog& d) {
        EXPECT_TRUE(d.TreeView1->isVisible());
        EXPECT_EQ(Shown(d), panelDummy);
        EXPECT_EQ(Current(d), Q("Preferences"));
        EXPECT_TRUE(d.panlab->text().startsWith(Q("The available preference settings are organized")));
        EXPECT_TRUE(Expanded(d).isEmpty());
        EXPECT_EQ(d.windowTitle(), Q("Rev Orari Preferences for Player"));
        EXPECT_EQ(config.HelpContext, 2000);
        EXPECT_FALSE(d.cmdApply->isEnabled());
        // Each top-level item counts itself and its children. The sum equals the highest number
        // the tests pass to ChooseNode, 26 for QuickSet, so adding or removing a section shifts
        // those numbers too.
        int nodes = 0;
        for (int t = 0; t < d.TreeView1->topLevelItemCount(); ++t)
            nodes += 1 + d.TreeView1->topLevelItem(t)->childCount();
        EXPECT_EQ(nodes, 26);
    });
    // With the section buttons: Screen.
    prefs.ButtonNavigator = true;
    // No section was chosen in the first opening, so this one has none to return to. The buttons
    // then start at a real panel and not at the introductory text.
    Open([&](ConfigDialog& d) {
        EXPECT_FALSE(d.TreeView1->isVisible());
        EXPECT_TRUE(d.Option2[0]->isChecked());
        EXPECT_EQ(Shown(d), panelScreen);
        EXPECT_EQ(Current(d), Q("Screen Preferences"));
    });
}

TEST_F(ConfigWindowTest, TheRightClicksOpenAtTheirSectionsWithEitherNavigator) {
    const auto scoresheetClick = [&] { Click(window->picScoresheet, Qt::RightButton); };
    // The click needs a visible widget with an area of its own to land on.
    window->picScoresheet->setGeometry(600, 320, 150, 200);
    window->picScoresheet->show();
    int shown = -1;
    QString selected;
    QStringList expanded;
    // The click itself opens the window here, so a responder takes the place of Open. It copies
    // the state into locals because the checks run after the click has returned, when the window
    // is no longer up.
    SetModalResponder([&](QDialog& d) {
        auto& c = static_cast<ConfigDialog&>(d);
        shown = Shown(c);
        selected = Selected(c);
        expanded = Expanded(c);
    });
    scoresheetClick();
    EXPECT_EQ(shown, panelScoring);
    EXPECT_EQ(selected, Q("Scoring"));
    // Selecting a section inside a group opens that group and leaves the others closed.
    EXPECT_EQ(expanded, QStringList{Q("Game Play")});
    prefs.ButtonNavigator = true;
    bool button = false;
    // The tree is not in use with this navigator, so the second responder reads the section's
    // button instead of the selected node.
    SetModalResponder([&](QDialog& d) {
        auto& c = static_cast<ConfigDialog&>(d);
        shown = Shown(c);
        button = c.Option2[panelScoring]->isChecked();
    });
    scoresheetClick();
    EXPECT_EQ(shown, panelScoring);
    EXPECT_TRUE(button);
}

TEST_F(ConfigWindowTest, TheSectionChosenLastIsTheNextOpeningsAndGroupsOpenAndCloseOnAClick) {
    Open([&](ConfigDialog& d) {
        ChooseNode(d, 18);  // Messages
        EXPECT_EQ(Shown(d), panelMessages);
        EXPECT_EQ(Current(d), Q("Message Preferences"));
        EXPECT_EQ(config.HelpContext, 2011);
        // Nothing is pending here. The section is remembered all the same, as the next two checks
        // show.
        ClickOn(d.cmdOK);
    });
    EXPECT_EQ(config.ConfigStartPage, panelMessages);
    // The place is kept twice: as the panel's number, and as the node's number in the tree.
    EXPECT_EQ(config.ConfigStartOption, 18);
    Open([&](ConfigDialog& d) {
        EXPECT_EQ(Shown(d), panelMessages);
        EXPECT_EQ(Selected(d), Q("Messages"));
        // "Audio" opens and closes again; both show the group's text and forget the section.
        ChooseNode(d, 19);
        EXPECT_TRUE(Expanded(d).contains(Q("Audio")));
        EXPECT_EQ(Shown(d), panelDummy);
        EXPECT_EQ(d.panlab->text(), Q("The Audio Preferences control the Sound, Music and Speech features."));
        // A group has no panel of its own, so choosing one sets the start page back to 0 and
        // Messages is no longer remembered.
        EXPECT_EQ(config.ConfigStartPage, 0);
        ChooseNode(d, 19);
        EXPECT_FALSE(Expanded(d).contains(Q("Audio")));
        // Headings drop one final "s".
        const std::pair<int, const char*> headings[] = {{11, "Color Preferences"},  {13, "Card Back Preferences"},
                                                        {4, "Rule Preferences"},    {16, "Microphone Preferences"},
                                                        {6, "Participant Preferences"}, {26, "QuickSet Preferences"}};
        // "Rules" becomes "Rule Preferences", while "QuickSet" has no final "s" and stays whole.
        for (const auto& [node, heading] : headings) {
            ChooseNode(d, node);
            EXPECT_EQ(Current(d), Q(heading)) << node;
        }
    });
}

TEST_F(ConfigWindowTest, TheNavigatorSwitchIsStoredAtOnceAndLeavesApplyAlone) {
    Open([&](ConfigDialog& d) {
        ChooseNode(d, 18);  // Messages
        ClickOn(d.optnum[87]);
        EXPECT_FALSE(d.TreeView1->isVisible());
        // Changing the navigator keeps the section: the button for Messages takes over from the
        // tree node.
        EXPECT_TRUE(d.Option2[panelMessages]->isChecked());
        EXPECT_EQ(Shown(d), panelMessages);
        EXPECT_TRUE(prefs.ButtonNavigator);
        // True is stored as -1 and False as 0. The default of 5 is neither, so a key that was
        // never written fails the check.
        EXPECT_EQ(IniReadInteger(players.PlayerName, Q("ButtonNavigator"), 5), -1);
        EXPECT_FALSE(d.cmdApply->isEnabled());
        ClickOn(d.Option2[panelRules]);
        EXPECT_EQ(Current(d), Q("Rule Preferences"));
        ClickOn(d.optnum[87]);
        EXPECT_TRUE(d.TreeView1->isVisible());
        // The way back works too: the section chosen by button is the one selected in the tree.
        EXPECT_EQ(Selected(d), Q("Rules"));
        EXPECT_EQ(IniReadInteger(players.PlayerName, Q("ButtonNavigator"), 5), 0);
        ClickOn(d.cmdCancel);
    });
    // Cancel does not take it back.
    EXPECT_FALSE(prefs.ButtonNavigator);
}

TEST_F(ConfigWindowTest, HelpOpensTheTopicOfTheSection) {
    QList<int> topics;
    const auto kept = configHooks.showHelp;
    // The hook refers to the local list, so the old one must be put back before this test returns.
    configHooks.showHelp = [&](int t) { topics.append(t); };
    Open([&](ConfigDialog& d) {
        ClickOn(d.Command3);
        ChooseNode(d, 5);  // Scoring
        ClickOn(d.Command3);
    });
    configHooks.showHelp = kept;
    // The first click comes before any section is chosen and asks for the root's topic; the second
    // asks for Scoring's.
    EXPECT_EQ(topics, (QList<int>{2000, 2015}));
}

TEST_F(ConfigWindowTest, EveryBoxLoadsFromItsPreferenceAndAppliesBackToIt) {
    prefs.MusicFile = Q("/nowhere/tune.mid");
    for (int i = 0; i < kOptBoxes; ++i) {
        const OptBoxRow& row = OptBoxRowOf(i);
        // Boxes with another sense do not map plainly to on or off and have their own test below.
        if (row.sense != BoxSense::Normal && row.sense != BoxSense::Inverted) continue;
        SCOPED_TRACE(row.pref);
        // Starting each round from the defaults keeps one box's change from ticking or fixing
        // another through the rules.
        prefs = DefaultPrefs();  // the pictures of the program folder: a picture box needs its file
        prefs.MusicFile = Q("/nowhere/tune.mid");
        // The boxes that count only under another.
        if (i == 31 || i == 75) prefs.ShowOpponent = i == 31;
        if (i == 72) prefs.CardPicture = 8;  // the frame is offered with the own picture
        // Stores the opposite of the default: 0 where the default is on, -1 where it is off. A box
        // that ignored its preference would then show the wrong state.
        const int stored = BoxPrefValue(row) != 0 ? 0 : -1;
        SetBoxPrefValue(row, stored);
        Open([&](ConfigDialog& d) {
            // An inverted box is ticked when its preference is off. With -1 stored it opens
            // unticked, the click ticks it, and Apply must write 0.
            const int shown = row.sense == BoxSense::Inverted ? OffOn(stored) : OnOff(stored);
            EXPECT_EQ(d.optnum[i]->isChecked() ? 1 : 0, shown);
            // A row with a negative panel belongs to no section, so there is none to bring to the
            // front.
            if (row.panel >= 0) ShowPanel(d, row.panel);
            ClickOn(d.optnum[i]);
            EXPECT_EQ(d.optnum[i]->isChecked() ? 1 : 0, 1 - shown);
            // Box 87 switches the navigator, which is stored at the click and leaves Apply alone.
            if (i != 87) {
                EXPECT_TRUE(d.cmdApply->isEnabled());
            }
            ClickOn(d.cmdApply);
            EXPECT_FALSE(d.cmdApply->isEnabled());
            EXPECT_EQ(BoxPrefValue(row) != 0, stored == 0);
            ClickOn(d.cmdCancel);
        });
        // Checked again after Cancel: what was applied must survive it.
        EXPECT_EQ(BoxPrefValue(row) != 0, stored == 0);
    }
}

TEST_F(ConfigWindowTest, TheBoxesOfOtherSensesLoadAndApplyAsTheirRowsSay) {
    // Defaults: 63 unticked (NoRediscard), 58 unticked with code 1 at the bar's bottom, 18 and 53 unticked.
    Open([&](ConfigDialog& d) {
        EXPECT_FALSE(d.optnum[63]->isChecked());
        EXPECT_FALSE(d.optnum[58]->isChecked());
        EXPECT_EQ(d.CountLabel[6]->text(), Q("1"));
        // The bar runs against the code: its value is 101 less the code, so code 1 stands at 100
        // and code 37 at 64.
        EXPECT_EQ(d.CountScroll[6]->value(), 100);
        EXPECT_FALSE(d.optnum[18]->isChecked());
        EXPECT_FALSE(d.optnum[53]->isChecked());
        EXPECT_FALSE(d.optnum[53]->isEnabled());
        // Each pair is one choice, so exactly one of its two boxes must be ticked whatever the
        // default is.
        EXPECT_TRUE(d.optnum[61]->isChecked() != d.optnum[60]->isChecked());
        EXPECT_TRUE(d.optnum[67]->isChecked() != d.optnum[50]->isChecked());
    });
    prefs.TournamentSequenceCode = 37;
    // One number feeds two boxes: 2 ticks both 18 and 53, while 0 leaves both unticked and 53
    // fixed.
    prefs.ExtraBoxes = 2;
    prefs.OklaAceGin = false;
    prefs.ExitMode = 1;
    prefs.MinState = 2;
    Open([&](ConfigDialog& d) {
        EXPECT_TRUE(d.optnum[58]->isChecked());
        EXPECT_EQ(d.CountLabel[6]->text(), Q("37"));
        EXPECT_EQ(d.CountScroll[6]->value(), 64);
        EXPECT_TRUE(d.optnum[18]->isChecked());
        EXPECT_TRUE(d.optnum[53]->isChecked());
        EXPECT_TRUE(d.Opt2->isChecked());
        EXPECT_TRUE(d.optAdvExit[1]->isChecked());
        EXPECT_TRUE(d.optAdvMin[2]->isChecked());
        ShowPanel(d, panelDealing);
        ClickOn(d.cmdApply);  // not armed: nothing is applied
        EXPECT_EQ(prefs.TournamentSequenceCode, 37);
        ClickOn(d.optnum[58]);
        ShowPanel(d, panelScoring);
        ClickOn(d.optnum[18]);
        ShowPanel(d, panelRules);
        ClickOn(d.optnum[63]);
        ClickOn(d.cmdApply);
        // Unticking the box turns only the sign, so the sequence number 37 is kept for the next
        // time it is ticked.
        EXPECT_EQ(prefs.TournamentSequenceCode, -37);
        // Unticking 18 brings the number to 0 although 53 was ticked as well.
        EXPECT_EQ(prefs.ExtraBoxes, 0);
        // Box 63 says the reverse of its preference: ticking it switches NoRediscard off.
        EXPECT_FALSE(prefs.NoRediscard);
        // Apply writes the untouched controls too, so these must come back with the values they
        // were loaded with.
        EXPECT_EQ(prefs.OklaAceGin, false);
        EXPECT_EQ(prefs.ExitMode, 1);
        EXPECT_EQ(prefs.MinState, 2);
        EXPECT_TRUE(menus.menuTerminate);
    });
}

TEST_F(ConfigWindowTest, TheListsBarsAndButtonsApplyTheirValues) {
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelOpponent);
        d.cboSkill->setCurrentIndex(5);
        EXPECT_TRUE(d.cmdApply->isEnabled());
        ShowPanel(d, panelAnimation);
        d.cboAnimateSpeed->setCurrentIndex(7);
        ShowPanel(d, panelScoring);
        // The bar's value falls while the number shown rises, as with the sequence bar.
        d.CountScroll[0]->triggerAction(QAbstractSlider::SliderSingleStepSub);  // up: more points
        EXPECT_EQ(d.CountLabel[0]->text(), Q("125"));
        ShowPanel(d, panelRules);
        ClickOn(d.Opt1);
        ShowPanel(d, panelGame);
        ClickOn(d.optAdvExit[2]);
        ClickOn(d.optAdvMin[1]);
        ShowPanel(d, panelCards);
        ClickOn(d.optCardResize[3]);
        ClickOn(d.cmdOK);
    });
    // One OK takes over the changes from six panels, five of which are no longer in front.
    EXPECT_EQ(prefs.OpponentSkill, 5);
    // The speed list counts from 0 and the rate from 1, so entry 7 is rate 8. The skill above is
    // its entry's number unchanged.
    EXPECT_EQ(prefs.AnimationRate, 8);
    EXPECT_EQ(prefs.PointsPerGame, 125);
    EXPECT_TRUE(prefs.OklaAceGin);
    EXPECT_EQ(prefs.ExitMode, 2);
    EXPECT_EQ(prefs.MinState, 1);
    // The resize buttons exclude one another, so choosing one flag has to clear the other.
    EXPECT_TRUE(cardsize.CardAutoSizeLargest);
    EXPECT_FALSE(cardsize.CardAutoSize);
}

TEST_F(ConfigWindowTest, StoredValuesOutsideTheControlsRangesShowClampedWithoutAnError) {
    prefs.PointsPerGame = 9999;
    prefs.GinBonusPoints = -40;
    prefs.TournamentSequenceCode = 250;
    prefs.ExitMode = 7;
    prefs.MinState = -3;
    prefs.AnimationRate = 12;
    prefs.OpponentSkill = 9;
    Open([&](ConfigDialog& d) {
        // Numbers go to the nearer end of their bar: 9999 to 500, -40 to 0, 250 to 100. The option
        // groups do the same with 7 and -3, taking their last and first button.
        EXPECT_EQ(d.CountLabel[0]->text(), Q("500"));
        EXPECT_EQ(d.CountLabel[4]->text(), Q("0"));
        EXPECT_EQ(d.CountLabel[6]->text(), Q("100"));
        EXPECT_TRUE(d.optAdvExit[2]->isChecked());
        EXPECT_TRUE(d.optAdvMin[0]->isChecked());
        // A list has no nearest entry to fall back on. Rate 12 would be entry 11, past the end, so
        // nothing is selected.
        EXPECT_EQ(d.cboAnimateSpeed->currentIndex(), -1);
        EXPECT_EQ(d.cboSkill->currentIndex(), -1);
    });
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ConfigWindowTest, EveryBoxNamesAPreferenceOfItsOwnPanel) {
    for (int i = 0; i < kOptBoxes; ++i) {
        const OptBoxRow& row = OptBoxRowOf(i);
        // Rows are fetched by position, so a row inserted or moved without its number would bind a
        // box to the wrong preference.
        EXPECT_EQ(row.index, i);
        const QString name = Q(row.pref);
        // A row without a name has no preference to look up, and the two meld boxes are left out
        // of the panel comparison.
        if (name.isEmpty() || name == Q("SameRankMeldsOnly") || name == Q("RunMeldsOnly")) continue;
        const PrefRow* p = FindPref(name);
        // Stops before the pointer is used when the catalogue has no such preference.
        ASSERT_NE(p, nullptr) << row.pref;
        EXPECT_EQ(p->panel, row.panel) << row.pref;
    }
}

TEST_F(ConfigWindowTest, OkAppliesOnlyWhatIsPendingAndCancelAndTheCloseBoxThrowItAway) {
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelRules);
        ClickOn(d.optnum[37]);
        ClickOn(d.cmdCancel);
    });
    EXPECT_FALSE(prefs.DoubleGin);
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelRules);
        ClickOn(d.optnum[37]);
        d.close();  // the close box
    });
    EXPECT_FALSE(prefs.DoubleGin);
    // Closing by the frame must also clear the pointer to the open window, as later code asks it
    // whether one is up.
    EXPECT_FALSE(ConfigForm());
    // Apply, then Cancel: the Apply stays.
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelRules);
        ClickOn(d.optnum[37]);
        ClickOn(d.cmdApply);
        // A change made after Apply is pending again, so Cancel drops this one while DoubleGin
        // stays.
        ClickOn(d.optnum[40]);
        ClickOn(d.cmdCancel);
    });
    EXPECT_TRUE(prefs.DoubleGin);
    EXPECT_FALSE(prefs.VantryGin);
    // OK with nothing pending applies nothing.
    prefs.VantryGin = true;
    Open([&](ConfigDialog& d) {
        prefs.VantryGin = false;  // what the window holds is not written back
        // The box was loaded as ticked. If OK wrote the controls back without a pending change,
        // VantryGin would become true again.
        ClickOn(d.cmdOK);
    });
    EXPECT_FALSE(prefs.VantryGin);
}

TEST_F(ConfigWindowTest, CancelGivesBackWhatThePanelsWroteAtOnce) {
    const float size = layout.MasterFontSize;
    const QString font = prefs.MasterFontName;
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelCardBack);
        ClickOn(d.optCardBack[1]);  // the frame belongs to the own picture
        ClickOn(d.optnum[72]);      // the card frame, written at the click
        // Already off before any Apply, so Cancel has to restore it and cannot simply leave it
        // unwritten.
        EXPECT_FALSE(prefs.CardFrame);
        ShowPanel(d, panelQuickSet);
        ClickOn(d.findChild<QPushButton*>(Q("vispreset_1")));  // the font and its size, written at once
        // Set by hand in place of a panel's own writes. Each value is the opposite of what the
        // checks after Cancel expect, so a flag that is not restored fails.
        layout.DesignResizable = false;
        cardsize.LargeFits = false;
        cardsize.CardSizeStandard = false;
        cardsize.CardSizeSmall = true;
        ClickOn(d.cmdCancel);
    });
    EXPECT_TRUE(prefs.CardFrame);
    // An exact comparison is right here: the saved number is put back and not computed anew.
    EXPECT_EQ(layout.MasterFontSize, size);
    EXPECT_EQ(prefs.MasterFontName, font);
    EXPECT_TRUE(layout.DesignResizable);
    EXPECT_TRUE(cardsize.LargeFits);
    EXPECT_TRUE(cardsize.CardSizeStandard);
    EXPECT_FALSE(cardsize.CardSizeSmall);
}

TEST_F(ConfigWindowTest, TheColorsPanelShowsAColourTestInTheStatusBarWhileInFront) {
    Open([&](ConfigDialog& d) {
        ChooseNode(d, 11);  // Colors
        EXPECT_EQ(statusField.StatusMessage, Q("This is a color test"));
        ChooseNode(d, 12);  // Cards
        EXPECT_TRUE(statusField.StatusMessage.isEmpty());
        // Returns to Colors so that Cancel meets the message while it is up; closing the window
        // has to clear it just as leaving the panel does.
        ChooseNode(d, 11);
        ClickOn(d.cmdCancel);
    });
    EXPECT_TRUE(statusField.StatusMessage.isEmpty());
}

TEST_F(ConfigWindowTest, WhileTheProgramEndsTheWindowCannotBeClosed) {
    Open([&](ConfigDialog& d) {
        shell.EndingProgram = true;
        d.close();
        EXPECT_TRUE(d.isVisible());
        // The flag must be cleared before Cancel, or the window would refuse to close again and
        // Open could not finish.
        shell.EndingProgram = false;
        ClickOn(d.cmdCancel);
        EXPECT_FALSE(d.isVisible());
    });
}

TEST_F(ConfigWindowTest, TheRulesPanelOpensRulesOrScoringByWhatItShows) {
    window->picRules->setGeometry(600, 100, 150, 200);
    window->picRules->show();
    // Starts at a number no panel has, so a click that opens nothing fails the first check.
    int shown = -1;
    SetModalResponder([&](QDialog& d) { shown = static_cast<ConfigDialog&>(d).stack->currentIndex(); });
    Click(window->picRules, Qt::RightButton);
    EXPECT_EQ(shown, panelRules);
    // The same widget now shows the score, so the same click must lead to the other section. The
    // responder set above serves this opening too.
    game.ScorePanelShown = true;
    Click(window->picRules, Qt::RightButton);
    EXPECT_EQ(shown, panelScoring);
}

TEST_F(ConfigWindowTest, ABoxThatDependsOnAnotherIsShownJustUnderItAndFrameCaptionsShowTheirAmpersand) {
    Open([&](ConfigDialog& d) {
        // Compares positions in the layout that holds the dependent box, so moving a box or
        // putting another between the two breaks the check.
        const auto under = [&](int box, int master) {
            QLayout* l = d.optnum[box]->parentWidget()->layout();
            return l->indexOf(d.optnum[box]) == l->indexOf(d.optnum[master]) + 1;
        };
        EXPECT_TRUE(under(6, 66));   // "...and shrink to fit" under "Use Player/Skill names"
        EXPECT_TRUE(under(57, 34));  // "...with accelerated doubling" under "Hollywood scoring"
        EXPECT_TRUE(under(31, 30));
        EXPECT_TRUE(under(76, 54));  // "... show on left side" under "Hide Rules/Points panel"
        // The cast gives null when the box does not sit directly in a group frame, and the
        // assertion then stops before the title is read.
        auto* frame = qobject_cast<QGroupBox*>(d.optnum[71]->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->title(), Q("Card && Font Size"));  // shown as "Card & Font Size", no mnemonic
        ClickOn(d.cmdCancel);
    });
}
