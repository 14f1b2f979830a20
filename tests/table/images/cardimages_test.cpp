// The card maker: layout files and sheets, the strip's faces, jokers and backs, another design's backs and the
// dialog's lists. Synthetic sheets (cardfixture.h) make every pixel the drawing fixes predictable.
#include "../cardfixture.h"

#include <QImageReader>

#include <random>

using namespace fixture;

namespace {
using LayoutFileTest = CardTest;
using StripTest = CardTest;
using DesignListTest = CardTest;

// Reads a layout through the reader alone.
void Read(const QString& path) {
    // GetParameters takes no argument and reads the layout that CurrentLayoutPath names, so the
    // path has to be set first. LoadCards is not involved, which lets these tests see the record
    // just as the reader leaves it.
    cardimages.CurrentLayoutPath = path;
    GetParameters();
}

// One layout file mixes valid lines with comments, repeated keys, spaces around the equals sign, a
// key in the wrong case and values that are no numbers. A repeated key takes the later value, as
// BackName2 does, unless that value is unusable: the reader then keeps the earlier one, as
// CardIndNumY does.
TEST_F(LayoutFileTest, EveryKeyIsReadIntoTheRecord) {
    // The sheet has to be on disk before the read, because the reader opens the file that
    // ImageFile names and takes the cell sizes from it.
    WriteSheet(UserImages() + "Mine2.bmp", MakeSheet(2));
    WriteText(UserLayouts() + "Mine2.txt",
              "  ' a comment line\r\n"
              "'PipSuitX=99\r\n"
              "BackName1 = Blue  \r\n"
              "BackName2=Red\r\n"
              "BackName2=Green\r\n"
              "DeckName=Whatever\r\n"
              "DeckSizeMake=2\r\n"
              "pipsuitx=55\r\n"
              "ImageSource=CustomCards\r\n"
              "ImageFile=Mine2.bmp\r\n"
              "PipSuitX=21\r\n"
              "PipSuitY=13 'not a number\r\n"
              "PicSuitX=23\r\nPicSuitY=16\r\nCorners=4\r\nCornerWidth=15\r\nCornerHeight=30\r\n"
              "CardIndSuitY=18\r\nCardIndNumY=2\r\nCardIndNumY=70000\r\n"
              "CentPipAdjY=1, -2, 3, 4\r\n"
              "PicSuitSide=1,2,3\r\n"
              "RightPicOffset=5,6,7,8\r\n"
              "CardOverlay=1,4\r\n"
              "PictureSym=1\r\nCardFrame=1\r\nFixedJokers=1\r\n"
              "no equals sign here\r\n");
    Read(UserLayouts() + "Mine2.txt");
    const CardLayoutRecord& L = cardimages.CardLayout;
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(L.ImageFileName, "Mine2.bmp");
    // ImageSource holds a bare folder name, and the reader turns it into the Images folder below
    // the documents folder.
    EXPECT_EQ(L.ImageFolder, DocsFolder() + "/CustomCards/Images");
    EXPECT_EQ(L.BackNames[1], "Blue");
    EXPECT_EQ(L.BackNames[2], "Green");
    // Backs that the file leaves unnamed get a numbered default name, so a list of backs has no
    // blank entry.
    EXPECT_EQ(L.BackNames[3], "Card Back #3");
    EXPECT_EQ(L.BackNames[6], "Card Back #6");
    EXPECT_EQ(L.PipSuitX, 21);
    EXPECT_EQ(L.PipSuitY, 0);  // a value with an apostrophe is not a number
    EXPECT_EQ(L.PicSuitX, 23);
    EXPECT_EQ(L.PicSuitY, 16);
    EXPECT_EQ(L.Corners, 4);
    EXPECT_EQ(L.CornerWidth, 15);
    EXPECT_EQ(L.CornerHeight, 30);
    EXPECT_EQ(L.CardIndSuitY, 18);
    EXPECT_EQ(L.CardIndNumY, 2);  // 70000 is no 16-bit number
    // A space after a comma and a minus sign are both accepted inside a list.
    EXPECT_EQ((QList<int>{L.CentPipAdjY[1], L.CentPipAdjY[2], L.CentPipAdjY[3], L.CentPipAdjY[4]}),
              (QList<int>{1, -2, 3, 4}));
    EXPECT_EQ((QList<int>{L.PicSuitSide[1], L.PicSuitSide[2], L.PicSuitSide[3]}), (QList<int>{1, 2, 3}));
    EXPECT_EQ(L.RightPicOffset[4], 8);
    EXPECT_EQ(L.CardOverlay[1], 1);
    EXPECT_EQ(L.CardOverlay[2], 4);
    EXPECT_EQ(L.PictureSym, 1);
    EXPECT_EQ(L.CardFrame, 1);
    EXPECT_EQ(L.FixedJokers, 1);
    // A sheet is five cells wide and six high: 5 * 71 = 355 and 6 * 96 = 576. The reader works
    // back from these totals to the cell size and the size index.
    EXPECT_EQ(L.SheetWidth, 355);
    EXPECT_EQ(L.SheetHeight, 576);
    EXPECT_EQ(L.CellWidth, 71);
    EXPECT_EQ(L.CellHeight, 96);
    EXPECT_EQ(L.GlyphSize, 16);
    EXPECT_EQ(cardimages.CardSizeIndex, 2);
}

// The number lists are parsed through a scratch array that carries over from one list line to the
// next, so the order of the lines in the file decides the result. Between two files the numbers
// are cleared, but ImageSource is kept.
TEST_F(LayoutFileTest, ListsAndTheReaderKeepNothingFromTheLastFile) {
    WriteSheet(UserImages() + "Mine1.bmp", MakeSheet(1));
    WriteText(UserLayouts() + "Mine1.txt", "ImageSource=CustomCards\nImageFile=Mine1.bmp\nCentPipAdjY=1,2,3,4\n"
                                           "PicSuitSide=9\nRightPicOffset=7,8\nPipSuitX=3\n");
    Read(UserLayouts() + "Mine1.txt");
    const CardLayoutRecord& L = cardimages.CardLayout;
    // A single number takes the list from the scratch; a shorter list fills the rest from it.
    EXPECT_EQ(L.PicSuitSide[1], 1);
    // The scratch still holds 1, 2, 3, 4 from the CentPipAdjY line before, and the lone 9 does not
    // enter it.
    EXPECT_EQ(L.PicSuitSide[3], 3);
    // The 7 and the 8 replace the first two scratch values, and the 3 and 4 of CentPipAdjY stay
    // behind them.
    EXPECT_EQ((QList<int>{L.RightPicOffset[1], L.RightPicOffset[2], L.RightPicOffset[3], L.RightPicOffset[4]}),
              (QList<int>{7, 8, 3, 4}));
    // A cell is one pixel narrower than its card size: 57 for size 58, as 71 is for size 72.
    EXPECT_EQ(L.CellWidth, 57);
    EXPECT_EQ(L.GlyphSize, 13);
    WriteText(UserLayouts() + "Mine1.txt", "ImageFile=Mine1.bmp\n");
    Read(UserLayouts() + "Mine1.txt");
    // ImageSource is kept from the read before; the numbers start again from 0.
    EXPECT_EQ(cardimages.CardLayout.ImageFileName, "Mine1.bmp");
    EXPECT_EQ(cardimages.CardLayout.PipSuitX, 0);
    EXPECT_EQ(cardimages.CardLayout.CentPipAdjY[1], 0);
}

// Two failures are told apart. A sheet that is missing, unnamed or given as a path is "not found";
// a file that is there but unreadable or of the wrong size has "invalid" dimensions. Either way
// the record must end without a sheet name and the user must see exactly one message.
TEST_F(LayoutFileTest, DamagedDesignsGiveTheirMessagesAndNoSheet) {
    struct Case {
        const char* name;
        // Run inside the loop after the folder has been wiped, so a case finds no files but those
        // it writes itself.
        std::function<void()> prepare;
        const char* text;
        const char* title;
    };
    const QString ok = LayoutText("Bad2.bmp", {});
    const Case cases[] = {
        {"missing sheet", [&] { WriteText(UserLayouts() + "Bad2.txt", ok); }, "Image File not found!",
         "Cannot Find Image File"},
        {"no ImageFile line",
         [&] {
             // The sheet is there but no line names it, so the message must come even when the
             // reader meets no ImageFile line at all.
             WriteSheet(UserImages() + "Bad2.bmp", MakeSheet(2));
             WriteText(UserLayouts() + "Bad2.txt", "ImageSource=CustomCards\nPipSuitX=3\n");
         },
         "Image File not found!", "Cannot Find Image File"},
        {"no ImageSource yet",
         [&] {
             // The loop clears ImageSource first, so this ImageFile line has no folder to be
             // looked up in.
             WriteSheet(UserImages() + "Bad2.bmp", MakeSheet(2));
             WriteText(UserLayouts() + "Bad2.txt", "ImageFile=Bad2.bmp\n");
         },
         "Image File not found!", "Cannot Find Image File"},
        {"a path in ImageFile",
         [&] {
             // Seen from the Images folder this path leads back to the sheet just written, so it
             // is refused for being a path and not because the file is absent.
             WriteSheet(UserImages() + "Bad2.bmp", MakeSheet(2));
             WriteText(UserLayouts() + "Bad2.txt", LayoutText("../Images/Bad2.bmp", {}));
         },
         "Image File not found!", "Cannot Find Image File"},
        {"a path in ImageSource",
         [&] {
             WriteSheet(UserImages() + "Bad2.bmp", MakeSheet(2));
             WriteText(UserLayouts() + "Bad2.txt", LayoutText("Bad2.bmp", {}, "../Rev Orari/CustomCards"));
         },
         "Image File not found!", "Cannot Find Image File"},
        {"a sheet of no card size",
         [&] {
             // 354 is one pixel short of 5 * 71 = 355, so the width fits no card size.
             WriteSheet(UserImages() + "Bad2.bmp", MakeSheet(2).copy(0, 0, 354, 576));
             WriteText(UserLayouts() + "Bad2.txt", ok);
         },
         "Image File dimensions are invalid!", "Rev Orari"},
        {"a sheet of another card size",
         [&] {
             // A size-1 sheet is good in itself, but the names here end in 2, and the size must
             // agree with that number.
             WriteSheet(UserImages() + "Bad2.bmp", MakeSheet(1));
             WriteText(UserLayouts() + "Bad2.txt", ok);
         },
         "Image File dimensions are invalid!", "Rev Orari"},
        {"a truncated sheet",
         [&] {
             // Cut to 4000 bytes, the bitmap keeps its header but loses most of its pixel rows. A
             // check of the width and height alone would let it pass, so the picture has to be
             // decoded as well.
             WriteSheet(UserImages() + "Bad2.bmp", MakeSheet(2));
             QFile f(UserImages() + "Bad2.bmp");
             // A failed ASSERT leaves just this lambda; the loop goes on and the checks below then
             // fail for the case.
             ASSERT_TRUE(f.resize(4000));
             WriteText(UserLayouts() + "Bad2.txt", ok);
         },
         "Image File dimensions are invalid!", "Rev Orari"},
        {"not a picture",
         [&] {
             WriteText(UserImages() + "Bad2.bmp", "BM and then nothing of a picture");
             WriteText(UserLayouts() + "Bad2.txt", ok);
         },
         "Image File dimensions are invalid!", "Rev Orari"},
        // A second ImageFile line that fails, after a first one that passed.
        {"a second sheet that is missing",
         [&] {
             // The first ImageFile line has already stored a good name when the second fails, so
             // the reader must take that name back.
             WriteSheet(UserImages() + "Bad2.bmp", MakeSheet(2));
             WriteText(UserLayouts() + "Bad2.txt", ok + "ImageFile=Gone2.bmp\r\n");
         },
         "Image File not found!", "Cannot Find Image File"},
        {"a second sheet given as a path",
         [&] {
             WriteSheet(UserImages() + "Bad2.bmp", MakeSheet(2));
             WriteText(UserLayouts() + "Bad2.txt", ok + "ImageFile=../Images/Bad2.bmp\r\n");
         },
         "Image File not found!", "Cannot Find Image File"},
        {"a second sheet of another card size",
         [&] {
             WriteSheet(UserImages() + "Bad2.bmp", MakeSheet(2));
             WriteSheet(UserImages() + "Small2.bmp", MakeSheet(1));
             WriteText(UserLayouts() + "Bad2.txt", ok + "ImageFile=Small2.bmp\r\n");
         },
         "Image File dimensions are invalid!", "Rev Orari"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A Bad2.bmp left by an earlier case would make the "missing sheet" case pass its lookup.
        QDir(DocsFolder() + "/CustomCards").removeRecursively();
        boxes.clear();
        // The reader keeps ImageSource between reads; without this line the "no ImageSource yet"
        // case would find the folder of the case before.
        cardimages.CardLayout.ImageSource.clear();
        c.prepare();
        Read(UserLayouts() + "Bad2.txt");
        // The empty name is how a caller learns that the layout has no usable sheet.
        EXPECT_EQ(cardimages.CardLayout.ImageFileName, "");
        // ASSERT, because the lines below index the first message and must not run on an empty
        // list.
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].title, c.title);
        EXPECT_EQ(boxes[0].captions.value(0), "OK");
        EXPECT_EQ(boxes[0].style, 0);
    }
}

