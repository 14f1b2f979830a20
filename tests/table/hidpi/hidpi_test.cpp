// The table's pictures on a screen scaled by 2: the card strip, the wood and the button art are held at twice
// the size, drawn from the pictures the tools make at twice the size (not enlarged), and shown boxes take their
// device pixels; every read-back stays in the boxes' pixels and equal to the drawing at ratio 1. The whole
// program runs under QT_SCALE_FACTOR=2.
#include <QApplication>
#include <QImageReader>
#include <gtest/gtest.h>

#include <cstdlib>

#include "../table_fixture.h"
#include "platform/picturebox.h"
#include "prefs/prefs.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "table/background.h"
#include "table/cards/cardbackstate.h"
#include "table/cards/cardcell.h"
#include "table/images/cardimages.h"
#include "table/images/cardimagesstate.h"
#include "table/layoutstate.h"
#include "table/statusbar.h"

namespace {
// Before the application is made (the shared main makes it after the static objects).
const bool kScaled = [] {
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

QImage Rgb(const QString& file) { return QImageReader(file).read().convertToFormat(QImage::Format_RGB32); }

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

class TableHiDpi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScaled);
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "the program runs on a screen scaled by 2";
        ResetProgramState();
        prefs = DefaultPrefs();
        cardimages.StartupCardLoad = true;
        SetMessageResponder([](const MessageRequest& r) { return r.defaultButton; });
        screen.resize(400, 300);
        shown.setParent(&screen);
        shown.resize(300, 200);
        screen.show();
        shown.show();
    }
    void TearDown() override { SetMessageResponder({}); }
    QWidget screen;
    PictureBox shown;
};

TEST_F(TableHiDpi, TheCardStripIsDrawnAtTwiceTheSizeFromTheSheetAtTwiceTheSize) {
    ASSERT_TRUE(LoadCards(72));
    const PictureBox& strip = *Icons().CardImages;
    EXPECT_EQ(strip.Ratio(), 2.0);
    const QImage logical = strip.Image(), device = Rgb(strip.ScreenImage());
    ASSERT_EQ(logical.size(), QSize(936, 480));
    ASSERT_EQ(device.size(), QSize(1872, 960));
    // The ace of spades' picture is the sheet's at twice the size, pixel for pixel (the sheet's cell (0, 3) starts
    // at (1, 289), the card's picture at (1, 1), the card in the strip at (0, 3 * 96)).
    const QImage sheet = Rgb(ProgramFolder() + "/Cards/Images/Standard2@2x.png");
    ASSERT_EQ(sheet.size(), QSize(710, 1152));
    for (const QPoint p : {QPoint(70, 96), QPoint(40, 60), QPoint(100, 130), QPoint(71, 97)})
        EXPECT_EQ(device.pixel(p.x(), 3 * 192 + p.y()), sheet.pixel(p.x(), 2 * 288 + p.y())) << p.x() << ", " << p.y();
    // Not the strip enlarged: the outlines and indices are drawn at the screen's resolution.
    EXPECT_FALSE(device == Rgb(logical.scaled(device.size())));
    // The read-back is the strip at ratio 1.
    Icons().CardImages->KeepRatio(1.0);
    MakeCardMap(800);
    CrdBlt(*Icons().CardImages, 11 * 72, 4 * 96, 71, 96, (prefs.CardPicture + 1) * 72, 4 * 96, SRCCOPY);  // the back in use
    EXPECT_TRUE(strip.Image() == logical);
    EXPECT_EQ(strip.ScreenImage().size(), QSize(936, 480));
    Icons().CardImages->KeepRatio(2.0);
}

