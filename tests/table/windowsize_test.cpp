#include "table_fixture.h"

#include "prefs/options.h"
#include "shell/entrystate.h"

namespace {
// The window's size and place worked on the window model alone: no main window, a fixed screen.
class WindowSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFixedMetrics(true);
        layout = {};
        cardsize = {};
        autoPlay = {};
        shell.StartupComplete = false;
        prefs = DefaultPrefs();
        players.PlayerName = QStringLiteral("alice");
        // A 1280 x 1024 screen with a 30-pixel taskbar at the bottom.
        layout.screenWidth = 1280;
        layout.screenHeight = 1024;
        layout.freeWidth = 1280;
        layout.freeHeight = 994;
        SetScreenRes();
    }
    static QString Stored(const char* name) { return IniReadString(players.PlayerName, name, QStringLiteral("none")); }
};

TEST_F(WindowSizeTest, PresetsFitTheFreeScreenAndStandCentred) {
    EXPECT_EQ(layout.MaxScreenRes, 1280);
    EXPECT_EQ(RealScreenHeight(), 994.0 * 15);
    struct Case {
        void (*preset)();
        int left, top, width, height, res;
        bool LayoutState::*flag;
    };
    const Case cases[] = {
        {SwitchToRes640, 320, 257, 640, 480, 480, &LayoutState::Res640},
        {SwitchToRes800, 240, 197, 800, 600, 600, &LayoutState::Res800},
        {SwitchToRes1024, 128, 113, 1024, 768, 768, &LayoutState::Res1024},
        {SwitchToRes1280, 0, 16, 1280, 962, 1024, &LayoutState::Res1280},  // three quarters of 1280, + 2 for the menu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.res);
        c.preset();
        EXPECT_EQ(QRect(MainOuterLeft(), MainOuterTop(), MainOuterWidth(), MainOuterHeight()),
                  QRect(c.left, c.top, c.width, c.height));
        EXPECT_EQ(layout.CurrentRes, c.res);
        EXPECT_TRUE(layout.*c.flag);
        EXPECT_FALSE(layout.ResCustom);
        EXPECT_FALSE(layout.ResSwitchPending);
        EXPECT_EQ(layout.savedWidth, c.width * 15);  // the bounds are kept
    }
}

TEST_F(WindowSizeTest, TheCustomSizeIsKeptAsFarAsTheScreenAllows) {
    prefs.CustomWidth = 900;
    prefs.CustomHeight = 800;
    SwitchToResCustom();
    EXPECT_EQ(MainOuterWidth(), 900);
    EXPECT_EQ(MainOuterHeight(), 677);  // three quarters of the width and the menu-bar allowance
    EXPECT_TRUE(layout.ResCustom);
    EXPECT_EQ(layout.CurrentRes, 800);
    EXPECT_EQ(layout.CustomSizeCaption, QStringLiteral("Custom (900 x 800)"));
}

TEST_F(WindowSizeTest, AManualResizeIsAPresetOnlyAtItsExactSize) {
    MoveMainWindow(10, 10, 1024, 768);
    CheckWindowSizeSetting();
    EXPECT_TRUE(layout.Res1024);
    EXPECT_FALSE(layout.ResCustom);
    MoveMainWindow(10, 10, 1024, 767);
    CheckWindowSizeSetting();
    EXPECT_FALSE(layout.Res1024);
    EXPECT_TRUE(layout.ResCustom);
    EXPECT_EQ(layout.CustomSizeCaption, QStringLiteral("Custom (1024 x 767)"));
    EXPECT_EQ(Stored("CustomWidth"), QStringLiteral("1024"));
    EXPECT_EQ(Stored("CustomHeight"), QStringLiteral("767"));
}

TEST_F(WindowSizeTest, MaximiseRemembersTheSizeAndRestoreAppliesIt) {
    SwitchToRes800();
    ResizeWindow(0);
    SetMainWindowState(2);
    ResizeWindow(2);
    EXPECT_EQ(Stored("LastNonMaxRes"), QStringLiteral("600"));
    MoveMainWindow(0, 0, 1280, 994);
    SetMainWindowState(0);
    ResizeWindow(0);
    EXPECT_TRUE(layout.Res800);
    EXPECT_EQ(MainOuterWidth(), 800);
    EXPECT_EQ(MainOuterHeight(), 600);

    // From a custom size 0 is written and the custom size comes back.
    prefs.CustomWidth = 700;
    prefs.CustomHeight = 500;
    SwitchToResCustom();
    SetMainWindowState(2);
    ResizeWindow(2);
    EXPECT_EQ(Stored("LastNonMaxRes"), QStringLiteral("0"));
    SetMainWindowState(0);
    ResizeWindow(0);
    EXPECT_TRUE(layout.ResCustom);
    EXPECT_EQ(MainOuterWidth(), 700);

    // Maximising while already counted as maximised writes nothing.
    IniWrite(players.PlayerName, QStringLiteral("LastNonMaxRes"), 768, -999);
    layout.CurrentRes = -1;
    SetMainWindowState(2);
    ResizeWindow(2);
    EXPECT_EQ(Stored("LastNonMaxRes"), QStringLiteral("768"));
}

TEST_F(WindowSizeTest, TheTutorialAndAutoPlayUndoTheUsersChange) {
    SwitchToRes800();
    ResizeWindow(0);
    autoPlay.TutorialActive = true;
    SetMainWindowState(2);
    ResizeWindow(2);
    EXPECT_EQ(MainWindowState(), 0);
    autoPlay.TutorialActive = false;
    autoPlay.AutoPlayActive = true;
    MoveMainWindow(5, 5, 900, 700);
    ResizeWindow(0);
    EXPECT_EQ(QRect(MainOuterLeft(), MainOuterTop(), MainOuterWidth(), MainOuterHeight()),
              QRect(240, 197, 800, 600));  // the saved bounds
}

TEST_F(WindowSizeTest, ALeftTaskbarNarrowsTheFreeScreen) {
    layout.freeWidth = 1220;
    layout.freeHeight = 1024;
    EXPECT_EQ(RealScreenWidth(), 1220.0 * 15);
    SwitchToRes1024();
    EXPECT_EQ(MainOuterLeft(), 98);  // half the free width that is left
    // A window taller than the screen stands at the top.
    layout.freeHeight = 700;
    SwitchToRes1024();
    EXPECT_EQ(MainOuterTop(), 0);
    EXPECT_EQ(MainOuterHeight(), 700);
}

TEST_F(WindowSizeTest, TableCenterWithoutAWindowIsZero) {
    EXPECT_EQ(TableCenter(300, 15), 0);
    EXPECT_EQ(TableCenter(300, 1), 0);
}

using WindowTest = TableTest;

TEST_F(WindowTest, TableCenterCentresOverTheMatAndNotWhileMinimised) {
    MoveMainWindow(100, 50, 800, 600);
    AdjustTableLayout();
    EXPECT_EQ(TableCenter(200, 1), 73 + (646 - 200) / 2 + 4);
    EXPECT_EQ(TableCenter(200 * 15, 15), 100 * 15 + 15 * 73 + (15 * 646 - 3000) / 2 + 15 * 4);
    form->showMinimized();
    EXPECT_EQ(TableCenter(200, 1), 0);
}
}  // namespace
