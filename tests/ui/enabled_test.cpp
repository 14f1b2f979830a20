// The group switches of the menus and the toolbar, as one table of cases: each case sets the flags, runs one
// procedure and lists the items' states afterwards.
#include <QToolBar>

#include <functional>

#include "menus_fixture.h"
#include "ui/toolbar.h"

namespace {

// DisableMenus and EnableMenus switch these nine together. Four of them (menuPlayer, menuEdit,
// menuAdmin and menuexplore) are also in kOnlineGroup, so a call that gives back only the online
// group leaves this list partly on, partly off.
const QStringList kTop = {"menuGame", "menuOnline", "menuPlayer", "menuEdit", "menuView",
                          "menuAdmin", "menuexplore", "menuAssistant", "menuHelp"};
// StartMenusEnabled switches this group both ways, except during an online game, when the call
// leaves it as it was.
const QStringList kStartGroup = {"menuReturnTurn", "menuRestartRound", "menuDeal", "menuRestartgame", "menuReplicate",
                                 "menuAssist", "menuHint", "menuswitch", "menuShowDistribution", "menuRecall",
                                 "menudeduce", "menurecded", "menuClearScoreboard", "menuSaveScoreboard",
                                 "menuautostep", "menudoctorhand", "menuPopChangeSkill", "menupophint",
                                 "menupopexplain"};
// Kept apart from kStartGroup because StartMenusEnabled(false) leaves these on while only the
// start click is awaited, but turns them off too once CutState is 1.
const QStringList kPlayerChanges = {"menuAutoPlay", "menuPlayerChange", "menuPopChangePlayers"};
// StartMenusEnabled(false) turns all of these off, but StartMenusEnabled(true) does not turn all
// of them back on: offline, menuonlinechat and menuonlinedisconnect stay disabled. That is why the
// case for true spells out single names instead of using this list.
const QStringList kOnlineItems = {"menuonlinechat", "menuOnlineSeek", "menuonlinedirecthost", "menuonlinedirectguest",
                                  "menuonlinedisconnect", "menuonlinestatus", "menuAutopilot", "menuOnlinePrefs",
                                  "menuolprefpanel"};
// The items OnlineMenusEnable takes away for an online game and gives back when the link closes.
// The list overlaps kTop, kStartGroup and kPlayerChanges, so an item's final state can depend on
// which procedure ran last.
const QStringList kOnlineGroup = {"menuReturnTurn", "menuRestartRound", "menuRestartgame", "menuDeal",
                                  "menuReplicate", "menuswitchSibling1", "menuswitchSibling4", "menuswitchSibling7",
                                  "menuPlayer", "menututorial", "menuAdmin", "menuPopChangePlayers",
                                  "menuPopChangeSkill", "menuPopPreferences", "menuexplore", "menuSaveScoreboard",
                                  "menuEdit", "menuautostep", "menuAutoPlay"};
// Each key becomes both the text and the object name of a toolbar action in SetUp. Button() finds
// actions by that object name, so a key used in a case must be listed here.
const QStringList kToolbarKeys = {"New Game", "Restart Round", "ChangeName", "Preferences", "Update", "Hint",
                                  "Switch1"};

// Every listed item enabled (or disabled) at once.
void All(const QStringList& names, bool on) {
    // Goes straight to the single items, past the group procedures under test, so a case can start
    // from a state that those procedures did not produce.
    for (const QString& n : names) SetMenuEnabled(n, on);
}
// Toolbar buttons are numbered from 1, so the loop runs up to and including the count.
void AllButtons(bool on) {
    for (int i = 1; i <= ToolbarButtonCount(); ++i) ToolbarButton(i)->setEnabled(on);
}
// The enabled state of the button with this object name.
bool Button(const char* key) {
    for (int i = 1; i <= ToolbarButtonCount(); ++i)
        if (ToolbarButton(i)->objectName() == Q(key)) return ToolbarButton(i)->isEnabled();
    // An unknown key is recorded as a failure of its own. Returning false alone would let a
    // misspelt key pass in a buttonsOff list.
    ADD_FAILURE() << key;
    return false;
}

// One row of the table. Only what is listed gets checked: an empty list expects nothing, and an
// item in neither list may end in either state.
struct Case {
    const char* what;
    std::function<void()> setup;  // flags and the items' states before
    std::function<void()> run;
    // Items expected enabled and expected disabled afterwards; buttons likewise.
    QStringList on, off;
    // Looked up by object name through Button(), not as menu items.
    std::vector<const char*> buttonsOn, buttonsOff;
};

// Adds to the menus fixture a toolbar with known buttons, so that the button passes have something
// to act on.
class EnabledTest : public MenusTest {
protected:
    // Runs once from the framework and then again for each row of the table, with no TearDown
    // between, so whatever is added here must bear being repeated.
    void SetUp() override {
        MenusTest::SetUp();
        for (const QString& key : kToolbarKeys) {
            QAction* a = form->Toolbar->addAction(key);
            a->setObjectName(key);
            a->setToolTip(key == Q("Switch1") ? Q("Switch To Velmorand Cribbage") : key);
        }
    }
};

TEST_F(EnabledTest, TheGroupSwitchesGiveTheirTables) {
    // Where a row expects a change, its setup usually puts the items in the opposite state first,
    // so that a procedure that did nothing would fail. Rows marked "nothing" expect the setup's
    // state to survive.
    const std::vector<Case> cases = {
        {"DisableMenus: the nine menus and every button off; items untouched",
         [] { All(kTop, true); AllButtons(true); },
         [] { DisableMenus(); },
         {"menuDeal", "menuHint"}, kTop, {}, {"New Game", "Hint", "Preferences", "Switch1"}},
        {"EnableMenus: all on again",
         [] { All(kTop, false); AllButtons(false); },
         [] { EnableMenus(); },
         kTop, {}, {"New Game", "Hint", "Switch1"}, {}},
        {"EnableMenus online: buttons only, those of the offline game off again",
         [] { All(kTop, false); AllButtons(false); onlineLink.OnlineGame = true; },
         [] { EnableMenus(); },
         {}, kTop, {"Hint"}, {"New Game", "Preferences", "Switch1"}},
        {"EnableMenus with every card on the table: buttons only",
         [] { All(kTop, false); AllButtons(false); carddisp.ShowingTableCards = true; },
         [] { EnableMenus(); },
         {}, kTop, {"Hint"}, {}},
        {"EnableMenus after CloseAccess: nothing",
         [] { All(kTop, false); AllButtons(false); shell.AccessClosed = true; },
         [] { EnableMenus(); },
         {}, kTop, {}, {"Hint"}},
        {"StartMenusEnabled(false), only the start click awaited",
         [] { All(kStartGroup + kPlayerChanges + kOnlineItems, true); },
         [] { StartMenusEnabled(false); },
         kPlayerChanges, kStartGroup + kOnlineItems, {"Hint", "Preferences"}, {"New Game", "Restart Round"}},
        {"StartMenusEnabled(false) with the cut pending",
         [] { All(kStartGroup + kPlayerChanges, true); game.CutState = 1; },
         [] { StartMenusEnabled(false); },
         {}, kStartGroup + kPlayerChanges, {}, {"New Game", "Restart Round"}},
        {"StartMenusEnabled(true): the Online menu as offline",
         [] { All(kStartGroup + kPlayerChanges + kOnlineItems, false); },
         [] { StartMenusEnabled(true); },
         kStartGroup + kPlayerChanges + QStringList{"menuolprefpanel", "menuOnlineSeek", "menuonlinestatus"},
         {"menuonlinechat", "menuonlinedisconnect"}, {"New Game", "Restart Round"}, {}},
        {"StartMenusEnabled during an online game: nothing",
         [] { All(kStartGroup, true); onlineLink.OnlineGame = true; },
         [] { StartMenusEnabled(false); },
         kStartGroup, {}, {}, {}},
        {"OnlineMenusEnable(false) when connected",
         [] { All(kOnlineGroup, true); AllButtons(true); onlineLink.OnlineGame = true; },
         [] { OnlineMenusEnable(false); },
         {"menuHint", "menuGame", "menuView"}, kOnlineGroup, {"Hint"},
         {"New Game", "Restart Round", "ChangeName", "Preferences", "Update", "Switch1"}},
        {"OnlineMenusEnable(true) when the link closes, start button armed",
         [] { All(kOnlineGroup, false); AllButtons(false); game.StartButtonArmed = true; },
         [] { OnlineMenusEnable(true); },
         kOnlineGroup, {}, {"ChangeName", "Preferences", "Update", "Switch1"}, {"New Game", "Restart Round", "Hint"}},
        {"OnlineMenusEnable at shutdown: nothing",
         [] { All(kOnlineGroup, true); players.PlayerName = Q("!!!Finishing!!!"); },
         [] { OnlineMenusEnable(false); },
         kOnlineGroup, {}, {}, {}},
        {"OnlineMenusEnable after CloseAccess: nothing",
         [] { All(kOnlineGroup, true); shell.AccessClosed = true; },
         [] { OnlineMenusEnable(false); },
         kOnlineGroup, {}, {}, {}},
        {"ClearMustWait releases input and the busy snapshot, and enables the menus",
         [] { All(kTop, false); tableInput.MouseInhibited = true; menus.MenuBusy = true; },
         [] {
             // MouseInhibited and MenuBusy are not item states, so they are checked here inside
             // run; the lists after it cover the menus.
             ClearMustWait();
             EXPECT_FALSE(tableInput.MouseInhibited);
             EXPECT_FALSE(menus.MenuBusy);
         },
         kTop, {}, {}, {}},
        {"ClearMustWait while hosting: released, menus left",
         [] { All(kTop, false); tableInput.MouseInhibited = true; menus.MenuBusy = true; onlineLink.Hosting = true; },
         [] {
             // Hosting holds back only the menus: both flags are still released, while the nine
             // menus stay off.
             ClearMustWait();
             EXPECT_FALSE(tableInput.MouseInhibited);
             EXPECT_FALSE(menus.MenuBusy);
         },
         {}, kTop, {}, {}},
        {"ClearMustWait during automatic play completes a deferred own drop only",
         [] {
             // All nine start disabled, so the four expected on afterwards can only have been
             // enabled by the link's tear-down.
             All(kTop, false);
             tableInput.MouseInhibited = true;
             menus.MenuBusy = true;
             autoPlay.AutoPlayActive = true;
             // 1 is the player's own deferred drop; the row for the peer's drop uses 2.
             onlineLink.DropPending = 1;
             onlineLink.OnlineGame = true;
         },
         [] {
             std::vector<QString> sent;
             // Records what goes out over the link, joining code and data, so the check below sees
             // the whole message but not where it is divided.
             SetLinkPort({[&](const QString& code, const QString& data) { sent.push_back(code + data); }, {}, {}});
             ClearMustWait();
             // The port's function refers to the local vector, so it must be taken out before this
             // lambda returns.
             SetLinkPort({});
             EXPECT_EQ(sent, std::vector<QString>{Q("EXOK")});
             EXPECT_FALSE(onlineLink.OnlineGame);  // torn down: the link is back at its start
             EXPECT_EQ(onlineLink.DropPending, 0);
             EXPECT_EQ(onlineLink.disconnects, 1);
             // Automatic play keeps its hold on the input: unlike in the rows above, neither flag
             // is released, though the drop is completed.
             EXPECT_TRUE(tableInput.MouseInhibited);
             EXPECT_TRUE(menus.MenuBusy);
         },
         // The link's tear-down gives the online group back; the rest stays off.
         {"menuPlayer", "menuEdit", "menuAdmin", "menuexplore"},
         {"menuGame", "menuOnline", "menuView", "menuAssistant", "menuHelp"},
         {}, {}},
        {"ClearMustWait completes the peer's deferred drop",
         [] { onlineLink.DropPending = 2; },
         [] {
             // Nothing is sent to a recording port here; the row checks that the link was
             // disconnected once and that LinkDropped is not left set.
             ClearMustWait();
             EXPECT_EQ(onlineLink.disconnects, 1);
             EXPECT_FALSE(onlineLink.LinkDropped);
         },
         kTop, {}, {}, {}},
        {"CheckGameMenu, game 1 without tournament dealing",
         [] { game.GameNo = 1; prefs.TournamentSequenceCode = -1; },
         [] {
             // CheckGameMenu changes visibility, not the enabled state, so these rows check inside
             // run and leave their lists empty. The separator nonesuch33 shows as long as menuDeal
             // or menuReplicate does.
             CheckGameMenu();
             EXPECT_TRUE(MenuVisible(Q("menuDeal")));
             EXPECT_FALSE(MenuVisible(Q("menuReplicate")));
             EXPECT_TRUE(MenuVisible(Q("nonesuch33")));
         },
         {}, {}, {}, {}},
        {"CheckGameMenu, game 1 with tournament dealing: the separator goes too",
         [] { game.GameNo = 1; prefs.TournamentSequenceCode = 4; },
         [] {
             // With GameNo 1 there is no menuReplicate, and with code 4 no menuDeal, so the
             // separator would stand alone and is hidden.
             CheckGameMenu();
             EXPECT_FALSE(MenuVisible(Q("menuDeal")));
             EXPECT_FALSE(MenuVisible(Q("menuReplicate")));
             EXPECT_FALSE(MenuVisible(Q("nonesuch33")));
         },
         {}, {}, {}, {}},
        {"CheckGameMenu, game 2 with tournament dealing",
         [] { game.GameNo = 2; prefs.TournamentSequenceCode = 4; },
         [] {
             // From game 2 menuReplicate is there, which is enough to keep the separator although
             // menuDeal is hidden.
             CheckGameMenu();
             EXPECT_FALSE(MenuVisible(Q("menuDeal")));
             EXPECT_TRUE(MenuVisible(Q("menuReplicate")));
             EXPECT_TRUE(MenuVisible(Q("nonesuch33")));
         },
         {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Names the row in each failure message, since all rows share the same checks below.
        SCOPED_TRACE(c.what);
        // Rows set flags such as AccessClosed or PlayerName and do not put them back, so the
        // fixture is set up afresh before each one.
        SetUp();
        c.setup();
        c.run();
        for (const QString& n : c.on) EXPECT_TRUE(MenuEnabled(n)) << n.toStdString();
        for (const QString& n : c.off) EXPECT_FALSE(MenuEnabled(n)) << n.toStdString();
        for (const char* k : c.buttonsOn) EXPECT_TRUE(Button(k)) << k;
        for (const char* k : c.buttonsOff) EXPECT_FALSE(Button(k)) << k;
        // Checked within the loop, so that an error is reported under the row that caused it.
        EXPECT_TRUE(UnhandledErrors().empty());
    }
}

TEST_F(EnabledTest, StartMenusEnabledRecomputesTheBusySnapshotAndClearsTheSpokenCommand) {
    // Enabling the menus does not by itself mean not busy: with the input inhibited, MenuBusy must
    // come out true even from StartMenusEnabled(true).
    tableInput.MouseInhibited = true;
    StartMenusEnabled(true);
    EXPECT_TRUE(menus.MenuBusy);
    EXPECT_EQ(speech.resets, 1);
}

TEST_F(EnabledTest, WithoutButtonsTheButtonPassesDoNothing) {
    // Removes every action SetUp added, leaving the toolbar empty.
    form->Toolbar->clear();
    DisableMenus();
    OnlineMenusEnable(false);
    // Comes last on purpose: menuGame was turned off by DisableMenus, so finding it on shows that
    // the menu part still works with no buttons.
    EnableMenus();
    EXPECT_TRUE(UnhandledErrors().empty());
    EXPECT_TRUE(MenuEnabled(Q("menuGame")));
}

}  // namespace