TEST_F(TableHiDpi, ACardCopiedToAShownBoxTakesTheStripsDevicePixels) {
    ASSERT_TRUE(LoadCards(72));
    prefs.TrueCorners = true;
    const PictureBox& strip = *Icons().CardImages;
    CrdBlt(shown, 10, 20, layout.CardWidth, layout.CardHeight, 0, 3 * layout.CardHeight, SRCCOPY);  // ace of spades
    const QImage device = Rgb(shown.ScreenImage());
    const QImage from = Rgb(strip.ScreenImage());
    // Inside the rounded corners every device pixel is the strip's.
    EXPECT_TRUE(device.copy(20, 44, 142, 184) == from.copy(0, 3 * 192 + 4, 142, 184));
    for (int y = 2; y < layout.CardHeight - 2; y += 7)
        for (int x = 0; x < layout.CardWidth; x += 5)
            ASSERT_EQ(shown.Point(10 + x, 20 + y), strip.Point(x, 3 * layout.CardHeight + y)) << x << ", " << y;
}

TEST_F(TableHiDpi, AnotherDesignsBacksComeFromItsSheetAtTwiceTheSize) {
    ASSERT_TRUE(LoadCards(72));
    const int W = layout.CardSize, w = layout.CardWidth, H = layout.CardHeight;
    LoadAltCardBacks(QStringLiteral("Standard"), 2);
    ASSERT_EQ(cardimages.AltBackPending, 0);
    const QImage sheet = Rgb(ProgramFolder() + "/Cards/Images/Standard2@2x.png");
    ASSERT_EQ(MakeCards.DeviceCardBackImages.size(), 2 * MakeCards.CardBackImages.size());
    EXPECT_TRUE(Rgb(MakeCards.DeviceCardBackImages) == sheet);
    // Mark the strip's back cells, so that what the copy puts there is seen.
    Icons().CardImages->Box(2 * W, 4 * H, 8 * W - 1, 5 * H - 1, Qt::magenta, true);
    ApplyAltCardbacks();
    const PictureBox& strip = *Icons().CardImages;
    const QImage device = Rgb(strip.ScreenImage()), logical = strip.Image();
    // Back b of the sheet (backs 1 and 2 in row 4 from column 2, 3 to 6 in row 5 from column 0) in cell b + 1.
    const QPoint from[6] = {{2 * w, 4 * H}, {3 * w, 4 * H}, {0, 5 * H}, {w, 5 * H}, {2 * w, 5 * H}, {3 * w, 5 * H}};
    for (int b = 0; b < 6; ++b) {
        const QRect cell = strip.DeviceRect((b + 2) * W, 4 * H, w, H);
        EXPECT_TRUE(device.copy(cell) == sheet.copy(2 * from[b].x(), 2 * from[b].y(), 2 * w, 2 * H)) << b;
        EXPECT_TRUE(logical.copy((b + 2) * W, 4 * H, w, H) ==
                    Rgb(MakeCards.CardBackImages).copy(from[b].x(), from[b].y(), w, H)) << b;
    }
}

TEST_F(TableHiDpi, TheWoodAndTheButtonArtComeFromTheirPicturesAtTwiceTheSize) {
    PictureBox& holder = *Icons().picBackground;
    ASSERT_TRUE(holder.LoadPicture(ProgramFolder() + "/Effects/Mahogany.png", true));
    const PictureBox& wood = holder;
    const QImage big = Rgb(ProgramFolder() + "/Effects/Mahogany@2x.png");
    ASSERT_EQ(big.size(), 2 * wood.Image().size());
    EXPECT_TRUE(Rgb(wood.ScreenImage()) == big);
    EXPECT_TRUE(wood.Image() == Rgb(ProgramFolder() + "/Effects/Mahogany.png"));
    // Tiled onto a shown box, in phase with the box's place, in device pixels.
    shown.move(37, 11);
    DrawBackground(shown, 0, 0, 300, 200, holder);
    const QImage device = Rgb(shown.ScreenImage());
    for (const QPoint p : {QPoint(0, 0), QPoint(431, 7), QPoint(599, 399), QPoint(300, 300)})
        EXPECT_EQ(device.pixel(p), big.pixel((2 * 37 + p.x()) % big.width(), (2 * 11 + p.y()) % big.height()))
            << p.x() << ", " << p.y();

    LoadButtons();
    const PictureBox& art = *Icons().Buttons;
    EXPECT_TRUE(Rgb(art.ScreenImage()) == Rgb(ProgramFolder() + "/Cards/allbutts@2x.png"));
    EXPECT_TRUE(art.Image() == Rgb(ButtonArtFile()));
}