// The ending is cut where it is exactly ".txt" with its dot; other names come back unchanged.
// DesignLayoutPath takes a trailing " *" as the mark of a user design, which selects the documents
// folder instead of the program's, and gives an empty path for a name that tries to climb out of
// the folder.
TEST_F(LayoutFileTest, NamesWithoutTheirEndings) {
    EXPECT_EQ(StripExt("Standard2.txt"), "Standard2");
    EXPECT_EQ(StripExt("Standard2.text"), "Standard2.text");
    EXPECT_EQ(StripExt(".txt"), "");
    EXPECT_EQ(StripExt("txt"), "txt");
    EXPECT_EQ(StripNulls(QString("Mine2.txt") + QChar(0) + "junk"), "Mine2.txt");
    EXPECT_EQ(StripNulls("plain"), "plain");
    EXPECT_EQ(DesignLayoutPath("Standard", 2), ProgramFolder() + "/Cards/Layouts/Standard2.txt");
    EXPECT_EQ(DesignLayoutPath("Mine *", 3), DocsFolder() + "/CustomCards/Layouts/Mine3.txt");
    EXPECT_EQ(DesignLayoutPath("../../etc/x", 2), "");
}

// ---------------------------------------------------------------- the strip

TEST_F(StripTest, FacesJokersAndBacksLandInTheirCells) {
    // The overlay puts the sheet's extra cell (4, 4) on rank 1 of the fourth suit, which is column
    // 0, row 3 of the strip.
    LayoutValues v;
    v.cardOverlay = "1,4";
    WriteDesign("Mine", 2, v);
    UseDesign("Mine");
    prefs.CardPicture = 3;
    ASSERT_TRUE(LoadCards(72));
    EXPECT_TRUE(boxes.isEmpty());
    // 13 columns of 72 pixels and 5 rows of 96: four suits, then a row for the jokers and backs.
    EXPECT_EQ(Icons().CardImages->width(), 936);
    EXPECT_EQ(Icons().CardImages->height(), 480);
    const QRgb white = 0xFFFFFFFF, black = 0xFF000000;
    // Aces and courts show their pictures; rows are Clubs, Diamonds, Hearts, Spades like the sheet's.
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(0, r, 35, 50), r == 3 ? CellColour(4, 4) : CellColour(0, r));  // the overlay: ace of spades
        // The sheet has no cells for number cards, so the courts sit in its columns 1 to 3 and
        // move to columns 10 to 12 of the strip.
        EXPECT_EQ(Cell(10, r, 35, 50), CellColour(1, r));
        EXPECT_EQ(Cell(11, r, 35, 50), CellColour(2, r));
        EXPECT_EQ(Cell(12, r, 35, 50), CellColour(3, r));
        EXPECT_EQ(Cell(3, r, 35, 50), white);  // number cards without the frame picture are white
        // The one-pixel outline and the white last column of the cell.
        EXPECT_EQ(Cell(0, r, 0, 50), black);
        EXPECT_EQ(Cell(0, r, 70, 50), black);
        EXPECT_EQ(Cell(0, r, 35, 0), black);
        EXPECT_EQ(Cell(0, r, 35, 95), black);
        EXPECT_EQ(Cell(0, r, 71, 50), white);
    }
    EXPECT_EQ(Cell(0, 4, 35, 50), CellColour(0, 4));  // red joker
    EXPECT_EQ(Cell(1, 4, 35, 50), CellColour(1, 4));  // black joker
    // Sheet column and row of each back. In row 4 the jokers take columns 0 and 1, so the backs
    // start at column 2 and go on in row 5.
    const int backs[6][2] = {{2, 4}, {3, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}};
    for (int b = 1; b <= 6; ++b) {
        // In the strip too the jokers hold the first two columns, so back b stands in column b +
        // 1.
        EXPECT_EQ(Cell(b + 1, 4, 35, 50), CellColour(backs[b - 1][0], backs[b - 1][1])) << b;
        EXPECT_EQ(Cell(b + 1, 4, 0, 50), black) << b;
    }
    // These cells hold no card here and stay white up to the corner pixel, without an outline.
    for (int c : {8, 9, 10}) {
        EXPECT_EQ(Cell(c, 4, 35, 50), white);
        EXPECT_EQ(Cell(c, 4, 0, 0), white);
    }
    // The back in use is back 3.
    EXPECT_EQ(Cell(11, 4, 35, 50), CellColour(0, 5));
}

