// Card cells copied into boxes: plain, inverted, tinted, square and rounded, pixel for pixel.
#include "table/cards/cardcell.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefs.h"
#include "shell/icons.h"
#include "shell/programstate.h"
#include "table/cards/carddispstate.h"
#include "table/layoutstate.h"
#include "game/cardcodes.h"
#include "table/cards/handdisplay.h"

namespace {
constexpr QRgb kBack = 0xFF404040;

// A tiny strip: cells 8 x 10 (cards 7 x 10); every strip pixel has its own colour.
class CardCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        prefs = DefaultPrefs();
        ClearUnhandledErrors();
        // A cell is one pixel wider than the card, so column 7 of each cell is never part of a
        // card and a copy of width 7 must stop before it.
        layout.CardSize = 8;
        layout.CardWidth = 7;
        layout.CardHeight = 10;
        PictureBox& strip = *Icons().CardImages;
        strip.resize(13 * 8, 5 * 10);
        for (int y = 0; y < strip.height(); ++y) {
            for (int x = 0; x < strip.width(); ++x) strip.Image().setPixel(x, y, Source(x, y));
        }
        target.resize(30, 30);
        target.BackColor = QColor::fromRgb(kBack);
        target.Cls();
    }
    // Every test also fails if its drawing left an unhandled error; SetUp empties the list first
    // so that older errors do not count.
    void TearDown() override { EXPECT_TRUE(UnhandledErrors().empty()); }
    // Red carries x and green carries y, so no two strip pixels share a colour; the largest
    // values, 206 at x = 103 and 196 at y = 49, still fit a byte. Blue is at least 128, so a
    // copied pixel cannot be mistaken for kBack, whose blue is 64, or for black.
    static QRgb Source(int x, int y) { return qRgb(x * 2, y * 4, 128 + (x + y) % 64); }
    QRgb At(int x, int y) const { return target.Point(x, y); }
    PictureBox target;
};

TEST_F(CardCellTest, CellsOfCodes) {
    // Only coordinates are checked here, so the strip itself can stay at its tiny size.
    layout.CardSize = 72;
    layout.CardHeight = 96;
    struct Case {
        int code, x, y;
    };
    // x is 72 times the strip column and y is 96 times the row. 290 is the third card of suit 3
    // and sits in row 3 (288), while 420, the third of suit 4, sits in row 2 (192), so the strip
    // holds these two suits in swapped order. The codes from 530 up share row 4, in column 0 or 1.
    for (const Case& c : {Case{30, 144, 0}, Case{290, 144, 288}, Case{420, 144, 192}, Case{140, 0, 96},
                          Case{999, 72, 384}, Case{540, 0, 384}, Case{560, 0, 384}, Case{530, 72, 384},
                          Case{555, 72, 384}, Case{570, 72, 384}, Case{131, 864, 0}}) {
        SCOPED_TRACE(c.code);
        SetImageCoords(c.code);
        EXPECT_EQ(carddisp.ImageSrcX, c.x);
        EXPECT_EQ(carddisp.ImageSrcY, c.y);
    }
}

TEST_F(CardCellTest, ARoundedCardLeavesThreePixelsInEachCorner) {
    CrdBlt(target, 5, 6, 7, 10, 16, 10, SRCCOPY);
    const int W = 7, H = 10;
    for (int j = 0; j < H; ++j) {
        for (int i = 0; i < W; ++i) {
            SCOPED_TRACE(testing::Message() << i << "," << j);
            const bool cornerX = i == 0 || i == W - 1, nearX = i <= 1 || i >= W - 2;
            const bool edgeRow = j == 0 || j == H - 1, nextRow = j == 1 || j == H - 2;
            // At the top left this means (0,0), (1,0) and (0,1) keep the box colour, and the next
            // branch expects black at (1,1).
            if ((edgeRow && nearX) || (nextRow && cornerX)) {
                EXPECT_EQ(At(5 + i, 6 + j), kBack);
            } else if (nextRow && (i == 1 || i == W - 2)) {
                EXPECT_EQ(At(5 + i, 6 + j), 0xFF000000);
            } else {
                EXPECT_EQ(At(5 + i, 6 + j), Source(16 + i, 10 + j));
            }
        }
    }
    // The card covers x = 5 to 11, so 4 and 12 are the first columns outside it.
    EXPECT_EQ(At(4, 8), kBack);
    EXPECT_EQ(At(12, 8), kBack);
}

