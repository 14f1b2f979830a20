// The status bar, the banners, the rules panel, the scoresheet and the window's background on the real window.
#include <QLabel>

#include "windowfixture.h"

namespace {
// Puts the panels and banners at fixed rectangles, so that clicks can be aimed inside, on the edge
// of and outside them. The twenty preference pages get the node numbers 100 to 119, so the page
// opened can be read back from ConfigStartOption: page 13 gives 113.
class SurfacesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Left 600 plus width 150 is 750, and top 100 plus height 200 is 300. The background
        // clicks at 750, 300 and 751, 300 are measured against these bounds.
        window->picRules->setGeometry(600, 100, 150, 200);
        window->picRules->show();
        window->picScoresheet->setGeometry(600, 320, 150, 200);
        window->picScoresheet->show();
        window->picBanner[0]->setGeometry(0, 0, 100, 20);
        window->picBanner[1]->setGeometry(700, 0, 100, 20);
        for (int i = 0; i <= 19; ++i) config.PanelTreeNode[i] = 100 + i;
    }
};
}  // namespace

// Each page opened is added to menus.configured, so one list checks five clicks in order: the
// scoresheet 14, the rules panel 13, the rules panel while it shows the scores 14, and two clicks
// on the background 13 each.
TEST_F(SurfacesTest, RightClicksOpenThePreferencesAtTheirPagesOrThePopup) {
    Click(window->picScoresheet, Qt::RightButton);
    Click(window->picRules, Qt::RightButton);
    game.ScorePanelShown = true;
    Click(window->picRules, Qt::RightButton);
    // The background inside the rules panel's place opens Rules whatever the panel shows, bounds included.
    Click(window->Surface, Qt::RightButton, 750, 300);
    // The panel is hidden now, but its rectangle still counts. The next click hits the top left
    // corner, the one before hit the far corner, and 751 further down is one pixel too far.
    window->picRules->hide();
    Click(window->Surface, Qt::RightButton, 600, 100);
    EXPECT_EQ(menus.configured, (QList<int>{14, 13, 14, 13, 13}));
    EXPECT_EQ(config.ConfigStartOption, 113);
    EXPECT_EQ(mainForm.popupsShown, 0);
    // Outside it, and on either banner: the popup without a Discard item.
    Click(window->Surface, Qt::RightButton, 751, 300);
    Click(window->picBanner[0], Qt::RightButton);
    Click(window->picBanner[1], Qt::RightButton);
    EXPECT_EQ(mainForm.popupsShown, 3);
    EXPECT_EQ(statusbar.popupsPrepared, (QList<int>{-1, -1, -1}));
    // The tutorial bar's labels have no handlers: a right-click on them is not the background's.
    window->Label1[0]->setGeometry(10, 540, 200, 18);
    window->Label1[0]->show();
    Click(window->Label1[0], Qt::RightButton);
    EXPECT_EQ(mainForm.popupsShown, 3);
    // Left clicks on these do nothing.
    Click(window->picScoresheet, Qt::LeftButton);
    Click(window->Surface, Qt::LeftButton, 300, 300);
    Click(window->picBanner[1], Qt::LeftButton);
    EXPECT_EQ(menus.configured.size(), 5);
    EXPECT_EQ(mainForm.popupsShown, 3);
}

TEST_F(SurfacesTest, RightClicksDoNothingWhileInhibitedOrWhileACardFloats) {
    // Each round sets one obstacle and lifts the other: round 0 inhibits the mouse with no card
    // shown, round 1 shows the card with the mouse free. Either one alone must stop all four
    // right-clicks.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "inhibited" : "card floats");
        tableInput.MouseInhibited = round == 0;
        window->picFloatCard->setVisible(round == 1);
        Click(window->picScoresheet, Qt::RightButton);
        Click(window->picRules, Qt::RightButton);
        Click(window->picBanner[0], Qt::RightButton);
        Click(window->Surface, Qt::RightButton, 300, 300);
        EXPECT_TRUE(menus.configured.isEmpty());
        EXPECT_EQ(mainForm.popupsShown, 0);
    }
    // A left click on the rules panel still flips it, inhibited and with a card in flight.
    tableInput.MouseInhibited = true;
    // The floating card is still shown from the second round, so both obstacles hold at once for
    // this click.
    Click(window->picRules, Qt::LeftButton);
    EXPECT_EQ(menus.rulesToggles, 1);
}