// The sheet gives each glyph its own solid colour, so a single pixel tells which glyph was drawn
// and two pixels tell where it ends.
TEST_F(StripTest, CornerIndicesByColourAndTheTurnedCorner) {
    WriteDesign("Mine", 2);
    UseDesign("Mine");
    ASSERT_TRUE(LoadCards(72));
    // The seven of clubs: rank glyph (1, 2) at (1, 3), suit symbol (0, 17) at (1, 20).
    EXPECT_EQ(Cell(6, 0, 1, 3), GlyphColour(1, 2));
    // A glyph of 16 pixels that starts at column 1 ends at column 16; column 17 is card again.
    EXPECT_EQ(Cell(6, 0, 16, 3), GlyphColour(1, 2));
    EXPECT_EQ(Cell(6, 0, 1, 18), GlyphColour(1, 2));
    EXPECT_EQ(Cell(6, 0, 17, 3), 0xFFFFFFFF);
    EXPECT_EQ(Cell(6, 0, 1, 20), GlyphColour(0, 17));
    // Red suits take the rank from two glyph columns on, their suit symbol from their own column.
    EXPECT_EQ(Cell(6, 1, 1, 3), GlyphColour(3, 2));
    EXPECT_EQ(Cell(6, 2, 1, 20), GlyphColour(2, 17));
    EXPECT_EQ(Cell(6, 3, 1, 3), GlyphColour(1, 2));
    // The box at (1, 1) turned into the lower-right corner: (1 + i, 1 + j) -> (69 - i, 94 - j).
    EXPECT_EQ(Cell(6, 0, 69, 92), GlyphColour(1, 2));
    // Here j = 94 - 75 = 19, which is row 20 of the upright corner, the first row of the suit
    // symbol.
    EXPECT_EQ(Cell(6, 0, 69, 75), GlyphColour(0, 17));
    // The ace, the ten and the courts: codes 1, 10, 11, 12, 13.
    EXPECT_EQ(Cell(0, 0, 1, 3), GlyphColour(0, 6));
    EXPECT_EQ(Cell(9, 0, 1, 3), GlyphColour(0, 4));
    EXPECT_EQ(Cell(10, 0, 1, 3), GlyphColour(1, 4));
    EXPECT_EQ(Cell(11, 0, 1, 3), GlyphColour(0, 5));
    EXPECT_EQ(Cell(12, 0, 1, 3), GlyphColour(1, 5));
    // Jokers get no index.
    EXPECT_EQ(Cell(0, 4, 1, 3), CellColour(0, 4));
}