TEST_F(CardCellTest, SquareCopiesForSlicesTheFloatingCardAndTheMeldMat) {
    struct Case {
        const char* name;
        int width;
        bool trueCorners, active;
    };
    // Each case has its own reason for a square copy: a width of 4 below the card's 7, the
    // floating card's box name, the meld mat while TrueCornersActive is off, and TrueCorners off.
    for (const Case& c : {Case{"PlayerArea", 4, true, true}, Case{"picFloatCard", 7, true, true},
                          Case{"MeldArea", 7, true, false}, Case{"PlayerArea", 7, false, true}}) {
        SCOPED_TRACE(c.name);
        target.Cls();
        target.setObjectName(c.name);
        prefs.TrueCorners = c.trueCorners;
        carddisp.TrueCornersActive = c.active;
        CrdBlt(target, 2, 3, c.width, 10, 8, 0, SRCCOPY);
        // A rounded copy would leave kBack here and black at (3,4), so these two pixels tell the
        // two shapes apart.
        EXPECT_EQ(At(2, 3), Source(8, 0));
        EXPECT_EQ(At(2 + c.width - 1, 12), Source(8 + c.width - 1, 9));
        EXPECT_EQ(At(3, 4), Source(9, 1));
        EXPECT_EQ(At(2 + c.width, 3), kBack);
    }
    // The meld mat with rounded corners allowed is rounded like every other box.
    target.Cls();
    target.setObjectName("MeldArea");
    prefs.TrueCorners = true;
    carddisp.TrueCornersActive = true;
    CrdBlt(target, 2, 3, 7, 10, 8, 0, SRCCOPY);
    EXPECT_EQ(At(2, 3), kBack);
    EXPECT_EQ(At(3, 4), 0xFF000000);
}

TEST_F(CardCellTest, AShortRoundedCardStopsAboveTheBottomRows) {
    CrdBlt(target, 0, 0, 7, 7, 0, 0, SRCCOPY);
    // H is the layout's card height of 10, not the 7 passed in, so rows 2 to 7 are drawn, one row
    // beyond the height asked for. The black inner pixel at (1,8) is left out too.
    EXPECT_EQ(At(3, 7), Source(3, 7));  // rows 2 .. H - 3 are drawn whole
    EXPECT_EQ(At(3, 8), kBack);
    EXPECT_EQ(At(3, 9), kBack);
    EXPECT_EQ(At(1, 8), kBack);
}

TEST_F(CardCellTest, SelectedLooksInvertedOrTinted) {
    // A highlight colour of 0 selects inversion instead of a tint.
    prefs.CardHiliteColor = 0;
    prefs.TrueCorners = false;
    CrdBlt(target, 0, 0, 7, 10, 24, 0, NOTSRCCOPY);
    // Source(27,4) is 54, 16, 159, so the inverted pixel is 201, 239, 96.
    EXPECT_EQ(At(3, 4), (~Source(27, 4) & 0xFFFFFF) | 0xFF000000);
    // A tint: the tint cell is filled with the colour and the card ANDed with it.
    prefs.CardHiliteColor = RGBColor(0xF0, 0x0F, 0xFF);
    CrdBlt(target, 10, 0, 7, 10, 24, 0, NOTSRCCOPY);
    // The same pixel ANDed with F0, 0F, FF becomes 48, 0, 159.
    EXPECT_EQ(At(13, 4), Source(27, 4) & 0xFFF00FFF);
    // Tinting overwrites the strip cell in column 12, row 4, so that cell cannot hold a picture
    // that has to last.
    EXPECT_EQ(Icons().CardImages->Point(12 * 8 + 3, 4 * 10 + 3), 0xFFF00FFF);
    // Rounded and tinted: the corners keep the box, the inner corner pixels are black, rows 0 and H - 1 are
    // ANDed with what the box showed there.
    prefs.TrueCorners = true;
    // The inverted card from above still lies at 0,0; without clearing it, the AND in row 0 would
    // mix with that card instead of kBack.
    target.Cls();
    CrdBlt(target, 0, 0, 7, 10, 24, 0, NOTSRCCOPY);
    EXPECT_EQ(At(0, 0), kBack);
    EXPECT_EQ(At(1, 1), 0xFF000000);
    EXPECT_EQ(At(3, 5), Source(27, 5) & 0xFFF00FFF);
    EXPECT_EQ(At(3, 0), Source(27, 0) & kBack);
}

TEST_F(CardCellTest, ClearingAndTrimming) {
    prefs.TableEffect = 0;
    prefs.MatEffect = 0;
    target.setObjectName("DeckBox");
    BoxClear(target, 2, 2, 3, 4, RGBColor(10, 20, 30));
    EXPECT_EQ(At(2, 2), qRgb(10, 20, 30));
    // A width of 3 and height of 4 from (2,2) reach (5,6), so 4 x 5 pixels are filled.
    EXPECT_EQ(At(5, 6), qRgb(10, 20, 30));  // both corners included
    EXPECT_EQ(At(6, 7), kBack);

    prefs.TrueCorners = false;
    target.Cls();
    // With square corners the black outline runs through the corner pixels, and the grey passed in
    // does not show there.
    TrimCard(target, 7, 10, 0x808080);
    EXPECT_EQ(At(0, 0), 0xFF000000);
    EXPECT_EQ(At(6, 9), 0xFF000000);
    EXPECT_EQ(At(3, 5), kBack);
    prefs.TrueCorners = true;
    target.Cls();
    TrimCard(target, 7, 10, 0x808080);
    // Three pixels in each corner take the colour passed in; the outline bends inward through the
    // four inner pixels checked below.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {5, 0}, {6, 0}, {6, 1}, {0, 9}, {1, 9}, {0, 8}, {5, 9},
                        {6, 9}, {6, 8}}) {
        EXPECT_EQ(At(x, y), 0xFF808080) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{1, 1}, {5, 1}, {1, 8}, {5, 8}, {3, 0}, {0, 4}}) {
        EXPECT_EQ(At(x, y), 0xFF000000) << x << "," << y;
    }
}
}  // namespace