TEST_F(SurfacesTest, HoveringClearsTheStatusBarHighlightExceptWhileAsleep) {
    Move(window->Surface, Qt::NoButton, 300, 300);
    Move(window->picBanner[1], Qt::NoButton, 5, 5);
    Move(window->picRules, Qt::NoButton, 5, 5);
    Move(window->picScoresheet, Qt::NoButton, 5, 5);
    EXPECT_EQ(statusbar.hiliteClears, 4);
    // The four moves above cleared the highlight once each. With the program in the tray the count
    // must stay at four.
    tray.InTray = true;
    Move(window->Surface, Qt::NoButton, 514, 10);
    EXPECT_EQ(statusbar.hiliteClears, 4);
}

TEST_F(SurfacesTest, StatusBarClickReachesTheButtonsAndEndsTheBusyState) {
    mouseAct.statusItem = 2;
    Click(window->picStatusBar, Qt::LeftButton, 40, 12);
    // Each recorded call begins with the button, 1 for the left one, and ends with the point of
    // the click, here 40, 12.
    EXPECT_EQ(mouseAct.calls, (QStringList{"StatusBarMouseDown 1 0 40 12", "StatusBarMouseUp 1 0 40 12"}));
    EXPECT_TRUE(mainForm.MouseDownSeen);
    EXPECT_FALSE(tableInput.MouseInhibited);
    EXPECT_FALSE(tableInput.MouseUpBusy);
    EXPECT_FALSE(tableInput.ActionBusy);
}

TEST_F(SurfacesTest, StatusBarPressOutsideEveryItemOnlyMarksThePress) {
    // The item number decides what the press does: 0 means that the pointer is over no item.
    mouseAct.statusItem = 0;
    Click(window->picStatusBar, Qt::LeftButton);
    EXPECT_TRUE(mouseAct.calls.isEmpty());
    EXPECT_TRUE(mainForm.MouseDownSeen);
}

TEST_F(SurfacesTest, StatusBarRefusesDuringTheOpponentsTurnAndDropsTheRelease) {
    mouseAct.statusItem = 1;
    game.PlayStatus = 5;
    tableInput.MouseInhibited = true;
    Press(window->picStatusBar, Qt::LeftButton);
    EXPECT_EQ(statusField.StatusMessage, QStringLiteral("Wait for your turn."));
    // The inhibition is lifted between press and release. So it is the refused press that makes
    // the release drop, not a flag still set at that moment.
    tableInput.MouseInhibited = false;
    Release(window->picStatusBar, Qt::LeftButton);
    EXPECT_TRUE(mouseAct.calls.isEmpty());
    EXPECT_FALSE(tableInput.ActionBusy);
    // The next click acts normally.
    Click(window->picStatusBar, Qt::LeftButton);
    EXPECT_EQ(mouseAct.calls.size(), 2);
    // Online the refusal is silent; with a cut pending the press goes through.
    mouseAct = {};
    // The reset above cleared the item together with the recorded calls, so it has to be set
    // again.
    mouseAct.statusItem = 1;
    statusField = {};
    tableInput.MouseInhibited = true;
    onlineLink.OnlineGame = true;
    Press(window->picStatusBar, Qt::LeftButton);
    EXPECT_TRUE(statusField.StatusMessage.isEmpty());
    onlineLink.OnlineGame = false;
    // MouseInhibited is still set and PlayStatus is still 5, so the pending cut alone lets this
    // press through.
    game.CutState = 1;
    Press(window->picStatusBar, Qt::LeftButton);
    EXPECT_EQ(mouseAct.calls, QStringList{"StatusBarMouseDown 1 0 10 10"});
}

TEST_F(SurfacesTest, TheChatButtonWorksOnlineWhateverIsBusyAndLeavesTheFlags) {
    onlineLink.OnlineGame = true;
    // The chat button is the last item, so its number equals ButtonCount, here 6.
    statusbar.ButtonCount = 6;
    mouseAct.statusItem = 6;
    tableInput.MouseInhibited = true;
    tableInput.ActionBusy = true;
    tableInput.MouseUpBusy = true;
    // The handler lowers two of the flags while it runs. Finding all three set after the click
    // shows that their earlier values were put back.
    mouseAct.during = [](const QString&) {
        tableInput.MouseInhibited = false;
        tableInput.MouseUpBusy = false;
    };
    Click(window->picStatusBar, Qt::LeftButton);
    EXPECT_EQ(mouseAct.calls.size(), 2);
    EXPECT_TRUE(tableInput.MouseInhibited);
    EXPECT_TRUE(tableInput.ActionBusy);
    EXPECT_TRUE(tableInput.MouseUpBusy);
}