// The glyph's black top-left pixel shows which way up a pip is: upright it stays at the top left,
// turned it lands 15 pixels further right and down. The pips in the lower half of a card are the
// turned ones.
TEST_F(StripTest, PipsArePlacedByRank) {
    WriteDesign("Mine", 2);
    UseDesign("Mine");
    ASSERT_TRUE(LoadCards(72));
    // Size 72 with PipSuitX 20, PipSuitY 14: columns 12, 28 (centre), 43; rows yt 8, yb 71, span 63.
    const QRgb pip = GlyphColour(0, 16), black = 0xFF000000, white = 0xFFFFFFFF;
    // The trace names the rank and the place, since a failure in a shared helper would otherwise
    // point to the same line for each call.
    auto upright = [&](int rank, int x, int y) {
        SCOPED_TRACE(testing::Message() << "rank " << rank << " upright at " << x << "," << y);
        EXPECT_EQ(Cell(rank - 1, 0, x, y), black);  // the glyph's marked top-left pixel
        EXPECT_EQ(Cell(rank - 1, 0, x + 1, y), pip);
    };
    auto turned = [&](int rank, int x, int y) {
        SCOPED_TRACE(testing::Message() << "rank " << rank << " turned at " << x << "," << y);
        EXPECT_EQ(Cell(rank - 1, 0, x + 15, y + 15), black);
        EXPECT_EQ(Cell(rank - 1, 0, x, y), pip);
    };
    // Two and three: the middle column x = (71 - 16) \ 2 + 1 = 28.
    upright(2, 28, 8);
    turned(2, 28, 71);
    // A two has no centre pip, so the middle of the card stays white.
    EXPECT_EQ(Cell(1, 0, 28, 40), white);
    upright(3, 28, 7 + 31);
    // Seven: four corners, two in the middle rows, one at a quarter of the span.
    upright(7, 12, 8);
    upright(7, 43, 8);
    turned(7, 12, 71);
    turned(7, 43, 71);
    upright(7, 12, 8 + 31);
    upright(7, 43, 8 + 31);
    upright(7, 28, 7 + 15);
    // Ten: rows at a third of the span, the middle pips at a sixth and five sixths.
    upright(10, 12, 8 + 21);
    // A third of the span is 21, taken from the top for the upright row and from the bottom for
    // the turned one.
    turned(10, 43, 71 - 21);
    upright(10, 28, 7 + 10);
    // Five sixths of 63 is 52.5, cut to 52.
    turned(10, 28, 7 + 52);
    // A centre pip moved by CentPipAdjY of its suit.
    QDir(DocsFolder() + "/CustomCards").removeRecursively();
    LayoutValues v;
    v.centPipAdjY = "5,0,0,0";
    WriteDesign("Mine", 2, v);
    // The design name and size are the same as in the load before. Without forgetting the path,
    // LoadCards could take the strip as already built and the new CentPipAdjY would not show.
    cardimages.CurrentLayoutPath.clear();
    ASSERT_TRUE(LoadCards(72));
    // The first value belongs to clubs, the suit drawn in row 0, and moves the centre pip from row
    // 38 down to 43.
    upright(5, 28, 7 + 31 + 5);
}

// A marker pixel in the last column of a glyph's top row makes it 15 pixels wide instead of 16,
// which shifts the right-hand pip column and the turned copy. Pixels of the key colour are left
// out when a glyph is drawn.
TEST_F(StripTest, NarrowGlyphsAndTheTransparentColour) {
    QImage sheet = MakeSheet(2);
    // The clubs pip glyph is marked narrow; the seven's rank glyph has a key-coloured hole.
    sheet.setPixel(GlyphX(2, 0) + 15, GlyphY(2, 16), kMarker);
    sheet.setPixel(GlyphX(2, 1) + 5, GlyphY(2, 2) + 5, kKey);
    WriteSheet(UserImages() + "Mine2.bmp", sheet);
    WriteText(UserLayouts() + "Mine2.txt", LayoutText("Mine2.bmp", {}));
    UseDesign("Mine");
    ASSERT_TRUE(LoadCards(72));
    const QRgb pip = GlyphColour(0, 16), white = 0xFFFFFFFF;
    // Copied 15 wide, and the right column one pixel further right (xr = 71 - 12 - 16 + 1 = 44).
    EXPECT_EQ(Cell(3, 0, 12 + 14, 8 + 2), pip);
    // The sixteenth column is not copied, so the marker itself does not reach the card.
    EXPECT_EQ(Cell(3, 0, 12 + 15, 8 + 2), white);
    EXPECT_EQ(Cell(3, 0, 44, 8), 0xFF000000);
    EXPECT_EQ(Cell(3, 0, 43, 8 + 2), white);
    // The turned row keeps the narrow width within its square: (x + i, y16 + j) -> (x + 14 - i, y19 + 15 - j).
    const QImage& loaded = MakeCards.Picture2;
    // The turned glyphs are made in the loaded picture itself: row 19 holds the pips of row 16
    // turned. The black pixel goes from (0, 0) to (14, 15), and column 15 keeps the key colour.
    EXPECT_EQ(loaded.pixel(GlyphX(2, 0) + 14, GlyphY(2, 19) + 15), 0xFF000000);
    EXPECT_EQ(loaded.pixel(GlyphX(2, 0) + 15, GlyphY(2, 19) + 15), kKey);
    // The key-coloured pixel lets the white card through.
    EXPECT_EQ(Cell(6, 0, 1 + 5, 3 + 5), white);
    EXPECT_EQ(Cell(6, 0, 1 + 4, 3 + 5), GlyphColour(1, 2));
}

