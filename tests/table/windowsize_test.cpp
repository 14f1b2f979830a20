#include "table_fixture.h"

#include <QApplication>
#include <QElapsedTimer>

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

// The real window, shown as start-up shows it, with the table and mat pictures on, then resized and maximised
// as the window system does it: the window's size changes and its events arrive.
class ResizedWindowTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        PatternEffects();
        SetScreenRes();  // the platform's screen
        layout.DisplayFrozen = true;
        form->show();
        layout.DisplayFrozen = false;
        RedrawDisplay();
        Settle();
    }
    static QString Stored(const char* name) { return IniReadString(players.PlayerName, name, QStringLiteral("none")); }
    // The window's own re-checks run on short timers (a new state waits a while for its size): their events are
    // let in for longer than the longest of them, on a fast machine too.
    static void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The outer frame (fixed metrics) around the window's client size.
    int ExtraWidth() const { return MainOuterWidth() - form->width(); }
    int ExtraHeight() const { return MainOuterHeight() - form->height(); }
    void UserResize(int outerWidth, int outerHeight) {
        form->resize(outerWidth - ExtraWidth(), outerHeight - ExtraHeight());
        Settle();
    }
    // Every box where the table layout puts it for the window's outer size (standard cards, no toolbar).
    void ExpectLaidOutFor(int W, int H) {
        SCOPED_TRACE(testing::Message() << W << " x " << H);
        ASSERT_EQ(MainOuterWidth(), W);
        ASSERT_EQ(MainOuterHeight(), H);
        const int tw = W - 146 - 8, th = H - 38 - 2 * 97 - 21 - 8 + 2 + 1;
        EXPECT_EQ(form->Table->geometry(), QRect(73, 97, tw, th));
        EXPECT_EQ(form->DeckBox->geometry(), QRect(1, 98, 71, 96));
        EXPECT_EQ(form->OpponentArea->geometry(), QRect(79, 1, tw - 12, 96));
        EXPECT_EQ(form->PlayerArea->geometry(), QRect(1, 97 + th, W - 10, 96));
        EXPECT_EQ(form->DiscardArea->pos(), QPoint(75, 99));
        EXPECT_EQ(form->MeldArea->geometry().topLeft(), QPoint(75, 196));
        EXPECT_EQ(form->MeldArea->height(), 97 + th - 196 - 1);
        EXPECT_EQ(form->picStatusBar->geometry(), QRect(0, H - 38 - 21 - 8 + 2, W - 6, 21));
        EXPECT_EQ(form->picScoresheet->geometry(), QRect(73 + tw + 2, 98, 69, th - 1));
        EXPECT_EQ(form->picBanner[1]->geometry().right(), W - 8 - 2);
        // The status bar's last two rows lie below the client area, the rest above it.
        EXPECT_EQ(form->picStatusBar->geometry().bottom(), form->Surface->height() + 1);
    }
    // What the window shows at a point of its client area (below the menu bar); the shot is in device pixels.
    QRgb Shown(const QImage& shot, int x, int y) const {
        const qreal r = shot.devicePixelRatio();
        return shot.pixel(qRound(x * r), qRound(y * r));
    }
    QImage Shot() const { return form->Surface->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void ExpectWoodAt(const QImage& shot, int x, int y) const {
        EXPECT_EQ(Shown(shot, x, y), PatternAt(x, y, 37, 23)) << x << ", " << y;
    }
    void ExpectClothAt(const QImage& shot, int x, int y) const {
        const QRect mat = form->Table->geometry();
        EXPECT_EQ(Shown(shot, x, y), PatternAt(x - mat.x(), y - mat.y(), 29, 17)) << x << ", " << y;
    }
    void ExpectBarAt(const QImage& shot, int x, int y) const {
        const QRect bar = form->picStatusBar->geometry();
        EXPECT_EQ(Shown(shot, x, y), form->picStatusBar->Point(x - bar.x(), y - bar.y())) << x << ", " << y;
    }
};

