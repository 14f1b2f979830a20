// What each menu does when it opens: the spoken command cleared, MenuBusy by the busy or the Help rule, the
// items it brings up to date; the busy guard of the commands.
#include <QToolBar>

#include "menus_fixture.h"

namespace {

// The busy flags of one case and what each rule makes of them.
struct BusyCase {
    // The first four flags and the cut state are inputs. The test copies them into the program's
    // globals before it opens a menu.
    bool inDoEvents, inhibited, autoActive, playerMode;
    int cutState;
    // The two expected values of MenuBusy: busy after opening one of the eight ordinary menus,
    // help after opening the Help menu in the same state.
    bool busy, help;
};

TEST_F(MenusTest, EveryOpeningClearsTheSpokenCommandAndTakesTheBusySnapshot) {
    // In these rows busy is set as soon as one of the first three flags is. Help is busy only at
    // cut state 0, and then either for blocked input with automatic play off or for automatic play
    // with playerMode set. The seventh row has input blocked as well, but automatic play without
    // playerMode keeps Help usable.
    const BusyCase cases[] = {
        {false, false, false, false, 0, false, false},
        {true, false, false, false, 0, true, false},   // another handler waits: Help still works
        {false, true, false, false, 0, true, true},    // table input blocked
        {false, true, false, false, 1, true, false},   // ... but the cut is awaited
        {false, false, true, false, 0, true, false},   // AutoStep: Help works
        {false, false, true, true, 0, true, true},     // AutoPlay proper
        {false, true, true, false, 0, true, false},    // blocked during AutoStep
        {false, false, true, true, 2, true, false},
    };
    const char* busyMenus[] = {"menuGame", "menuOnline", "menuPlayer", "menuEdit", "menuView", "menuAssistant",
                               "menuexplore", "menuAdmin"};
    // Each row writes all five flags, so no row depends on what the one before it left behind.
    for (const BusyCase& c : cases) {
        general.InDoEvents = c.inDoEvents;
        tableInput.MouseInhibited = c.inhibited;
        autoPlay.AutoPlayActive = c.autoActive;
        autoPlay.AutoPlayerMode = c.playerMode;
        game.CutState = c.cutState;
        for (const char* m : busyMenus) {
            // Start from the opposite of the expected value: the check below then passes only if
            // opening the menu really wrote the flag.
            menus.MenuBusy = !c.busy;
            speech.resets = 0;
            Open(m);
            EXPECT_EQ(menus.MenuBusy, c.busy) << m;
            EXPECT_EQ(speech.resets, 1) << m;
        }
        menus.MenuBusy = !c.help;
        Open("menuHelp");
        EXPECT_EQ(menus.MenuBusy, c.help) << c.inDoEvents << c.inhibited << c.autoActive << c.playerMode;
    }
    // The popup leaves the snapshot as it was.
    menus.MenuBusy = true;
    tableInput.MouseInhibited = false;
    Open("menuPopup");
    EXPECT_TRUE(menus.MenuBusy);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(MenusTest, TheGameMenuNamesTheRoundAndTheGameOnOpening) {
    struct Case {
        int round, game;
        bool terminate;
        const char *restart, *restartGame, *deal, *replicate, *quit;
    };
    // Only round 1 is named by number; rounds 0 and 2 both give "Round...". The replicate caption
    // counts back one game: with GameNo 3 it reads "Game 2 As Game 3". The terminate flag alone
    // adds "(Sleep)" to the exit caption.
    const Case cases[] = {
        {1, 1, false, "&Restart Round 1", "Restart &Game 1", "Redeal Fre&sh Game 1", "Re&plicate Game 0 As Game 1",
         "E&xit"},
        {2, 3, true, "&Restart Round...", "Restart &Game 3", "Redeal Fre&sh Game 3", "Re&plicate Game 2 As Game 3",
         "E&xit (Sleep)"},
        {0, 12, false, "&Restart Round...", "Restart &Game 12", "Redeal Fre&sh Game 12",
         "Re&plicate Game 11 As Game 12", "E&xit"},
    };
    for (const Case& c : cases) {
        game.RoundNo = c.round;
        game.GameNo = c.game;
        menus.menuTerminate = c.terminate;
        Open("menuGame");
        EXPECT_EQ(MenuCaption(Q("menuRestartRound")), Q(c.restart));
        EXPECT_EQ(MenuCaption(Q("menuRestartgame")), Q(c.restartGame));
        EXPECT_EQ(MenuCaption(Q("menuDeal")), Q(c.deal));
        EXPECT_EQ(MenuCaption(Q("menuReplicate")), Q(c.replicate));
        EXPECT_EQ(MenuCaption(Q("MenuQuit")), Q(c.quit));
    }
}

TEST_F(MenusTest, ReplayThisRoundIsOffOnlineAndWhileTheStartButtonWaits) {
    // Columns: online, Start button armed, expected state. Either condition alone is enough to
    // turn the item off.
    const std::vector<std::tuple<bool, bool, bool>> cases = {
        {false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const auto& [online, armed, enabled] : cases) {
        onlineLink.OnlineGame = online;
        game.StartButtonArmed = armed;
        SetMenuEnabled(Q("menuRestartRound"), !enabled);  // whatever another procedure left
        Open("menuGame");
        EXPECT_EQ(MenuEnabled(Q("menuRestartRound")), enabled) << online << armed;
    }
}

TEST_F(MenusTest, ThePlayerMenuSetsTheUndoItemsAndTheAutoPlayCaption) {
    struct Case {
        int hilites;
        bool canUndo, turnSaving;
        int prevReturn, turn;
        bool undo, returnTurn;
    };
    // Undo needs a selected card or CanUndo, and one row shows each. The first and fourth rows
    // differ only in turn saving, so that setting alone turns the return item off. In the others
    // it is off with a previous return turn of 0, of -99, or equal to the current turn (5 and 5).
    const Case cases[] = {
        {0, false, true, 2, 5, false, true},  {1, false, true, 0, 5, true, false},
        {0, true, true, 5, 5, true, false},   {0, false, false, 2, 5, false, false},
        {0, false, true, -99, 1, false, false},
    };
    for (const Case& c : cases) {
        game.HiliteCount = c.hilites;
        statusbar.CanUndo = c.canUndo;
        // The preference is stored as a negative, so the table's turnSaving column goes in
        // inverted.
        prefs.NoTurnSave = !c.turnSaving;
        game.PrevReturnTurn = c.prevReturn;
        game.TurnNo = c.turn;
        Open("menuPlayer");
        EXPECT_EQ(MenuEnabled(Q("menuPlayerUndo")), c.undo);
        EXPECT_EQ(MenuEnabled(Q("menuReturnTurn")), c.returnTurn) << c.prevReturn << " " << c.turn;
        EXPECT_FALSE(MenuEnabled(Q("menuPlayerUndoAction")));  // not touched here
    }
    // The Assist menu's AutoPlay item reads as the last Player menu left it.
    onlineLink.OnlineGame = true;
    Open("menuPlayer");
    EXPECT_EQ(MenuCaption(Q("menuAutoPlay")), Q("AutoLoop"));
    autoPlay.AutoPlayActive = true;
    Open("menuPlayer");
    EXPECT_EQ(MenuCaption(Q("menuAutoPlay")), Q("Stop AutoLoop"));
    Open("menuAssistant");
    EXPECT_EQ(MenuCaption(Q("menuAutoPlay")), Q("Stop AutoLoop"));
    // Online play and AutoPlayActive are both still set here, yet a disabled item gets the plain
    // caption back instead of "Stop AutoLoop".
    SetMenuEnabled(Q("menuAutoPlay"), false);
    Open("menuPlayer");
    EXPECT_EQ(MenuCaption(Q("menuAutoPlay")), Q("&AutoPlay"));
}

TEST_F(MenusTest, ThePreferencesViewAndExploreMenusUpdateTheirItems) {
    players.PlayerName = Q("Ann");
    Open("menuEdit");
    EXPECT_EQ(MenuCaption(Q("menuregreset")), Q("Reset Preferences for Ann"));

    prefs.NoRulesPanel = true;
    prefs.EnableToolbar = true;
    Open("menuView");
    EXPECT_FALSE(MenuEnabled(Q("menuRulesBonuses")));
    EXPECT_EQ(MenuCaption(Q("menuenabletoolbar")), Q("Show &Toolbar"));  // the bar is hidden
    form->Toolbar->show();
    prefs.NoRulesPanel = false;
    Open("menuView");
    EXPECT_TRUE(MenuEnabled(Q("menuRulesBonuses")));
    EXPECT_EQ(MenuCaption(Q("menuenabletoolbar")), Q("Hide &Toolbar"));
    // The bar is hidden again but EnableToolbar is now off. An opening that still updated the
    // caption would turn it to "Show", so the unchanged "Hide" shows that it was skipped.
    form->Toolbar->hide();
    prefs.EnableToolbar = false;
    Open("menuView");
    EXPECT_EQ(MenuCaption(Q("menuenabletoolbar")), Q("Hide &Toolbar"));  // left alone

    // These five items follow RoundIdle in both directions: off while the round is idle, on again
    // once it is not.
    const char* explore[] = {"menuswitch", "menuRecall", "menudeduce", "menurecded", "menuShowDistribution"};
    game.RoundIdle = true;
    // Enabled beforehand, so that the check after the opening shows an idle round does not switch
    // this item off.
    SetMenuEnabled(Q("menudoctorhand"), true);
    Open("menuexplore");
    for (const char* n : explore) EXPECT_FALSE(MenuEnabled(Q(n))) << n;
    EXPECT_TRUE(MenuEnabled(Q("menudoctorhand")));
    EXPECT_TRUE(MenuEnabled(Q("menudeadanal")));
    game.RoundIdle = false;
    Open("menuexplore");
    for (const char* n : explore) EXPECT_TRUE(MenuEnabled(Q(n))) << n;
}

TEST_F(MenusTest, TheOnlineMenuFollowsTheConnection) {
    // The order matters: position i here is matched with enabled[i] in each row below.
    const char* items[] = {"menuolprefpanel", "menuOnlinePrefs",      "menuonlinedirecthost", "menuonlinedirectguest",
                           "menuOnlineSeek",  "menuonlinechat",       "menuAutopilot",        "menuonlinestatus",
                           "menuonlinedisconnect"};
    struct Case {
        const char* state;
        bool hosting, online, sending;
        int playStatus;
        // An input, not an expectation: the caption is set before the menu opens and decides
        // whether the autopilot item stays usable.
        const char* autopilotCaption;
        bool enabled[9];
    };
    // Compared with the plain online row, sending or play status 5 turns off only the autopilot
    // item. The last row also has play status 5, but its caption "&AutoPilot Off" keeps the item
    // enabled, so that a running autopilot can be stopped.
    const Case cases[] = {
        {"offline", false, false, false, 2, "&AutoPilot", {1, 1, 1, 1, 1, 0, 0, 1, 0}},
        {"hosting", true, false, false, 2, "&AutoPilot", {1, 1, 0, 0, 0, 0, 0, 1, 1}},
        {"online", false, true, false, 2, "&AutoPilot", {0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"online, sending", false, true, true, 2, "&AutoPilot", {0, 0, 0, 0, 0, 1, 0, 1, 1}},
        {"online, opponent's turn", false, true, false, 5, "&AutoPilot", {0, 0, 0, 0, 0, 1, 0, 1, 1}},
        {"online, autopilot on", false, true, false, 5, "&AutoPilot Off", {0, 0, 0, 0, 0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        onlineLink.Hosting = c.hosting;
        onlineLink.OnlineGame = c.online;
        onlineLink.Transmitting = c.sending;
        game.PlayStatus = c.playStatus;
        SetMenuCaption(Q("menuAutopilot"), Q(c.autopilotCaption));
        Open("menuOnline");
        for (int i = 0; i < 9; ++i) EXPECT_EQ(MenuEnabled(Q(items[i])), c.enabled[i]) << c.state << ": " << items[i];
    }
    // With a cut pending nothing changes.
    for (const char* n : items) SetMenuEnabled(Q(n), true);
    // The last row left the game online, where an update would disable the first five items.
    // Finding them still enabled shows that the opening changed nothing.
    game.CutState = 1;
    Open("menuOnline");
    for (const char* n : items) EXPECT_TRUE(MenuEnabled(Q(n))) << n;
}

TEST_F(MenusTest, ThePopupClearsTheRefusalOnlyWhileInputIsFree) {
    statusField.StatusMessage = Q("Wait for your turn.");
    // The same message is tried twice: it survives the opening while input is blocked and is
    // emptied by the next one, after the block is lifted.
    tableInput.MouseInhibited = true;
    Open("menuPopup");
    EXPECT_EQ(statusField.StatusMessage, Q("Wait for your turn."));
    tableInput.MouseInhibited = false;
    Open("menuPopup");
    EXPECT_TRUE(statusField.StatusMessage.isEmpty());
}

TEST_F(MenusTest, ABusyMenuRefusesItsCommandsWithTheBellAloneUntilClearMustWait) {
    tableInput.MouseInhibited = true;
    Open("menuGame");
    tableInput.MouseInhibited = false;  // the snapshot stays
    ASSERT_TRUE(menus.MenuBusy);
    // A copy of the whole game state, compared after the three refused commands to show that none
    // of them changed it before ringing.
    const GameState before = game;
    Pick("menuDeal");
    Pick("menuRestartgame");
    Pick("menuReplicate");
    EXPECT_EQ(sound.bellsRung, 3);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(game == before);
    // Also from elsewhere than the menu (the toolbar, a spoken command).
    ClickmenuHint();
    ClickmenuRecall(1);
    EXPECT_EQ(sound.bellsRung, 5);
    EXPECT_TRUE(boxes.empty());
    ClearMustWait();
    EXPECT_FALSE(menus.MenuBusy);
    game.StockPtr = -1;
    ClickmenuHint();
    // The count stays at 5: once ClearMustWait has reset the flag, the same command no longer
    // rings.
    EXPECT_EQ(sound.bellsRung, 5);
}

TEST_F(MenusTest, ExitWhileBusyRingsOfflineAndProceedsOnline) {
    menus.MenuBusy = true;
    // Nonzero at the start, so the 0 checked below shows that even a refused Exit resets the
    // switch target.
    session.SwitchTarget = 5;
    Pick("MenuQuit");
    EXPECT_EQ(sound.bellsRung, 1);
    EXPECT_EQ(session.SwitchTarget, 0);
    EXPECT_TRUE(tray.calls.isEmpty());
    onlineLink.OnlineGame = true;
    // MenuBusy has not been reset since the refusal. Only OnlineGame differs, and now the exit
    // goes through to the tray without a second bell.
    Pick("MenuQuit");
    EXPECT_EQ(sound.bellsRung, 1);
    EXPECT_EQ(tray.calls, QStringList{"SleepExit"});
}

}  // namespace
