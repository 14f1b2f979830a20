/*
 * Checks drawing by reading pixels back: the 3D edge on a tiny box, then the scaling, trimming and
 * framing of a picture on the floating card. The picture files are generated in plain red and
 * blue, so a pixel's colour tells which part of the source landed there. Preferences and card-back
 * values are globals that the drawing code both reads and changes, so each test starts from a
 * reset. A last test checks when the bell waits for other sound.
 */
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

#include "media/soundstate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/programstate.h"
#include "support/test_env.h"
#include "table/cards/cardbackstate.h"
#include "ui/mainwindow.h"
#include "media/speech.h"

namespace {
constexpr QRgb W = 0xFFFFFF, K = 0x000000, D = 0x606060, G = 0x808080;

// Goes row by row from the top left, so in the 4 x 3 box entry 4 * y + x is pixel (x, y). The mask
// drops the top byte, which would otherwise spoil the comparison.
std::vector<QRgb> Pixels(const PictureBox& box) {
    std::vector<QRgb> out;
    for (int y = 0; y < box.Image().height(); ++y)
        for (int x = 0; x < box.Image().width(); ++x) out.push_back(box.Point(x, y) & 0x00FFFFFFu);
    return out;
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        prefs = DefaultPrefs();
        ClearUnhandledErrors();
        box.resize(4, 3);
        box.SetBackColor(QColor(0x80, 0x80, 0x80));
    }
    PictureBox box;
};

// A picture file of w x h: rows above split are blue, the rest red.
QString PictureFile(const char* name, int w, int h, int split = 0) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, y < split ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    const QString file = testenv::Home() + "/" + name;
    img.save(file);
    return file;
}
}  // namespace

TEST_F(Drawing, Effect3DEdges) {
    struct Case { const char* what; bool no3D, sunken; std::vector<QRgb> want; double x; };
    // Read each list as three rows of four. Sunken is K K K K, K G G W, K W W W: dark along the
    // top and left, light along the right and bottom, with two background pixels inside.
    const Case cases[] = {
        {"sunken", false, true, {K, K, K, K, K, G, G, W, K, W, W, W}, 0},
        {"raised", false, false, {W, W, W, D, W, G, G, D, D, D, D, D}, 3},
        {"flat", true, true, {K, K, K, K, K, G, G, K, K, K, K, K}, 0},
        {"flat raised", true, false, {K, K, K, K, K, G, G, K, K, K, K, K}, 0},
    };
    for (const Case& c : cases) {
        prefs.No3D = c.no3D;
        box.Box(0, 0, 3, 2, Qt::green, true);  // fill first paints the background back
        // A non-zero start shows that Effect3D itself sets CurrentY to 0.
        box.CurrentY = 5;
        Effect3D(box, c.sunken, true);
        EXPECT_EQ(Pixels(box), c.want) << c.what;
        EXPECT_EQ(box.CurrentY, 0) << c.what;
        if (!c.no3D) {
            EXPECT_EQ(box.CurrentX, c.x) << c.what;
        }
    }
    EXPECT_TRUE(UnhandledErrors().empty());
}

// Pixel (1, 1) lies inside the edge, so without the fill its red must survive.
TEST_F(Drawing, Effect3DWithoutFillKeepsTheInside) {
    box.PSet(1, 1, Qt::red);
    Effect3D(box, true, false);
    EXPECT_EQ(box.Point(1, 1) & 0xFFFFFF, 0xFF0000u);
}

class FloatCard : public Drawing {
protected:
    void SetUp() override {
        // The base set-up comes first because it replaces prefs with the defaults, which would
        // undo the two settings below.
        Drawing::SetUp();
        prefs.CardFrame = false;
        prefs.DialogBackColor = RGBColor(0, 255, 0);
    }
    PictureBox& Card() { return *window.picFloatCard; }
    MainForm window;
};

TEST_F(FloatCard, PictureOfTheCardsProportionsIsStretchedWhole) {
    // With the same 2:3 shape there is nothing to trim, so both offsets must be brought back to 0.
    prefs.BackOffX = 5;
    prefs.BackOffY = 3;
    PicfileToFloat(PictureFile("same.png", 40, 60), 20, 30, true);
    EXPECT_EQ(Card().width(), 20);
    EXPECT_EQ(Card().height(), 30);
    EXPECT_EQ(Pixels(Card()), std::vector<QRgb>(600, 0xFF0000));
    EXPECT_EQ(cardBack.BackOffMaxX, 0);
    EXPECT_EQ(cardBack.BackOffMaxY, 0);
    EXPECT_EQ(prefs.BackOffX, 0);
    EXPECT_EQ(prefs.BackOffY, 0);
    EXPECT_TRUE(UnhandledErrors().empty());
}

// At this width 60 rows fill the card, so the picture is one row over. That counts as a match: no
// offset range is given, and BackScale keeps the 7 set beforehand.
TEST_F(FloatCard, OnePixelTooTallGivesNoOffsetRange) {
    cardBack.BackScale = 7;
    PicfileToFloat(PictureFile("tall1.png", 40, 61), 20, 30, true);
    EXPECT_EQ(cardBack.BackOffMaxY, 0);
    EXPECT_EQ(cardBack.BackScale, 7);
}