TEST_F(ResizedWindowTest, ADraggedBorderLaysTheTableOutForTheNewSize) {
    ExpectLaidOutFor(800, 600);
    // Larger: the uncovered strips show the wood, the mat reaches its new corner, the bar its new bottom.
    UserResize(1000, 760);
    ExpectLaidOutFor(1000, 760);
    QImage shot = Shot();
    ExpectWoodAt(shot, 900, 60);    // right of the old width, above the scoresheet
    ExpectWoodAt(shot, 40, 650);    // below the old height, in the player's band
    ExpectWoodAt(shot, 985, 650);
    const QRect mat = form->Table->geometry();
    ExpectClothAt(shot, mat.right() - 3, mat.bottom() - 3);
    ExpectClothAt(shot, 700, 300);
    const QRect bar = form->picStatusBar->geometry();
    ExpectBarAt(shot, 5, bar.y() + 8);
    ExpectBarAt(shot, bar.right() - 20, bar.y() + 8);
    EXPECT_TRUE(form->picStatusBar->isVisible());
    EXPECT_TRUE(form->picScoresheet->isVisible());
    EXPECT_TRUE(layout.ResCustom);
    EXPECT_EQ(Stored("CustomWidth"), QStringLiteral("1000"));
    EXPECT_EQ(Stored("CustomHeight"), QStringLiteral("760"));

    // Smaller: nothing is cropped, the bar stays at the bottom.
    UserResize(700, 480);
    ExpectLaidOutFor(700, 480);
    shot = Shot();
    ExpectBarAt(shot, 5, form->picStatusBar->y() + 8);
    ExpectClothAt(shot, form->Table->geometry().right() - 3, form->Table->geometry().bottom() - 3);

    // Below the minimum the window snaps back to it.
    UserResize(400, 300);
    ExpectLaidOutFor(590, 420);
}

TEST_F(ResizedWindowTest, MaximisingLaysOutForTheScreenAndRestoringBringsThePresetBack) {
    SwitchToRes640();
    Settle();
    ASSERT_TRUE(layout.Res640);
    ExpectLaidOutFor(640, 480);
    form->showMaximized();
    Settle();
    ASSERT_EQ(MainWindowState(), 2);
    ASSERT_GT(form->width(), 640);
    ExpectLaidOutFor(MainOuterWidth(), MainOuterHeight());
    EXPECT_EQ(Stored("LastNonMaxRes"), QStringLiteral("480"));
    const QImage shot = Shot();
    ExpectWoodAt(shot, form->Surface->width() - 20, 60);
    ExpectBarAt(shot, form->picStatusBar->width() - 20, form->picStatusBar->y() + 8);
    ExpectClothAt(shot, form->Table->geometry().right() - 3, form->Table->geometry().bottom() - 3);

    form->showNormal();
    Settle();
    EXPECT_EQ(MainWindowState(), 0);
    EXPECT_TRUE(layout.Res640);
    EXPECT_EQ(layout.CurrentRes, 480);
    ExpectLaidOutFor(640, 480);
}

TEST_F(ResizedWindowTest, TheProgramsOwnSizesAreNotTakenForTheUsers) {
    SwitchToRes640();
    Settle();
    EXPECT_TRUE(layout.Res640);
    EXPECT_FALSE(layout.ResCustom);
    ExpectLaidOutFor(640, 480);
    // A preset picked while maximised: the window leaves the maximised state on the way, which is not a size of
    // the user's.
    form->showMaximized();
    Settle();
    SwitchToRes800();
    Settle();
    EXPECT_EQ(MainWindowState(), 0);
    EXPECT_TRUE(layout.Res800);
    EXPECT_FALSE(layout.ResCustom);
    EXPECT_EQ(layout.CurrentRes, 600);
    EXPECT_EQ(Stored("CustomWidth"), QStringLiteral("none"));
    ExpectLaidOutFor(800, 600);
}
}  // namespace
