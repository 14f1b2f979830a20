// Loading the card images for the table: geometry per size, the back in use, the user's own back picture, and
// what a reload for a new design leaves alone.
#include "table/cardload.h"

#include "cardfixture.h"
#include "ui/mainwindow.h"

using namespace fixture;

namespace {
using CardLoadTest = CardTest;

TEST_F(CardLoadTest, GeometryAndStripFollowTheSize) {
    cardimages.StartupCardLoad = false;
    ASSERT_TRUE(LoadCards(72));
    EXPECT_TRUE(cardimages.CardImagesLoaded);
    EXPECT_EQ(cardimages.LoadedCardSize, 72);
    ASSERT_TRUE(LoadCards(58));
    EXPECT_EQ(layout.CardSize, 58);
    EXPECT_EQ(layout.CardWidth, 57);
    EXPECT_EQ(layout.CardHeight, 77);
    EXPECT_EQ(Icons().CardImages->width(), 754);
    EXPECT_EQ(Icons().CardImages->height(), 385);
    EXPECT_EQ(cardimages.LoadedCardSize, 58);
    EXPECT_TRUE(cardsize.CardSizeSmall);
    ASSERT_TRUE(LoadCards(112));
    EXPECT_EQ(Icons().CardImages->width(), 1456);
    EXPECT_EQ(Icons().CardImages->height(), 745);
    EXPECT_EQ(layout.CardHeight, 149);
}

TEST_F(CardLoadTest, TheBackInUseIsCopiedIntoItsCell) {
    WriteDesign("Mine", 2);
    UseDesign("Mine");
    for (int back = 1; back <= 6; ++back) {
        SCOPED_TRACE(back);
        prefs.CardPicture = back;
        cardimages.CurrentLayoutPath.clear();
        ASSERT_TRUE(LoadCards(72));
        const int backs[6][2] = {{2, 4}, {3, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}};
        EXPECT_EQ(Cell(11, 4, 35, 50), CellColour(backs[back - 1][0], backs[back - 1][1]));
        EXPECT_EQ(Cell(11, 4, 0, 50), Cell(back + 1, 4, 0, 50));
    }
}

TEST_F(CardLoadTest, TheUsersOwnBackIsFittedIntoTheWholeCell) {
    MainForm window;
    QImage picture(200, 300, QImage::Format_RGB32);
    picture.fill(qRgb(0, 90, 200));
    const QString file = DocsFolder() + "/rumback1.png";
    ASSERT_TRUE(picture.save(file));
    prefs.CardPicture = 7;
    prefs.CustomCardFile = file;
    prefs.CardFrame = false;
    ASSERT_TRUE(LoadCards(72));
    EXPECT_EQ(Cell(11, 4, 35, 50), qRgb(0, 90, 200));
    EXPECT_EQ(Cell(11, 4, 0, 50), 0xFF000000);   // the outline
    EXPECT_EQ(Cell(11, 4, 0, 0), 0xFF808080);    // a rounded corner in grey
    EXPECT_EQ(Cell(11, 4, 1, 1), 0xFF000000);
    EXPECT_EQ(prefs.CardPicture, 7);
    // A picture that is gone gives back 1 instead.
    QFile::remove(file);
    LoadCustomCard();
    EXPECT_EQ(prefs.CardPicture, 1);
    EXPECT_EQ(Cell(11, 4, 35, 50), Cell(2, 4, 35, 50));
}

TEST_F(CardLoadTest, AReloadForANewDesignLeavesTheTableMeasures) {
    ASSERT_TRUE(LoadCards(72));
    const int meldHeight = carddisp.MeldAreaHeight;
    carddisp.MeldAreaHeight = 123;
    WriteDesign("Mine", 2);
    UseDesign("Mine");
    cardimages.ReloadCardImages = true;
    EXPECT_FALSE(LoadCards(72));
    EXPECT_EQ(Cell(0, 0, 35, 50), CellColour(0, 0));
    EXPECT_EQ(carddisp.MeldAreaHeight, 123);
    EXPECT_EQ(cardimages.LoadedCardSize, 72);
    (void)meldHeight;
    // The first build sets the meld mat to reach one pixel above the mat's bottom.
    cardimages = {};
    carddisp.TableTop = 10;
    carddisp.TableHeight = 300;
    carddisp.MeldAreaTop = 40;
    prefs.CardDeckDesign = prefs.CardBackDesign = "Standard";
    ASSERT_TRUE(LoadCards(72));
    EXPECT_EQ(carddisp.MeldAreaHeight, 10 + 300 - 40 - 1);
}
}  // namespace
