/*
 * Checks where the table window puts its boxes, how the card size drives fonts, status bar and
 * banners, and which card size suits a window height. Each test sets the shared layout, game,
 * prefs or cardsize state, runs a layout routine, then reads the geometry back from the form's
 * widgets. The routines act on that state rather than on arguments, so the state has to be set
 * before the call. Several expected numbers assume 72-size cards in an 800 by 600 window.
 */
#include "table_fixture.h"

#include "prefs/optionsstate.h"
#include "shell/entrystate.h"

namespace {
using LayoutTest = TableTest;

QRect Place(const PictureBox* box) { return box->geometry(); }

// The rows follow from one another. For 800 by 600 with cards 96 high, the mat starts at 96 + 1 =
// 97 and is 342 high, so the player's band starts at 439 and the bar at 439 + 96 = 535. The rules
// panel gets the mat height less a card and 4 pixels: 342 - 100 = 242. Size 58 has narrower cards,
// yet its mat still starts at 73, as for size 72.
TEST_F(LayoutTest, EveryBoxHasItsPlaceForEachCardSizeAndWindow) {
    struct Case {
        int width, height, cards;
        QRect table, deck, opp, player, discard, meld, sheet, rules;
        int barTop, barWidth, barHeight;
    };
    // Numbers worked out from the window's outer size, the card size and the fixed metrics (K = 38, frame 4).
    const Case cases[] = {
        {640, 480, 58, {73, 78, 486, 260}, {8, 79, 57, 77}, {79, 1, 474, 77}, {1, 338, 630, 77}, {75, 80, 57, 77},
         {75, 158, 0, 179}, {561, 79, 69, 259}, {2, 159, 70, 179}, 415, 634, 21},
        {800, 600, 72, {73, 97, 646, 342}, {1, 98, 71, 96}, {79, 1, 634, 96}, {1, 439, 790, 96}, {75, 99, 71, 96},
         {75, 196, 0, 242}, {721, 98, 69, 341}, {2, 197, 70, 242}, 535, 794, 21},
        {1024, 768, 90, {91, 121, 834, 457}, {1, 122, 89, 120}, {97, 1, 822, 120}, {1, 578, 1014, 120},
         {93, 123, 89, 120}, {93, 244, 0, 333}, {927, 122, 87, 456}, {2, 245, 88, 333}, 698, 1018, 26},
        {1280, 1024, 112, {113, 150, 1046, 648}, {1, 151, 111, 149}, {119, 1, 1034, 149}, {1, 798, 1270, 149},
         {115, 152, 111, 149}, {115, 302, 0, 495}, {1161, 151, 109, 647}, {2, 303, 110, 495}, 947, 1274, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        Cards(c.cards);
        Size(c.width, c.height);
        EXPECT_EQ(Place(form->Table), c.table);
        EXPECT_EQ(Place(form->DeckBox), c.deck);
        EXPECT_EQ(Place(form->OpponentArea), c.opp);
        EXPECT_EQ(Place(form->PlayerArea), c.player);
        EXPECT_EQ(Place(form->DiscardArea), c.discard);
        // Only the corner and height of the meld area are compared; the width of 0 in the table of
        // cases is a filler.
        EXPECT_EQ(form->MeldArea->geometry().topLeft(), c.meld.topLeft());
        EXPECT_EQ(form->MeldArea->height(), c.meld.height());
        EXPECT_EQ(Place(form->picScoresheet), c.sheet);
        EXPECT_EQ(Place(form->picRules), c.rules);
        EXPECT_EQ(form->picStatusBar->y(), c.barTop);
        EXPECT_EQ(form->picStatusBar->x(), 0);
        EXPECT_EQ(form->picStatusBar->width(), c.barWidth);
        EXPECT_EQ(form->picStatusBar->height(), c.barHeight);
        // The hand bands touch the mat; the player's band ends where the bar begins.
        EXPECT_EQ(form->PlayerArea->y() + layout.CardHeight, c.barTop);
        EXPECT_EQ(form->picBanner[0]->pos(), QPoint(1, 12));
        EXPECT_EQ(form->picBanner[1]->x() + form->picBanner[1]->width(), c.width - 2 * 4 - 1);
        // The rules' mirrors follow the boxes.
        EXPECT_EQ(carddisp.TableLeft, c.table.left());
        EXPECT_EQ(carddisp.DeckTop, c.deck.top());
    }
}

// The stock is centred on the mat: 73 + 646 / 2 - 71 / 2 gives 360, and 97 + 342 / 2 - 96 / 2
// gives 220. The flanking boxes sit a card width and 5 pixels to either side, at 436 and 284, and
// 30 pixels higher and lower.
TEST_F(LayoutTest, TheCutFlanksTheStockInTheMiddleOfTheMat) {
    game.CutState = 1;
    AdjustTableLayout();
    EXPECT_EQ(Place(form->DeckBox), QRect(360, 220, 71, 96));
    EXPECT_EQ(Place(form->OpponentArea), QRect(436, 190, 71, 96));
    EXPECT_EQ(Place(form->PlayerArea), QRect(284, 250, 71, 96));
    // While the tutorial waits for its overview the three keep their places.
    game.CutState = 0;
    // CutState is already 0 here, so the tutorial flag alone holds the boxes in the middle.
    autoPlay.TutorialActive = true;
    AdjustTableLayout();
    EXPECT_EQ(Place(form->DeckBox), QRect(360, 220, 71, 96));
    autoPlay.TutorialActive = false;
    AdjustTableLayout();
    EXPECT_EQ(Place(form->DeckBox), QRect(1, 98, 71, 96));
    EXPECT_EQ(Place(form->OpponentArea), QRect(79, 1, 634, 96));
}

TEST_F(LayoutTest, CardSizeStepsScaleFontsBarAndBannersAndComeBack) {
    const float font = layout.MasterFontSize;
    Cards(58);  // same step as 72: nothing scales
    EXPECT_FLOAT_EQ(layout.MasterFontSize, font);
    EXPECT_EQ(form->picStatusBar->height(), 21);
    EXPECT_EQ(CardSizeCode(72), 1);
    EXPECT_EQ(CardSizeCode(90), 2);
    EXPECT_EQ(CardSizeCode(112), 3);
    Cards(90);
    EXPECT_EQ(form->picStatusBar->height(), 26);  // Int(21 x 1.25 + 0.49)
    EXPECT_EQ(layout.CardWidth, 89);
    EXPECT_EQ(layout.CardHeight, 120);
    Cards(112);
    EXPECT_FLOAT_EQ(layout.MasterFontSize, font * 1.5625f);
    // Two steps of 1.25 make 1.5625, and 21 x 1.5625 + 0.49 = 33.3 is cut to 33.
    EXPECT_EQ(form->picStatusBar->height(), 33);
    EXPECT_EQ(form->picBanner[0]->size(), QSize(187, 43));
    EXPECT_NEAR(form->picStatusBar->font().pointSizeF(), font * 1.5625, 0.01);
    Cards(72);
    EXPECT_NEAR(layout.MasterFontSize, font, 1e-4);
    EXPECT_EQ(form->picStatusBar->height(), 21);
    // The tight tolerance shows that the unrounded height is what gets scaled: going back from the
    // rounded 33 would give 33 / 1.5625 = 21.12.
    EXPECT_NEAR(layout.StatusBarHeight, 21.0, 1e-9);
    EXPECT_EQ(layout.CardHeight, 96);
    EXPECT_EQ(form->DeckBox->size(), QSize(71, 96));
}

TEST_F(LayoutTest, TheWindowKeepsItsMinimumAndTheCardSizeFollowsIt) {
    shell.StartupComplete = false;  // no card-size change: the standard cards need 420
    MoveMainWindow(0, 0, 500, 300);
    CheckResizeOK();
    EXPECT_EQ(MainOuterWidth(), 590);
    EXPECT_EQ(MainOuterHeight(), 420);  // 400, then 420 for the standard cards
    EXPECT_TRUE(layout.ResCustom);
    EXPECT_EQ(prefs.CustomWidth, 590);
    EXPECT_EQ(prefs.CustomHeight, 420);

    shell.StartupComplete = true;

    struct Case {
        bool autoSize, largest;
        int before, height, after;
    };
    // With both flags off, cards shrink to fit but don't grow: 112 drops to 72 at height 539,
    // while 58 stays at 1000. CardAutoSize picks more cautiously, 58 at that same 539, but can
    // grow. CardAutoSizeLargest takes 112 at 708, where CardAutoSize takes 90.
    const Case cases[] = {
        {false, true, 72, 708, 112}, {true, false, 72, 708, 90},  {true, false, 72, 974, 112},
        {true, false, 90, 539, 58},  {false, false, 112, 539, 72}, {false, false, 112, 600, 90},
        {false, false, 72, 400, 58}, {false, false, 58, 1000, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoSize << c.largest << " " << c.height);
        cardsize.CardAutoSize = c.autoSize;
        cardsize.CardAutoSizeLargest = c.largest;
        // Every case sets its own starting size, because AutoSizeCards overwrites it with the
        // result.
        layout.CardSize = c.before;
        MoveMainWindow(0, 0, 800, c.height);
        AutoSizeCards();
        EXPECT_EQ(layout.CardSize, c.after);
    }
}

TEST_F(LayoutTest, ScoresheetAndRulesPanelFillTheSideColumns) {
    // A mat shorter than a card and 4 pixels keeps the rules panel's height.
    form->picRules->resize(50, 77);
    // At height 300 the mat is only 42 high, so 42 - 100 would be negative.
    MoveMainWindow(0, 0, 800, 300);
    AdjustTableLayout();
    EXPECT_EQ(form->picRules->height(), 77);
    ShowLabels(false);
    // isVisibleTo asks about the box relative to the form, so the answer doesn't depend on the
    // form itself being on screen.
    EXPECT_FALSE(form->picStatusBar->isVisibleTo(form.get()));
    EXPECT_FALSE(form->picScoresheet->isVisibleTo(form.get()));
    ShowLabels(true);
    EXPECT_TRUE(form->picBanner[1]->isVisibleTo(form.get()));
    // While the display is frozen, ShowLabels leaves the boxes as they were, so the banner stays
    // visible.
    layout.DisplayFrozen = true;
    ShowLabels(false);
    EXPECT_TRUE(form->picBanner[1]->isVisibleTo(form.get()));
}

TEST_F(LayoutTest, MasterFontFallsBackToAnInstalledFace) {
    layout.MasterFontName = QStringLiteral("No Such Face 123");
    SetMasterFont();
    EXPECT_NE(layout.MasterFontName, QStringLiteral("No Such Face 123"));
    EXPECT_TRUE(LegalFontName(layout.MasterFontName));
    EXPECT_EQ(form->picScoresheet->font().family(), QFont(layout.MasterFontName).family());
    EXPECT_FALSE(form->picStatusBar->font().bold());
    EXPECT_TRUE(CanShrinkNames(4));  // a scalable face shrinks to any size
}
}  // namespace