// PicSuitSide has one entry each for jack, queen and king: 1 puts the symbol on the left, 2 on the
// right and 3 on both sides. The turned symbol stands diagonally opposite, so a left symbol has
// its partner at the lower right.
TEST_F(StripTest, CourtSymbolsByTheirSides) {
    WriteDesign("Mine", 2);  // PicSuitSide 1, 2, 3; PictureSym 0
    UseDesign("Mine");
    ASSERT_TRUE(LoadCards(72));
    // sx = 22 - 8 = 14, sy = 16 - 1 - 8 = 7; the turned symbol at (71 - 14 - 16, 96 - 7 - 16) = (41, 73).
    const QRgb sym = GlyphColour(0, 18), black = 0xFF000000, picture = CellColour(1, 0);
    EXPECT_EQ(Cell(10, 0, 14, 7), black);  // jack: left only
    EXPECT_EQ(Cell(10, 0, 15, 7), sym);
    EXPECT_EQ(Cell(10, 0, 41 + 15, 73 + 15), black);
    // Nothing is drawn at the jack's upper right, so the court picture shows through there.
    EXPECT_EQ(Cell(10, 0, 42, 8), picture);
    EXPECT_EQ(Cell(11, 0, 41, 7), black);  // queen: right only
    // The queen's upright symbol is on the right, so the turned one moves to the left, at x = 14.
    EXPECT_EQ(Cell(11, 0, 14 + 15, 73 + 15), black);
    EXPECT_EQ(Cell(11, 0, 20, 8), CellColour(2, 0));
    EXPECT_EQ(Cell(12, 0, 14, 7), black);  // king: both
    EXPECT_EQ(Cell(12, 0, 41, 7), black);
}

// With PictureSym set, the upper half of a court is turned onto the lower half after the indices
// are drawn. A dot placed in the upper half must then be found twice.
TEST_F(StripTest, SymmetricCourtsTurnTheirTopHalf) {
    QImage sheet = MakeSheet(2);
    // A dot in the jack of clubs' picture at card (30, 20).
    sheet.setPixel(1 * 71 + 30, 20, qRgb(1, 2, 3));
    WriteSheet(UserImages() + "Mine2.bmp", sheet);
    LayoutValues v;
    v.pictureSym = 1;
    WriteText(UserLayouts() + "Mine2.txt", LayoutText("Mine2.bmp", v));
    UseDesign("Mine");
    ASSERT_TRUE(LoadCards(72));
    EXPECT_EQ(Cell(10, 0, 30, 20), qRgb(1, 2, 3));
    // A pixel (x, y) goes to (70 - x, 95 - y), so the dot at (30, 20) is found again at (40, 75).
    EXPECT_EQ(Cell(10, 0, 70 - 30, 95 - 20), qRgb(1, 2, 3));
    // The turned top-left corner lands in the bottom-right too, and row 20 is not made.
    EXPECT_EQ(Cell(10, 0, 69, 92), GlyphColour(1, 4));
    EXPECT_EQ(MakeCards.Picture2.pixel(GlyphX(2, 0), GlyphY(2, 20)), kKey);
}

TEST_F(StripTest, CutIndicesAndFourCorners) {
    LayoutValues v;
    // The corner box covers rows 1 to 20. The 16-row rank glyph starts at row 10 and crosses the
    // box's lower edge; the suit symbol at row 30 lies wholly below it.
    v.corners = 4;
    v.cornerHeight = 20;
    v.indNumY = 10;
    v.indSuitY = 30;
    WriteDesign("Mine", 2, v);
    UseDesign("Mine");
    ASSERT_TRUE(LoadCards(72));
    // The top-left rank glyph is cut to 11 rows; the top-right one is whole (x = 71 - 1 - 16 = 54).
    EXPECT_EQ(Cell(6, 0, 1, 20), GlyphColour(1, 2));
    EXPECT_EQ(Cell(6, 0, 1, 21), 0xFFFFFFFF);
    // Row 25 is the last of the 16 rows from 10 on, so the glyph at the top right is not cut.
    EXPECT_EQ(Cell(6, 0, 54, 25), GlyphColour(1, 2));
    // The suit symbol below the corner box is left out at the top left, drawn whole at the top right.
    EXPECT_EQ(Cell(6, 0, 1, 30), 0xFFFFFFFF);
    EXPECT_EQ(Cell(6, 0, 54, 30), GlyphColour(0, 17));
}

// The court and ace letters depend on the corner language, while number cards do not. An unknown
// name gets the same letters as the Anglo-American set.
TEST_F(StripTest, EveryCornerLanguageTakesItsGlyphs) {
    WriteDesign("Mine", 2);
    UseDesign("Mine");
    struct Case {
        const char* lang;
        // Glyph column and row of each letter for the black suits; the red suits use the glyph two
        // columns further on.
        int ace[2], jack[2], queen[2], king[2];
    };
    const Case cases[] = {
        {"Anglo-American (A/K/Q/J)", {0, 6}, {1, 4}, {0, 5}, {1, 5}},
        {"German (A/K/D/B)", {0, 6}, {1, 7}, {1, 9}, {1, 5}},
        {"French/Spanish (A/R/D/V)", {0, 6}, {0, 10}, {1, 9}, {0, 7}},
        {"Dutch (A/H/V/B)", {0, 6}, {1, 7}, {0, 10}, {1, 10}},
        {"Italian (A/R/D/F)", {0, 6}, {1, 11}, {1, 9}, {0, 7}},
        {"Russian (T/K/D/B)", {1, 12}, {1, 7}, {0, 13}, {1, 5}},
        {"Norwegian/Swedish (E/K/D/Kn)", {0, 11}, {0, 12}, {1, 9}, {1, 5}},
        {"Danish (E/K/D/B)", {0, 11}, {1, 7}, {1, 9}, {1, 5}},
        {"Finnish/Numerals (1/13/12/11)", {1, 13}, {0, 14}, {1, 14}, {0, 15}},
        {"Klingon", {0, 6}, {1, 4}, {0, 5}, {1, 5}},
    };
    ASSERT_TRUE(LoadCards(72));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        prefs.CardLang = c.lang;
        // Size and design are unchanged from the load before, so a new language alone must be
        // enough to rebuild the strip.
        ASSERT_TRUE(LoadCards(72));
        EXPECT_EQ(Cell(0, 0, 1, 3), GlyphColour(c.ace[0], c.ace[1]));
        EXPECT_EQ(Cell(10, 0, 1, 3), GlyphColour(c.jack[0], c.jack[1]));
        // Checked on diamonds, so the step of two columns to the red glyphs is covered in each
        // language too.
        EXPECT_EQ(Cell(11, 1, 1, 3), GlyphColour(c.queen[0] + 2, c.queen[1]));
        EXPECT_EQ(Cell(12, 0, 1, 3), GlyphColour(c.king[0], c.king[1]));
        EXPECT_EQ(Cell(6, 0, 1, 3), GlyphColour(1, 2));  // number cards keep their numbers
    }
    EXPECT_EQ(RankIndex(7), 7);
    // An empty setting is replaced by the default name in the preferences themselves.
    prefs.CardLang.clear();
    SetCardCorners();
    EXPECT_EQ(prefs.CardLang, "Anglo-American (A/K/Q/J)");
}

