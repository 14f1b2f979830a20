// The meld mat: columns, the cut of a tall run into two records and the join on redraw, squeezed columns with
// their overflow strips, the meld tip, and the search for a card.
#include "table/cards/meldmat.h"

#include "display_fixture.h"
#include "game/moves/movesstate.h"
#include "support/fixtures.h"

namespace {

// A mat of that height and row step without a window.
void Mat(int height, int step) {
    carddisp.MeldAreaHeight = height;
    carddisp.MeldRowStep = step;
}

TEST(MeldRecords, TallRunsAreCutIntoTwoRecords) {
    Mat(100, 20);  // 5 x 20 reaches the bottom
    fx::SetMelds("9S 8S 7S 6S 5S | KH KS KD");
    const MeldRecord set = game.MeldTable[2];
    EXPECT_TRUE(CheckMeldHeight(1));
    EXPECT_EQ(game.MeldCount, 3);
    EXPECT_EQ(fx::MeldText(1), "9S 8S");
    EXPECT_EQ(fx::MeldText(2), "7S 6S 5S");
    const MeldRecord& up = game.MeldTable[1];
    const MeldRecord& low = game.MeldTable[2];
    EXPECT_EQ(up.High, 9);
    EXPECT_EQ(up.Low, 8);
    EXPECT_EQ(up.Kind, MeldRun);
    EXPECT_EQ(low.High, 7);
    EXPECT_EQ(low.Low, 5);
    EXPECT_EQ(low.Suit, up.Suit);
    EXPECT_EQ(game.MeldTable[3], set);  // later records move one place up

    fx::SetMelds("9S 8S 7S 6S");
    EXPECT_FALSE(CheckMeldHeight(1));  // 4 x 20 < 100
    EXPECT_EQ(game.MeldCount, 1);

    const struct {
        const char* run;
        int upper;
    } cuts[] = {{"6H 5H 4H 3H 2H AH", 3}, {"7H 6H 5H 4H 3H 2H AH", 4}, {"8H 7H 6H 5H 4H 3H 2H AH", 5}};
    for (const auto& c : cuts) {
        fx::SetMelds(c.run);
        ASSERT_TRUE(CheckMeldHeight(1));
        EXPECT_EQ(game.MeldTable[1].Count, c.upper) << c.run;
        EXPECT_EQ(game.MeldTable[2].Kind, MeldRunAceLow) << c.run;  // the low end keeps the meld's kind
    }
}

TEST(MeldRecords, ConsolidationJoinsAndCutsForTheHeight) {
    Mat(100, 20);
    fx::SetMelds("KD QD JD TD 9D 8D 7D 6D 5D 4D 3D 2D AD");
    EXPECT_EQ(ConsolidateMelds(), 3);  // 5 over 8, and the 8 again 5 over 3
    EXPECT_EQ(fx::MeldText(1), "KD QD JD TD 9D");
    EXPECT_EQ(fx::MeldText(3), "3D 2D AD");
    EXPECT_EQ(game.MeldTable[3].Kind, MeldRunAceLow);
    Mat(400, 20);  // a taller mat: one pass joins the first two
    EXPECT_EQ(ConsolidateMelds(), 2);
    EXPECT_EQ(ConsolidateMelds(), 1);
    EXPECT_EQ(game.MeldTable[1].Count, 13);
    EXPECT_EQ(game.MeldTable[1].Kind, MeldRunAceLow);
    EXPECT_EQ(game.MeldTable[1].High, 13);
    EXPECT_EQ(game.MeldTable[1].Low, 1);

    // Upper Low 8 and lower High 7 join; the other order, another suit or a set between do not.
    const struct {
        const char* melds;
        int after;
    } joins[] = {{"TC 9C 8C | 7C 6C 5C", 1}, {"7C 6C 5C | TC 9C 8C", 2}, {"TC 9C 8C | 7H 6H 5H", 2},
                 {"TC 9C 8C | 4S 4H 4D | 7C 6C 5C", 3}};
    for (const auto& j : joins) {
        fx::SetMelds(j.melds);
        EXPECT_EQ(ConsolidateMelds(), j.after) << j.melds;
    }
}

TEST(MeldRecords, ColumnsSqueezeWhenTheMatIsTooWide) {
    layout.CardWidth = 111;
    carddisp.TableWidth = 600;
    carddisp.MeldAreaWidth = 555;
    carddisp.MeldSpacing = 111;
    game.MeldCount = 6;
    CheckMeldWidth();
    EXPECT_EQ(carddisp.MeldSpacing, 96);  // Int(484 / 5)
    EXPECT_TRUE(carddisp.MeldOverlap);
    CheckMeldOverlaps();
    EXPECT_EQ(carddisp.MeldAreaWidth, 5 * 96 + 111);

    layout.CardWidth = 71;
    for (double spacing : {35.0, 36.0, 37.0}) {
        carddisp.MeldSpacing = spacing;
        carddisp.MeldOverlap = true;
        ResetMeldOverlap();
        EXPECT_EQ(carddisp.MeldSpacing, spacing == 36 ? 71.0 : spacing);
        EXPECT_EQ(carddisp.MeldOverlap, spacing != 36);
    }
}

TEST(MeldRecords, MeldContainingIgnoresTags) {
    fx::SetMelds("AS 2S 3S | KH KS KD | 5C 6C 7C");
    EXPECT_EQ(MeldContaining(fx::Card("6C.4")), 3);
    EXPECT_EQ(MeldContaining(fx::Card("KS")), 2);
    EXPECT_EQ(MeldContaining(fx::Card("QH")), 0);
    ResetMeldArray();
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(game.MeldTable[1], MeldRecord{});
}

using MeldDrawing = DisplayTest;

// The mat laid out for the melds as the full redraw does it.
void Redraw() {
    carddisp.MeldSpacing = layout.CardWidth;
    CheckMeldOverlaps();
    ShowAllMelds(800);
}

TEST_F(MeldDrawing, ColumnsHighestOnTopAndTheTakenDiscardHighlighted) {
    carddisp.MeldRowStep = 16;
    fx::SetMelds("5S 4S 3S | 9H 9S 9D | KC QC JC TC");
    game.HilitedDiscard = fx::Card("9S.2");
    Redraw();
    PictureBox& mat = *window->MeldArea;
    EXPECT_EQ(mat.width(), 2 * 71 + 71);
    EXPECT_EQ(mat.Point(30, 8), FaceColour(fx::Card("5S")));
    EXPECT_EQ(mat.Point(30, 16 + 8), FaceColour(fx::Card("4S")));
    EXPECT_EQ(mat.Point(30, 32 + 60), FaceColour(fx::Card("3S")));
    EXPECT_EQ(mat.Point(30, 32 + 96 + 2), MatColour());
    EXPECT_EQ(mat.Point(71 + 30, 16 + 8), Inverted(FaceColour(fx::Card("9S"))));
    EXPECT_EQ(mat.Point(142 + 30, 48 + 8), FaceColour(fx::Card("TC")));
}

TEST_F(MeldDrawing, ATallColumnIsCutOnTheMatAndJoinedOnRedraw) {
    window->MeldArea->resize(0, 100);
    carddisp.MeldAreaHeight = 100;
    carddisp.MeldRowStep = 20;
    fx::SetMelds("9S 8S 7S 6S 5S");
    Redraw();
    EXPECT_EQ(game.MeldCount, 2);
    PictureBox& mat = *window->MeldArea;
    EXPECT_EQ(mat.width(), 71 + 71);
    EXPECT_EQ(mat.Point(30, 25), FaceColour(fx::Card("8S")));
    EXPECT_EQ(mat.Point(71 + 30, 25), FaceColour(fx::Card("6S")));
    EXPECT_EQ(mat.Point(71 + 30, 99), FaceColour(fx::Card("5S")));  // cut at the bottom
    // A taller mat: the pieces join again.
    window->MeldArea->resize(mat.width(), 300);
    Redraw();
    EXPECT_EQ(game.MeldCount, 1);
    EXPECT_EQ(fx::MeldText(1), "9S 8S 7S 6S 5S");
}

TEST_F(MeldDrawing, SqueezedColumnsShowOverflowStripsBelowAShorterNeighbour) {
    window->Table->resize(250, 330);
    carddisp.TableWidth = 250;
    carddisp.MeldRowStep = 16;
    fx::SetMelds("KC QC JC TC 9C 8C | 5H 4H 3H | 5D 4D 3D | 9S 9H 9D");
    Redraw();
    ASSERT_TRUE(carddisp.MeldOverlap);
    const int sp = static_cast<int>(carddisp.MeldSpacing);
    EXPECT_EQ(sp, (250 - 71 - 2) / 3);
    PictureBox& mat = *window->MeldArea;
    // Below the second column's last card (its bottom at 2 x 16 + 96 = 128) the first column's 8C shows.
    const int bottom8C = 5 * 16 + 96;
    EXPECT_EQ(mat.Point(sp + 5, 130), FaceColour(fx::Card("8C")));
    EXPECT_EQ(mat.Point(sp + 5, bottom8C + 2), MatColour());
    EXPECT_EQ(mat.Point(sp + 5, 100), FaceColour(fx::Card("3H")));
}

TEST_F(MeldDrawing, TheTipStandsCentredAboveThePointer) {
    ShowMeldDesc(QStringLiteral(" King of Hearts "), 40, 50);
    PictureBox& tip = *window->picTip;
    EXPECT_FALSE(tip.isHidden());
    EXPECT_EQ(tip.width(), tip.TextWidth(QStringLiteral(" King of Hearts ")) + 4);
    EXPECT_EQ(tip.x(), static_cast<int>(290 + 40 - tip.width() / 2.0));
    EXPECT_EQ(tip.y() + tip.height() + 1, 130 + 50);
}

}  // namespace