TEST_F(SurfacesTest, DuringTheOnlineAutopilotOnlyTheChatButtonReacts) {
    onlineLink.OnlineGame = true;
    autoPlay.AutoPlayActive = true;
    autoPlay.AutoPlayerMode = true;
    statusbar.ButtonCount = 6;
    // Three of these numbers lie below the chat button's 6 and one far above it, so a test for "at
    // least 6" would let 998 through and fail here.
    for (int item : {1, 2, 5, 998}) {
        mouseAct.statusItem = item;
        Click(window->picStatusBar, Qt::LeftButton);
    }
    EXPECT_TRUE(mouseAct.calls.isEmpty());
    mouseAct.statusItem = 6;
    Click(window->picStatusBar, Qt::LeftButton);
    EXPECT_EQ(mouseAct.calls.size(), 2);
}

TEST_F(SurfacesTest, AStatusBarDoubleClickSwallowsItsReleaseAndIsCountedOutsideAutomaticPlay) {
    mouseAct.statusItem = 3;
    DoubleClick(window->picStatusBar, Qt::LeftButton);
    // A double-click ends with a release of its own, which must not act a second time, so only one
    // release is on record.
    EXPECT_EQ(Calls("StatusBarMouseUp").size(), 1);
    EXPECT_FALSE(tableInput.DoubleClicked);
    EXPECT_EQ(general.doubleClickCount, 1);
    autoPlay.AutoPlayActive = true;
    DoubleClick(window->picStatusBar, Qt::LeftButton);
    EXPECT_EQ(general.doubleClickCount, 1);
    // The fourth counted double-click shows the advisory.
    autoPlay.AutoPlayActive = false;
    tableInput.MouseInhibited = false;  // automatic play held the table
    // One double-click was counted before automatic play and none during it, so three more bring
    // the count to four.
    for (int i = 0; i < 3; ++i) DoubleClick(window->picStatusBar, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Rev Orari Advisory"));
}

TEST_F(SurfacesTest, AStatusBarReleaseInsideAnotherOneIsDropped) {
    mouseAct.statusItem = 1;
    int inner = 0;
    mouseAct.during = [&](const QString& call) {
        // The counter lets only the first release click again: it reads 0 then and 1 or more
        // later. Press calls return before they reach it. Without it, an inner release that got
        // through would start another click, and so on without end.
        if (!call.startsWith(QLatin1String("StatusBarMouseUp")) || inner++) return;
        Click(window->picStatusBar, Qt::LeftButton);
        // The flag still belongs to the outer release here. The dropped inner one must not lower
        // it.
        EXPECT_TRUE(tableInput.MouseUpBusy);
    };
    Click(window->picStatusBar, Qt::LeftButton);
    EXPECT_EQ(Calls("StatusBarMouseUp").size(), 1);
    EXPECT_FALSE(tableInput.MouseUpBusy);
}

TEST_F(SurfacesTest, StatusBarHoverMovesTheHighlightUnlessTheTableIsBusyOrTheDealButtonShows) {
    mouseAct.statusItem = 2;
    bool pointerSetInside = false;
    // Both flags are down again when Move returns, so they have to be read while the handler runs.
    mouseAct.during = [&](const QString&) { pointerSetInside = pointers.StatusBarPointerSet && tableInput.MouseInhibited; };
    Move(window->picStatusBar, Qt::NoButton, 30, 10);
    EXPECT_EQ(Calls("StatusBarMouseMove"), QStringList{"StatusBarMouseMove 0 0 30 10"});
    EXPECT_TRUE(pointerSetInside);
    EXPECT_FALSE(pointers.StatusBarPointerSet);
    EXPECT_FALSE(tableInput.MouseInhibited);
    // The two moves that follow meet one obstacle each: ActionBusy is lowered before
    // StatusBarHover is set. The count staying at 1 therefore checks both of them.
    tableInput.ActionBusy = true;
    Move(window->picStatusBar, Qt::NoButton, 31, 10);
    tableInput.ActionBusy = false;
    statusbar.StatusBarHover = true;
    Move(window->picStatusBar, Qt::NoButton, 32, 10);
    EXPECT_EQ(Calls("StatusBarMouseMove").size(), 1);
}