// The shipped sheets are real artwork, so the test looks for reddish and near-black pixels in the
// corner instead of exact glyph colours.
TEST_F(StripTest, TheShippedDesignBuildsAtEverySize) {
    const int heights[] = {77, 96, 120, 149};
    int k = 0;
    for (int size : {58, 72, 90, 112}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(LoadCards(size));
        EXPECT_EQ(layout.CardSize, size);
        EXPECT_EQ(layout.CardHeight, heights[k]);
        EXPECT_EQ(Icons().CardImages->width(), 13 * size);
        EXPECT_EQ(Icons().CardImages->height(), 5 * heights[k]);
        EXPECT_EQ(cardimages.CardSizeIndex, k + 1);
        // Red indices on red suits, black on black: the ace of hearts' and of spades' corner letters.
        bool red = false, black = false;
        // The scan covers the upper-left quarter in both directions and starts at 1 to leave out
        // the black outline.
        for (int y = 1; y < layout.CardHeight / 4; ++y) {
            for (int x = 1; x < layout.CardWidth / 4; ++x) {
                const QColor h(Cell(0, 2, x, y)), s(Cell(0, 3, x, y));
                red = red || (h.red() > 150 && h.green() < 60);
                black = black || (s.red() < 40 && s.green() < 40 && s.blue() < 40);
                // Near-black on the ace of hearts would mean that a black index glyph was used.
                // The first two rows and columns are left out of this check.
                EXPECT_FALSE(h.red() < 40 && h.green() < 40 && h.blue() < 40 && x > 1 && y > 1);
            }
        }
        EXPECT_TRUE(red);
        EXPECT_TRUE(black);
        ++k;
    }
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(layout.DesignResizable);
}

// ---------------------------------------------------------------- LoadCards

TEST_F(StripTest, TheSameLoadTwiceBuildsOnce) {
    WriteDesign("Mine", 2);
    UseDesign("Mine");
    ASSERT_TRUE(LoadCards(72));
    // A red dot on the finished strip shows whether it was drawn again: it survives a skipped
    // build and is lost in a real one.
    Icons().CardImages->PSet(35, 50, Qt::red);
    // A load that finds the strip already in force still returns true.
    ASSERT_TRUE(LoadCards(72));
    EXPECT_EQ(Cell(0, 0, 35, 50), QColor(Qt::red).rgb());
    // The flag forces a build although nothing else has changed. Because that build returns false,
    // the result alone does not tell a reload from a failure.
    cardimages.ReloadCardImages = true;
    EXPECT_FALSE(LoadCards(72));  // the dialog's reload builds again and reports nothing done
    EXPECT_EQ(Cell(0, 0, 35, 50), CellColour(0, 0));
}

TEST_F(StripTest, AMissingLayoutChangesNothing) {
    WriteDesign("Mine", 2);
    // Empty files are enough here: the test for a resizable design looks for the layouts by name.
    // Without them a request for another size would fall back to 72.
    for (int n : {1, 3, 4}) WriteText(UserLayouts() + "Mine" + QString::number(n) + ".txt", "");
    UseDesign("Mine");
    ASSERT_TRUE(LoadCards(72));
    // Removed after the first load, when the design already counts as resizable. LoadCards(90)
    // therefore goes for the size-3 layout and has to report it missing.
    QFile::remove(UserLayouts() + "Mine3.txt");
    const QImage before = Icons().CardImages->Image().copy();
    EXPECT_FALSE(LoadCards(90));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Cannot find file: " + UserLayouts() + "Mine3.txt");
    EXPECT_EQ(boxes[0].title, "Rev Orari Cannot Change Card Size");
    EXPECT_EQ(boxes[0].style, 3);
    EXPECT_EQ(boxes[0].captions, (QStringList{"OK", "", "", ""}));
    EXPECT_EQ(layout.CardSize, 72);
    EXPECT_EQ(Icons().CardImages->Image(), before);
    // The path must still name the strip in force, since later loads are compared with it.
    EXPECT_EQ(cardimages.CurrentLayoutPath, UserLayouts() + "Mine2.txt");
}

TEST_F(StripTest, AnUnusableSheetKeepsTheDesignInForce) {
    WriteDesign("Mine", 2);
    // With the size-4 layout written below, these make the design resizable, so the request for
    // 112 really reaches the bad sheet.
    for (int n : {1, 3}) WriteText(UserLayouts() + "Mine" + QString::number(n) + ".txt", "");
    // The size-4 layout names a sheet of size 1.
    WriteSheet(UserImages() + "Mine4.bmp", MakeSheet(1));
    LayoutValues v;
    // A number unlike the 20 of the design in force, so a record left over from the refused layout
    // would be noticed.
    v.pipSuitX = 33;
    WriteText(UserLayouts() + "Mine4.txt", LayoutText("Mine4.bmp", v));
    UseDesign("Mine");
    ASSERT_TRUE(LoadCards(72));
    const QImage before = Icons().CardImages->Image().copy();
    EXPECT_FALSE(LoadCards(112));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Image File dimensions are invalid!");
    EXPECT_EQ(layout.CardSize, 72);
    EXPECT_EQ(layout.CardHeight, 96);
    // The reader works on the shared record, so LoadCards has to put the old one back when the
    // sheet is refused.
    EXPECT_EQ(cardimages.CardLayout.PipSuitX, 20);
    EXPECT_EQ(cardimages.CardSizeIndex, 2);
    EXPECT_EQ(Icons().CardImages->Image(), before);
}

