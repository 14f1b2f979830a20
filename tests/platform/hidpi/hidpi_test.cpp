// Picture boxes on a screen scaled by 2: the screen's picture at twice the size, every read-back in the box's
// pixels and equal to the same drawing at ratio 1. The whole program runs under QT_SCALE_FACTOR=2.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "platform/canvas.h"
#include "platform/picturebox.h"

namespace {
// Before the application is made (the shared main makes it after the static objects).
const bool kScaled = [] {
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

QImage Source() {
    QImage img(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
    return img;
}

// The same drawing on any box: fills, lines, text, copies with raster operations, a stretch, a mirror, a canvas.
void Draw(PictureBox& box, const PictureBox& other) {
    box.resize(120, 80);
    box.BackColor = QColor(10, 120, 30);
    box.ForeColor = Qt::white;
    box.Cls();
    box.Box(5, 5, 50, 30, QColor(200, 10, 10), true);
    box.Box(2, 2, 117, 77, Qt::black, false);
    box.Line(0, 79, 119, 40, Qt::yellow);
    box.PSet(60, 60, Qt::cyan);
    box.CurrentX = 8;
    box.CurrentY = 40;
    box.Print(QStringLiteral("Gin 25"));
    box.BitBlt(70, 4, 30, 20, Source(), 3, 2, SRCCOPY);
    box.BitBlt(70, 30, 30, 20, Source(), 0, 0, NOTSRCCOPY);
    box.BitBlt(100, 50, 40, 40, Source(), 0, 0, SRCINVERT);  // cut at the box's edge
    box.BitBlt(20, 50, 15, 12, other, 2, 2, SRCCOPY);
    box.StretchBlt(40, 50, 20, 20, Source(), 0, 0, 10, 10, SRCCOPY);
    box.StretchBlt(90, 60, -10, 10, Source(), 0, 0, 10, 10, SRCCOPY);
    Canvas canvas(120, 80, CanvasFont{}, 255, BoxMeasure());
    canvas.Dotted = true;
    canvas.Line(10, 70, 110, 70);
    canvas.CurrentX = 100;
    canvas.CurrentY = 2;
    canvas.Print(QStringLiteral("7"));
    PaintCanvas(box, canvas, 1);
}

class HiDpi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScaled);
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "the program runs on a screen scaled by 2";
        screen.resize(200, 120);
        screen.show();
        for (PictureBox* b : {&shown, &shownOther}) b->setParent(&screen);
        for (PictureBox* b : {&hidden, &hiddenOther}) b->setAttribute(Qt::WA_DontShowOnScreen);
        for (PictureBox* b : {&shownOther, &hiddenOther}) {
            b->resize(30, 30);
            b->BackColor = QColor(250, 240, 0);
            b->Cls();
            b->Box(3, 3, 12, 12, Qt::blue, true);
        }
        shown.show();
        shownOther.show();
    }
    QWidget screen;
    PictureBox shown, shownOther, hidden, hiddenOther;
};

TEST_F(HiDpi, AShownBoxKeepsItsPictureAtTwiceTheSizeAndReadsBackAsAtRatioOne) {
    Draw(shown, shownOther);
    Draw(hidden, hiddenOther);
    EXPECT_EQ(shown.Ratio(), 2.0);
    EXPECT_EQ(hidden.Ratio(), 1.0);
    const QImage& device = shown.ScreenImage();
    EXPECT_EQ(device.size(), QSize(240, 160));
    EXPECT_EQ(device.devicePixelRatio(), 2.0);
    EXPECT_EQ(hidden.ScreenImage().size(), QSize(120, 80));
    // Every read-back is in the box's pixels and equal to the drawing at ratio 1.
    EXPECT_EQ(shown.Image().size(), QSize(120, 80));
    EXPECT_TRUE(shown.Image() == hidden.Image());
    for (const QPoint p : {QPoint(6, 6), QPoint(2, 40), QPoint(71, 5), QPoint(75, 35), QPoint(110, 55),
                           QPoint(22, 52), QPoint(45, 55), QPoint(85, 65), QPoint(60, 60), QPoint(10, 70)})
        EXPECT_EQ(shown.Point(p.x(), p.y()), hidden.Point(p.x(), p.y())) << p.x() << ", " << p.y();
    // Fills and copies cover their device pixels; the text is drawn at the screen's resolution, not doubled.
    for (const QPoint p : {QPoint(6, 6), QPoint(71, 5), QPoint(75, 35), QPoint(110, 55), QPoint(22, 52)})
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(device.pixel(2 * p.x() + i, 2 * p.y() + j) | 0xFF000000u, shown.Point(p.x(), p.y()))
                    << p.x() << ", " << p.y();
    const QImage doubled = hidden.Image().scaled(240, 160).convertToFormat(QImage::Format_RGB32);
    const QRect text(16, 80, 90, 30);  // where "Gin 25" stands, in device pixels
    EXPECT_FALSE(device.copy(text).convertToFormat(QImage::Format_RGB32) == doubled.copy(text));
}

