/*
 * Checks the mouse pointer code through its shared state, then a few helpers. The pointer tests
 * set preference, online or automatic-play flags, request a pointer by code with SetMousePointer
 * and read back which image or system kind was applied. A repeated code is skipped unless
 * PointerBusy is set, and a forced request clears that flag, so it is set again before each one.
 * The rest covers image loading, the hit test on a window's sizing frame, and font sizes, lists
 * and substitutes.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCursor>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "game/ai/autoplaystate.h"
#include "game/moves/movesstate.h"
#include "online/linkstate.h"
#include "prefs/prefsstate.h"
#include "shell/fonter.h"
#include "shell/introstate.h"
#include "shell/messagestate.h"
#include "shell/monochromestate.h"
#include "shell/pointers.h"
#include "shell/programstate.h"

namespace {
class PointerTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        // Code 0 removes Qt's override cursor, which belongs to the whole application and would
        // otherwise last into the next test.
        SetMousePointer(0);
    }
    static void Reset() {
        ResetProgramState();
        prefs.StandardPointers = false;
        prefs.MonoMouse = false;
        prefs.NoOnlineMouse = false;
    }
};
}  // namespace

// applied counts the pointers really set, so an unchanged count proves that the second 96 was
// skipped. Kind 99 goes with a loaded image; a system pointer has its own code as kind.
TEST_F(PointerTest, SameCodeTwiceAppliesOnceUnlessForced) {
    SetMousePointer(96);
    EXPECT_EQ(pointers.appKind, 99);
    EXPECT_EQ(pointers.loadedImage, "mousepoint");
    EXPECT_EQ(pointers.PendingPointer, 96);
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(11, 6));
    const int applied = pointers.applied;
    SetMousePointer(96);
    EXPECT_EQ(pointers.applied, applied);
    pointers.PointerBusy = true;
    SetMousePointer(96);
    EXPECT_GT(pointers.applied, applied);
    EXPECT_FALSE(pointers.PointerBusy);
    SetMousePointer(11);  // a system pointer asked for by its kind
    EXPECT_EQ(pointers.appKind, 11);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetMousePointer(0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A turn changes the pointer many times: each image is read from the resources once, the black-and-white twin
// once more, and the pointer shown is still the one asked for.
TEST_F(PointerTest, EachImageIsReadOnce) {
    // These 35 forced requests give 7 reads, so later turns use images kept from the first. The
    // mono image is then asked for twice and adds one read.
    for (int turn = 0; turn < 5; ++turn) {
        for (const int code : {97, 96, 91, 95, 93, 90, 98}) {
            pointers.PointerBusy = true;
            SetMousePointer(code);
        }
    }
    EXPECT_EQ(pointers.imagesRead, 7);
    SetMousePointer(97);
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(16, 15));
    prefs.MonoMouse = true;
    pointers.PointerBusy = true;
    SetMousePointer(97);
    pointers.PointerBusy = true;
    SetMousePointer(97);
    EXPECT_EQ(pointers.loadedImage, "bwmousewait");
    EXPECT_EQ(pointers.imagesRead, 8);
}

TEST_F(PointerTest, AutomaticPlayIgnoresRequestsUnlessForcedOrWaitingOnline) {
    SetMousePointer(96);
    autoPlay.AutoPlayActive = true;
    SetMousePointer(97);
    EXPECT_EQ(pointers.RequestedPointer, 96);
    pointers.PointerBusy = true;
    SetMousePointer(97);
    EXPECT_EQ(pointers.RequestedPointer, 97);
    EXPECT_EQ(pointers.loadedImage, "mousewait");
    onlineLink.OnlineGame = true;
    // The forced 97 used up PointerBusy, so 98 passes on account of the online game alone.
    SetMousePointer(98);
    EXPECT_EQ(pointers.RequestedPointer, 98);
    EXPECT_EQ(pointers.loadedImage, "pwonline");
}

TEST_F(PointerTest, StandardPointersMapEveryCodeToASystemPointer) {
    prefs.StandardPointers = true;
    struct Case {
        int code, kind;
    } cases[] = {{96, 0}, {91, 0}, {95, 0}, {89, 0}, {90, 12}, {93, 9}, {94, 4}, {97, 11}, {98, 13}};
    for (const Case& c : cases) {
        pointers.PointerBusy = true;
        SetMousePointer(c.code);
        EXPECT_EQ(pointers.appKind, c.kind) << c.code;
        EXPECT_EQ(pointers.RequestedPointer, c.code);
        // PendingPointer holds the system kind here, 11 for code 97, where image pointers keep the
        // code itself.
        EXPECT_EQ(pointers.PendingPointer, c.kind);
        EXPECT_EQ(pointers.CurrentPointer, -99);
        EXPECT_FALSE(MouseTimerRunning());
    }
    prefs.StandardPointers = false;
    SetMousePointer(96);
    EXPECT_TRUE(MouseTimerRunning());
}

// Consecutive codes differ, so each request is applied without PointerBusy and picks its image
// from the flags of that moment.
TEST_F(PointerTest, ImagesFollowGreyOutMonochromeOnlineAndAutomaticMelds) {
    monochrome.WindowGreyed = true;
    SetMousePointer(97);
    EXPECT_EQ(pointers.loadedImage, "bwmousewait");
    monochrome.WindowGreyed = false;
    prefs.MonoMouse = true;
    SetMousePointer(89);
    EXPECT_EQ(pointers.loadedImage, "bwhand");
    prefs.MonoMouse = false;
    onlineLink.OnlineGame = true;
    SetMousePointer(96);
    EXPECT_EQ(pointers.loadedImage, "pointonline");
    prefs.NoOnlineMouse = true;
    SetMousePointer(98);
    EXPECT_EQ(pointers.loadedImage, "pointwait");
    // During an automatic meld the normal pointer keeps the image shown before.
    moves.AutoMeldDone = true;
    SetMousePointer(96);
    EXPECT_EQ(pointers.appKind, 99);
    EXPECT_EQ(pointers.loadedImage, "pointwait");
}

TEST_F(PointerTest, RestoreAppliesThePendingPointerToTheMainWindowOnly) {
    SetMousePointer(90);
    EXPECT_EQ(pointers.PendingPointer, 90);
    pointers.PointerBusy = true;  // as the pointer timer does on the sizing frame
    // 999 is not a pointer of its own: it moves the shown one from the application to the main
    // window, so mainKind takes the 99 and RequestedPointer stays 90. Requesting PendingPointer
    // swaps them back.
    SetMousePointer(999);
    EXPECT_EQ(pointers.appKind, 0);
    EXPECT_EQ(pointers.mainKind, 99);
    EXPECT_TRUE(pointers.PointerPending);
    EXPECT_EQ(pointers.RequestedPointer, 90);
    pointers.PointerBusy = true;
    SetMousePointer(pointers.PendingPointer);  // what the pointer timer does back inside the window
    EXPECT_EQ(pointers.appKind, 99);
    EXPECT_EQ(pointers.mainKind, 0);
    EXPECT_FALSE(pointers.PointerPending);
}

TEST_F(PointerTest, ResetPutsTheNormalPointerBackOverTheDefault) {
    ResetMousePointer();
    EXPECT_EQ(pointers.RequestedPointer, 96);
    EXPECT_EQ(pointers.appKind, 99);
    onlineLink.OnlineGame = true;
    autoPlay.AutoPlayActive = false;
    // 96 is already the requested code, so the online image appears only because the reset forces
    // the request.
    ResetMousePointer();
    EXPECT_EQ(pointers.loadedImage, "pointonline");
    EXPECT_FALSE(pointers.PointerBusy);
}

TEST(PointerImages, EveryImageLoadsWithItsHotSpot) {
    struct Case {
        const char* name;
        int hx, hy;
    } cases[] = {{"mousepoint", 11, 6}, {"pointonline", 5, 3}, {"pointwait", 5, 3},  {"pwonline", 5, 3},
                 {"mousewait", 16, 15}, {"hand", 16, 8},      {"carddrop", 16, 16}, {"carddiscard", 16, 16},
                 {"cardshift", 16, 15}, {"cardnodrop", 11, 13}};
    for (const Case& c : cases) {
        // Names are matched without regard to case, and a black-and-white twin has the hot spot of
        // its colour image, so the click point does not move when the images change.
        for (const QString& name : {QString(c.name), "bw" + QString(c.name), QString(c.name).toUpper()}) {
            const QCursor cursor = LoadPointerImage(name);
            EXPECT_EQ(cursor.hotSpot(), QPoint(c.hx, c.hy)) << name.toStdString();
            EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
        }
    }
    EXPECT_THROW(LoadPointerImage("nosuchpointer"), ProcFailure);
    EXPECT_EQ(MessageIcon().size(), QSize(32, 32));
}

TEST(PointerImages, CodesNameTheirImages) {
    EXPECT_EQ(PointerImageName(94, false, false), "carddrop");
    EXPECT_EQ(PointerImageName(93, false, true), "bwcardshift");
    EXPECT_EQ(PointerImageName(98, true, true), "bwpwonline");
    EXPECT_EQ(PointerImageName(12, false, false), "");
}

// The result is 1 inside, 0 on the frame and -1 outside. With 4 pixels the frame covers x 100 to
// 103 and 496 to 499, and y 396 to 399. The nearest edge decides by its own width: (102, 398) is 2
// from the left and 2 from the bottom, and fy of 1 makes it inside where fx of 4 would not.
TEST(FramePosition, EdgesOfTheSizingFrame) {
    const QRect w(100, 100, 400, 300);  // right 500 and bottom 400 exclusive
    struct Case {
        int x, y, fx, fy;
        bool maxed;
        int where;
    } cases[] = {
        {104, 250, 4, 4, false, 1},   // fx pixels inside the left edge: inside
        {103, 250, 4, 4, false, 0},   // one closer: on the frame
        {99, 250, 4, 4, false, -1},   // outside
        {103, 250, 4, 4, true, 1},    // maximised: inside
        {495, 250, 4, 4, false, 1},   // right edge: 500 - 495 - 1 = 4 pixels in
        {496, 250, 4, 4, false, 0},
        {300, 100, 4, 4, false, 0},   // top: d3 = 1
        {300, 99, 4, 4, false, -1},
        {300, 396, 4, 4, false, 0},   // bottom: d4 = 4, not above fy
        {300, 395, 4, 4, false, 1},
        {102, 398, 4, 1, false, 1},   // equally close to the bottom and the left edge: the bottom decides
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramePosition(w, c.x, c.y, c.fx, c.fy, c.maxed), c.where) << c.x << "," << c.y;
    }
}

// A negative height is a character height in pixels. At 96 pixels to the inch, 11 pixels are 11 *
// 72 / 96 = 8.25 points.
TEST(Fonts, SizesFromHeightsAndTheSystemFont) {
    EXPECT_DOUBLE_EQ(FontSizeOfHeight(-11), 8.25);
    EXPECT_DOUBLE_EQ(FontSizeOfHeight(-12), 9.0);
    EXPECT_DOUBLE_EQ(FontSizeOfHeight(-13), 9.75);
    EXPECT_FALSE(GetSystemDefaultFontName().isEmpty());
    EXPECT_GT(GetSystemDefaultFontSize(), 0.0);
}

TEST(Fonts, ListIsSortedAndSelectsTheMasterFontByExactName) {
    QComboBox combo;
    combo.setEditable(true);
    FillComboWithFonts(&combo);
    ASSERT_GT(combo.count(), 0);
    for (int i = 1; i < combo.count(); ++i) {
        EXPECT_LE(QString::compare(combo.itemText(i - 1), combo.itemText(i), Qt::CaseInsensitive), 0);
    }
    const QString first = combo.itemText(0);
    // This test has no fixture that resets prefs, so the name is put back at the end.
    const QString saved = prefs.MasterFontName;
    prefs.MasterFontName = first;
    LoadFontConfig(&combo);
    EXPECT_EQ(combo.currentIndex(), 0);
    // Changes only the case, to lower if the name is already all capitals, so that it differs from
    // the list; index -1 shows that case counts.
    prefs.MasterFontName = first.toUpper() == first ? first.toLower() : first.toUpper();
    LoadFontConfig(&combo);
    EXPECT_EQ(combo.currentIndex(), -1);
    prefs.MasterFontName = saved;
}

TEST(Fonts, TheProgramsFontNamesFindAnInstalledFont) {
    InstallFontSubstitutions();
    EXPECT_EQ(FontSubstitutes("times new roman"), QStringList({"Liberation Serif", "DejaVu Serif"}));
    EXPECT_TRUE(FontSubstitutes("Comic Relief").isEmpty());
    for (const char* name : {"MS Sans Serif", "Times New Roman", "Arial", "Tahoma", "Courier", "Small Fonts"}) {
        // QFontInfo tells which font Qt really found, while QFont only repeats the name asked for.
        // This needs a DejaVu or Liberation font on the machine.
        const QString got = QFontInfo(QFont(QString::fromUtf8(name))).family();
        EXPECT_TRUE(got.startsWith("DejaVu") || got.startsWith("Liberation")) << name << " -> " << got.toStdString();
    }
}