TEST_F(StripTest, ALayoutWhoseSecondSheetFailsIsRefusedWhole) {
    WriteDesign("Mine", 2);
    UseDesign("Mine");
    ASSERT_TRUE(LoadCards(72));
    const QImage before = Icons().CardImages->Image().copy();
    // A copy by value, since the failed load goes through the record itself.
    const CardLayoutRecord layoutBefore = cardimages.CardLayout;
    // Another design whose layout names a good sheet, then one that is not there.
    WriteDesign("Other", 2);
    LayoutValues v;
    v.pipSuitX = 33;
    // The first sheet line passes and the second fails. Taking the layout after the first line
    // would mix this design's numbers with a strip that was never built from it.
    WriteText(UserLayouts() + "Other2.txt", LayoutText("Other2.bmp", v) + "ImageFile=Gone2.bmp\r\n");
    UseDesign("Other");
    EXPECT_FALSE(LoadCards(72));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Image File not found!");
    EXPECT_EQ(cardimages.CurrentLayoutPath, UserLayouts() + "Mine2.txt");
    EXPECT_EQ(cardimages.CardLayout.ImageFileName, layoutBefore.ImageFileName);
    EXPECT_EQ(cardimages.CardLayout.PipSuitX, 20);
    EXPECT_EQ(cardimages.CardLayout.CellWidth, 71);
    EXPECT_EQ(Icons().CardImages->Image(), before);
}

// Random layout files (keys, values, damaged lines, sheets good and bad, in any order): the reader always ends
// either with no sheet and one message, or with a sheet whose cells match its size; it never stops the program.
TEST_F(LayoutFileTest, PropertyOverRandomLayouts) {
    // Of the sheets named in the values, one is good, one is of the wrong size, one is not a
    // picture and Gone2.bmp does not exist.
    WriteSheet(UserImages() + "Good2.bmp", MakeSheet(2));
    WriteSheet(UserImages() + "Small2.bmp", MakeSheet(1));
    WriteText(UserImages() + "Junk2.bmp", "BM not a picture");
    const QStringList keys = {"ImageSource", "ImageFile", "PipSuitX", "PipSuitY", "PicSuitX", "PicSuitY", "Corners",
                              "CornerWidth", "CornerHeight", "CardIndSuitY", "CardIndNumY", "CentPipAdjY",
                              "PicSuitSide", "RightPicOffset", "CardOverlay", "PictureSym", "CardFrame",
                              "FixedJokers", "BackName3", "BackName9", "DeckName", "pipsuitx", ""};
    const QStringList values = {"CustomCards", "Good2.bmp", "Small2.bmp", "Junk2.bmp", "Gone2.bmp", "../Good2.bmp",
                                "/etc/passwd", "12", "-40000", "99999", "1,2,3,4", "1,2,3,4,5", "x,y", ",", "",
                                "'7", "3 4", QString(QChar(0)), QString(300, 'z')};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // A generator of its own for each seed lets a failing file be made again without running
        // the seeds before it.
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        QStringList lines;
        // Three files in four start with a usable ImageSource; otherwise few of them would get as
        // far as opening a sheet.
        if (pick(4) != 0) lines << "ImageSource=CustomCards";
        for (int i = pick(12); i > 0; --i) {
            switch (pick(5)) {
            case 0: lines << "' " + keys[pick(int(keys.size()))]; break;
            // Key and value are joined without an equals sign, which gives a damaged line.
            case 1: lines << keys[pick(int(keys.size()))] + values[pick(int(values.size()))]; break;
            default: lines << "  " + keys[pick(int(keys.size()))] + " = " + values[pick(int(values.size()))];
            }
        }
        WriteText(UserLayouts() + "Fuzz2.txt", lines.join(pick(2) ? "\r\n" : "\n"));
        boxes.clear();
        // Keeps the seeds independent, as the reader would otherwise carry over the folder from
        // the file before.
        cardimages.CardLayout.ImageSource.clear();
        Read(UserLayouts() + "Fuzz2.txt");
        const CardLayoutRecord& L = cardimages.CardLayout;
        SCOPED_TRACE(lines.join(" | ").toStdString());
        ASSERT_TRUE(UnhandledErrors().empty()) << "seed " << seed;
        if (L.ImageFileName.isEmpty()) {
            EXPECT_EQ(boxes.size(), 1) << "seed " << seed;
        } else {
            // The other sheet names are missing, unreadable, of the wrong size or paths, so no
            // other name may survive the read.
            EXPECT_EQ(L.ImageFileName, "Good2.bmp") << "seed " << seed;
            EXPECT_TRUE(boxes.isEmpty()) << "seed " << seed;
            EXPECT_EQ(L.CellWidth, 71) << "seed " << seed;
            EXPECT_EQ(L.CellHeight, 96) << "seed " << seed;
            EXPECT_EQ(L.SheetWidth, 355) << "seed " << seed;
        }
    }
}

// Layouts for sizes 1, 3 and 4 are needed before a design may change size. Without them a load
// that asks for a size the design lacks is built from the size-2 layout at 72 pixels.
TEST_F(StripTest, ADesignThatCannotChangeSizeIsBuiltAtTheStandardSize) {
    WriteDesign("Mine", 2);
    WriteDesign("Mine", 1);
    UseDesign("Mine");
    ASSERT_TRUE(LoadCards(58));
    EXPECT_FALSE(layout.DesignResizable);  // no layouts for sizes 3 and 4
    // The load succeeds although 112 was asked for, so a caller must take the size from
    // layout.CardSize and not from its own request.
    ASSERT_TRUE(LoadCards(112));
    EXPECT_EQ(layout.CardSize, 72);
    EXPECT_EQ(layout.CardHeight, 96);
    EXPECT_EQ(cardimages.CurrentLayoutPath, UserLayouts() + "Mine2.txt");
    EXPECT_TRUE(cardsize.CardSizeStandard);
    // A design without a size-2 layout leaves the geometry that of the strip in force.
    QFile::remove(UserLayouts() + "Mine2.txt");
    prefs.CardDeckDesign = prefs.CardBackDesign = "Standard";
    CheckDeckmoreCards(prefs.CardDeckDesign);
    ASSERT_TRUE(LoadCards(58));
    UseDesign("Mine");
    CheckDeckmoreCards(prefs.CardDeckDesign);
    // The fallback to 72 fails as well, since the size-2 layout is gone. The 58-pixel strip stays,
    // and the geometry must stay with it or the cards would be cut from the wrong places.
    EXPECT_FALSE(LoadCards(90));
    EXPECT_EQ(layout.CardSize, 58);
    EXPECT_EQ(layout.CardHeight, 77);
}