// The player's own picture as the back: cropped and scaled from the picture's own pixels at the screen's
// resolution, not from the card made at ratio 1 enlarged.
class OwnBackHiDpi : public TableTest {};

TEST_F(OwnBackHiDpi, TheOwnPictureIsDrawnAtTheScreensResolution) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    form->show();
    prefs.CustomCardFile = ProgramFolder() + "/CardBack/Lirabel.png";
    prefs.CardPicture = 8;
    prefs.CardFrame = false;
    ASSERT_TRUE(LoadCards(72));
    const PictureBox& strip = *Icons().CardImages;
    const QRect cell = strip.DeviceRect(11 * 72, 4 * 96, 71, 96);
    const QImage device = Rgb(strip.ScreenImage()).copy(cell);
    const QImage logical = strip.Image().copy(11 * 72, 4 * 96, 71, 96);
    ASSERT_EQ(device.size(), QSize(142, 192));
    EXPECT_FALSE(device == Rgb(logical.scaled(device.size())));
    // The picture's middle, scaled smoothly from its own pixels to the card's device size.
    const QImage picture = Rgb(prefs.CustomCardFile);
    const QImage expected = Rgb(picture.copy(prefs.BackOffX, prefs.BackOffY,
                                             cardBack.BackOffMaxX > 0 ? picture.width() - cardBack.BackOffMaxX
                                                                      : picture.width(),
                                             cardBack.BackOffMaxY > 0 ? picture.height() - cardBack.BackOffMaxY
                                                                      : picture.height())
                                    .scaled(142, 192, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    int near = 0, n = 0;
    for (int y = 20; y < 172; y += 9)
        for (int x = 20; x < 122; x += 7, ++n) {
            const QRgb a = device.pixel(x, y), e = expected.pixel(x, y);
            near += std::abs(qRed(a) - qRed(e)) + std::abs(qGreen(a) - qGreen(e)) + std::abs(qBlue(a) - qBlue(e)) < 40;
        }
    EXPECT_GT(near, n * 9 / 10) << near << " of " << n;
}

// The bar's colour takes the key colour's place in the art and in its picture at twice the size alike.
class ButtonsHiDpi : public TableTest {};

TEST_F(ButtonsHiDpi, TheButtonArtTakesTheBarsColourAtTwiceTheSize) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    LoadButtons();
    form->picStatusBar->SetBackColor(QColor(30, 90, 160));
    ColorButtons();
    const PictureBox& art = *Icons().Buttons;
    const QImage big = Rgb(ProgramFolder() + "/Cards/allbutts@2x.png"), device = Rgb(art.ScreenImage());
    ASSERT_EQ(device.size(), big.size());
    const QRgb key = big.pixel(4, 4), bar = qRgb(30, 90, 160);
    int recoloured = 0, kept = 0;
    QPoint first;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) {
            if (big.pixel(x, y) != key) {
                ASSERT_EQ(device.pixel(x, y), big.pixel(x, y)) << x << ", " << y;  // the icons as drawn
                ++kept;
            } else if (device.pixel(x, y) == bar) {
                if (recoloured++ == 0) first = QPoint(x, y);
            }
        }
    EXPECT_GT(kept, 1000);
    EXPECT_GT(recoloured, 10000);
    // The art itself, at ratio 1, as the bar reads it.
    EXPECT_EQ(art.Point(first.x() / 2, first.y() / 2), bar);
}
}  // namespace