TEST_F(FloatCard, TallPictureIsTrimmedAtTheChosenOffset) {
    // 40 x 100 for a 20 x 30 card: 60 rows are shown, 40 can be trimmed; rows 0..39 blue, the rest red.
    const QString file = PictureFile("tall.png", 40, 100, 40);
    prefs.BackOffY = 0;
    PicfileToFloat(file, 20, 30, true);
    EXPECT_EQ(cardBack.BackOffMaxY, 40);
    EXPECT_EQ(cardBack.BackOffMaxX, 0);
    EXPECT_EQ(cardBack.BackScale, 2);
    // At scale 2 and offset 0, card row 2 shows picture row 4, which is blue, and row 28 shows row
    // 56, which is red. At offset 40, card row 2 shows row 44, so it turns red.
    EXPECT_EQ(Card().Point(10, 2) & 0xFFFFFF, 0x0000FFu);   // top: blue rows
    EXPECT_EQ(Card().Point(10, 28) & 0xFFFFFF, 0xFF0000u);  // bottom: red rows
    prefs.BackOffY = 100;  // limited to the range
    PicfileToFloat(file, 20, 30, true);
    EXPECT_EQ(prefs.BackOffY, 40);
    EXPECT_EQ(Card().Point(10, 2) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(FloatCard, WidePictureTrimsColumns) {
    // The height fits at scale 1, so 20 of the 100 columns are shown and 80 can be trimmed.
    PicfileToFloat(PictureFile("wide.png", 100, 30), 20, 30, true);
    EXPECT_EQ(cardBack.BackOffMaxX, 80);
    EXPECT_EQ(cardBack.BackOffMaxY, 0);
    EXPECT_EQ(cardBack.BackScale, 1);
}

TEST_F(FloatCard, FrameAroundTheCustomBack) {
    prefs.CardFrame = true;
    PicfileToFloat(PictureFile("framed.png", 40, 60), 30, 45, true);  // border 30 / 15 = 2
    // With a border of 2, pixels 0 and 1 are white, the outline is at 2 and at 30 - 2 - 1 = 27,
    // and the picture lies between them.
    EXPECT_EQ(Card().Point(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Card().Point(1, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Card().Point(2, 20) & 0xFFFFFF, 0x000000u);   // outline at b
    EXPECT_EQ(Card().Point(27, 20) & 0xFFFFFF, 0x000000u);  // and at width - b - 1
    EXPECT_EQ(Card().Point(15, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Card().Point(29, 44) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(FloatCard, UnscaledCopyShrinksTheCardToASmallPicture) {
    PicfileToFloat(PictureFile("small.png", 10, 12), 20, 30, false);
    EXPECT_EQ(Card().width(), 10);
    EXPECT_EQ(Card().height(), 12);
    EXPECT_EQ(Pixels(Card()), std::vector<QRgb>(120, 0xFF0000));
    // A larger picture is copied from its top left, the card keeping its size.
    PicfileToFloat(PictureFile("large.png", 50, 50, 5), 20, 30, false);
    EXPECT_EQ(Card().width(), 20);
    EXPECT_EQ(Card().Point(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Card().Point(19, 29) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(FloatCard, MissingFileDrawsNothingAndABadOneIsReported) {
    // A size and colour of its own make any change visible: the card must still be 5 wide after
    // the missing file.
    Card().resize(5, 5);
    Card().SetBackColor(Qt::blue);
    PicfileToFloat(testenv::Home() + "/missing.png", 20, 30, true);
    EXPECT_EQ(Card().width(), 5);
    EXPECT_TRUE(UnhandledErrors().empty());
    const QString bad = testenv::Home() + "/bad.png";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    PicfileToFloat(bad, 20, 30, true);
    ASSERT_EQ(UnhandledErrors().size(), 1u);
    EXPECT_EQ(UnhandledErrors()[0].number, errInvalidPicture);
    // The location carries the call's arguments, so the report names the file that failed.
    EXPECT_EQ(UnhandledErrors()[0].location, "General:PicfileToFloat (" + bad + ", 20, 30, True)");
}

TEST_F(Drawing, BellIsSilentWithSpeechOrNoBell) {
    for (int variant = 0; variant < 3; ++variant) {
        prefs = DefaultPrefs();
        sound = {};
        speech = {};
        if (variant == 0) {
            speech.CurrentSpeechSettings.SpeechModeType = 1;
            speech.CurrentSpeechSettings.SpeechEngine = engineSapi5;
            speech.EnginePresent[engineSapi5] = true;
        }
        if (variant == 1) prefs.NoBell = true;
        bool passed = false;
        // A zero timer fires only when events are processed, so `passed` is true after SoundBell
        // only if that call ran the event loop while waiting.
        QTimer::singleShot(0, [&] { passed = true; });
        SoundBell();
        EXPECT_EQ(passed, variant == 2) << variant;  // only a ringing bell first waits for silence
        // Lets a timer that is still pending fire now, while the `passed` it refers to still
        // exists.
        QCoreApplication::processEvents();
    }
}