TEST_F(StripTest, TheResizableTestLooksForSizesOneThreeAndFour) {
    CheckDeckmoreCards("Standard");
    EXPECT_TRUE(layout.DesignResizable);
    // Size 4 is still missing, and one gap is enough to make the design fixed in size.
    for (int n : {1, 2, 3}) WriteText(UserLayouts() + "Mine" + QString::number(n) + ".txt", "");
    CheckDeckmoreCards("Mine *");
    EXPECT_FALSE(layout.DesignResizable);
    WriteText(UserLayouts() + "Mine4.txt", "");
    // Size 2 is not asked for, so its absence changes nothing.
    QFile::remove(UserLayouts() + "Mine2.txt");
    CheckDeckmoreCards("Mine *");
    EXPECT_TRUE(layout.DesignResizable);
    // Without the mark the name is looked up among the program's own designs, where there is no
    // "Mine".
    CheckDeckmoreCards("Mine");
    EXPECT_FALSE(layout.DesignResizable);
}

// ---------------------------------------------------------------- another design's backs

TEST_F(StripTest, AnotherDesignsBacksReplaceTheOwnOnce) {
    WriteDesign("Mine", 2);
    // The last argument shifts the sheet's colours, so the same cell can be told apart in the two
    // designs.
    WriteDesign("Other", 2, {}, 77);
    prefs.CardDeckDesign = "Mine *";
    prefs.CardBackDesign = "Other *";
    prefs.CardPicture = 2;
    ASSERT_TRUE(LoadCards(72));
    // Whole sheet cells, their white edge included, and no outline.
    const int backs[6][2] = {{2, 4}, {3, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}};
    for (int b = 1; b <= 6; ++b) {
        EXPECT_EQ(Cell(b + 1, 4, 35, 50), CellColour(backs[b - 1][0], backs[b - 1][1], 77)) << b;
        EXPECT_EQ(Cell(b + 1, 4, 0, 50), 0xFFFFFFFF) << b;
    }
    // -1 means that no backs are waiting; LoadCards has already put them into the strip.
    EXPECT_EQ(cardimages.AltBackPending, -1);
    // The faces stay the design's own; the back in use is the other design's back 2.
    EXPECT_EQ(Cell(0, 0, 35, 50), CellColour(0, 0));
    EXPECT_EQ(Cell(11, 4, 35, 50), CellColour(3, 4, 77));
    // The dot lies in column 3 of row 4, on back 2. With nothing pending, ApplyAltCardbacks must
    // leave it there.
    Icons().CardImages->PSet(3 * 72 + 35, 4 * 96 + 50, Qt::red);
    ApplyAltCardbacks();
    EXPECT_EQ(Cell(3, 4, 35, 50), QColor(Qt::red).rgb());
    // A back design without a sheet of this size changes nothing.
    LoadAltCardBacks("Nothing *", 2);
    LoadAltCardBacks("Other *", 3);
    EXPECT_EQ(cardimages.AltBackPending, -1);
    LoadAltCardBacks("Other *", 0);
    EXPECT_EQ(cardimages.AltBackPending, 0);
}

// ---------------------------------------------------------------- the design lists

TEST_F(DesignListTest, UserDesignsComeFirstAndShowTheirMark) {
    // The names are written out of order on purpose: the list of backs follows the lines of the
    // file, not their numbers.
    WriteText(UserLayouts() + "Mine2.txt", "BackName2=Second\nBackName1=First\n");
    // A file name without a size number is not a design and must not be counted.
    WriteText(UserLayouts() + "notes.txt", "");
    LoadCardDesignNames();
    // One user layout and the four sizes of the shipped design. The table has an entry for each
    // layout file, while the combo boxes show a design once.
    ASSERT_EQ(cardimages.DesignCount, 5);
    EXPECT_EQ(cardimages.DesignTable[0].Name, "Mine");
    // Kind 1 is a user design and kind 2 a shipped one. The table holds the bare name; the " *" is
    // added for the combo boxes.
    EXPECT_EQ(cardimages.DesignTable[0].Kind, 1);
    EXPECT_EQ(cardimages.DesignTable[0].Size, 2);
    EXPECT_EQ(cardimages.DesignTable[0].Path, UserLayouts() + "Mine2.txt");
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(cardimages.DesignTable[k].Name, "Standard");
        EXPECT_EQ(cardimages.DesignTable[k].Kind, 2);
        EXPECT_EQ(cardimages.DesignTable[k].Size, k);
    }
    EXPECT_TRUE(cardimages.DesignListLoaded);

    cardimages.CardSizeIndex = 2;
    prefs.CardDeckDesign = "Standard";
    // With no back design set, the back list selects "Standard", which is also the card design
    // here.
    prefs.CardBackDesign = "";
    LoadCardDesignCombo(2);
    EXPECT_EQ(cardimages.cboCardDesign.List, (QStringList{"Mine *", "Standard"}));
    EXPECT_EQ(cardimages.cboCardBack.List, (QStringList{"Mine *", "Standard"}));
    EXPECT_EQ(cardimages.cboCardDesign.Text(), "Standard");
    EXPECT_EQ(cardimages.cboCardBack.Text(), "Standard");
    EXPECT_EQ(cardimages.Combo1.List, (QStringList{"Blue Lattice", "Red Lattice", "Green Diamonds", "Starry Night",
                                                   "Crimson Rosette", "Sea Scales"}));
    // The flag must be down again once the lists are filled.
    EXPECT_FALSE(cardimages.ConfigChecking);
    prefs.CardBackDesign = "Mine *";
    LoadCardDesignCombo(2);
    EXPECT_EQ(cardimages.cboCardBack.Text(), "Mine *");
    EXPECT_EQ(cardimages.Combo1.List, (QStringList{"Second", "First"}));
    // "Mine" has no size-3 layout, so it drops out of the list for that size.
    LoadCardDesignCombo(3);
    EXPECT_EQ(cardimages.cboCardDesign.List, (QStringList{"Standard"}));
    // A design missing from the lists selects nothing and lists no back names.
    prefs.CardDeckDesign = prefs.CardBackDesign = "Gone";
    LoadCardDesignCombo(3);
    EXPECT_EQ(cardimages.cboCardDesign.ListIndex, -1);
    EXPECT_TRUE(cardimages.Combo1.List.isEmpty());
}
}  // namespace