TEST_F(HiDpi, ADrawingAroundTheScreensPictureIsShownScaledUp) {
    Draw(shown, shownOther);
    shown.Image().fill(qRgb(1, 2, 3));  // written into the image directly
    EXPECT_EQ(shown.ScreenImage().size(), QSize(240, 160));
    EXPECT_EQ(shown.ScreenImage().pixel(239, 159) | 0xFF000000u, qRgb(1, 2, 3));
    // Copies between two shown boxes take the device pixels.
    shownOther.Cls();
    shownOther.CurrentX = 1;
    shownOther.CurrentY = 1;
    shownOther.ForeColor = Qt::black;
    shownOther.Print(QStringLiteral("Q"));
    shown.BitBlt(0, 0, 30, 30, shownOther, 0, 0, SRCCOPY);
    EXPECT_TRUE(shown.ScreenImage().copy(0, 0, 60, 60) == shownOther.ScreenImage().copy(0, 0, 60, 60));
    EXPECT_TRUE(shown.Image().copy(0, 0, 30, 30) == shownOther.Image().copy(0, 0, 30, 30));
}

// A box never shown keeps its picture at the ratio it is given; a picture is loaded from its file at twice the
// size beside it when there is one (else its pixels are enlarged), and copies into a shown box take the device
// pixels.
TEST_F(HiDpi, AHolderAtTheScreensRatioLoadsThePictureAtTwiceTheSize) {
    const QString dir = QDir::homePath();
    QImage big(80, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) big.setPixel(x, y, qRgb(x * 3, y * 4, (x * y) % 256));
    ASSERT_TRUE(Source().save(dir + "/pic.png"));
    ASSERT_TRUE(big.save(dir + "/pic@2x.png"));
    ASSERT_TRUE(Source().save(dir + "/plain.bmp"));
    EXPECT_EQ(DoubleSizePicture(dir + "/pic.png"), dir + "/pic@2x.png");
    EXPECT_EQ(DoubleSizePicture(dir + "/plain.bmp"), dir + "/plain@2x.png");

    hidden.KeepRatio(2.0);
    EXPECT_EQ(hidden.Ratio(), 2.0);
    ASSERT_TRUE(hidden.LoadPicture(dir + "/pic.png", true));
    EXPECT_EQ(std::as_const(hidden).Image().size(), QSize(40, 30));
    EXPECT_TRUE(std::as_const(hidden).Image() == Source());
    EXPECT_TRUE(hidden.ScreenImage().convertToFormat(QImage::Format_RGB32) == big);
    shown.resize(100, 100);
    shown.BitBlt(10, 10, 40, 30, hidden, 0, 0, SRCCOPY);
    EXPECT_TRUE(shown.ScreenImage().copy(20, 20, 80, 60).convertToFormat(QImage::Format_RGB32) == big);
    EXPECT_EQ(shown.Point(12, 13), Source().pixel(2, 3));

    // Without the picture at twice the size: the pixels enlarged, each to its 2 x 2 block.
    ASSERT_TRUE(hiddenOther.LoadPicture(dir + "/plain.bmp", true));
    EXPECT_EQ(hiddenOther.Ratio(), 1.0);  // never given a ratio
    hiddenOther.KeepRatio(2.0);
    ASSERT_TRUE(hiddenOther.LoadPicture(dir + "/plain.bmp", true));
    EXPECT_TRUE(hiddenOther.ScreenImage().convertToFormat(QImage::Format_RGB32) == Source().scaled(80, 60));
}

// A picture with its twin at twice the size: the screen's picture takes the twin's pixels, the box's image the
// picture's; without a twin, the picture's pixels enlarged.
TEST_F(HiDpi, ACopyFromAPictureWithItsTwinAtTwiceTheSizeTakesTheTwinsPixels) {
    QImage big(80, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) big.setPixel(x, y, qRgb(255 - x * 3, y * 4, (x * y) % 256));
    shown.resize(100, 100);
    shown.BackColor = Qt::white;
    shown.Cls();
    shown.StretchBlt(10, 20, 12, 9, Source(), big, 4, 5, 12, 9, SRCCOPY);  // the same size
    EXPECT_TRUE(shown.ScreenImage().copy(20, 40, 24, 18).convertToFormat(QImage::Format_RGB32) == big.copy(8, 10, 24, 18));
    EXPECT_TRUE(std::as_const(shown).Image().copy(10, 20, 12, 9) == Source().copy(4, 5, 12, 9));
    EXPECT_EQ(shown.Point(0, 0), qRgb(255, 255, 255));
    // Stretched: both from their own pictures, smoothly.
    shown.StretchBltMode = HALFTONE;
    shown.StretchBlt(40, 40, 40, 30, Source(), big, 0, 0, 20, 15, SRCCOPY);
    QImage device(80, 60, QImage::Format_RGB32), logical(40, 30, QImage::Format_RGB32);
    RasterStretch(device, 0, 0, 80, 60, big, 0, 0, 40, 30, SRCCOPY, HALFTONE);
    RasterStretch(logical, 0, 0, 40, 30, Source(), 0, 0, 20, 15, SRCCOPY, HALFTONE);
    EXPECT_TRUE(shown.ScreenImage().copy(80, 80, 80, 60).convertToFormat(QImage::Format_RGB32) == device);
    EXPECT_TRUE(std::as_const(shown).Image().copy(40, 40, 40, 30) == logical);
    // No twin: as the plain copy.
    PictureBox plain;
    plain.setParent(&screen);
    plain.resize(100, 100);
    plain.show();
    plain.Cls();
    shown.Cls();
    shown.StretchBltMode = plain.StretchBltMode = COLORONCOLOR;
    shown.StretchBlt(10, 20, 12, 9, Source(), QImage(), 4, 5, 12, 9, SRCCOPY);
    plain.StretchBlt(10, 20, 12, 9, Source(), 4, 5, 12, 9, SRCCOPY);
    EXPECT_TRUE(shown.ScreenImage() == plain.ScreenImage());
}
}  // namespace
