// The floating card, its flights on the program's clock, the flights between the table's places, the return of
// the cards to the stock and the hand slide, on the real main window with a strip of solid colour cells.
#include "../cards/display_fixture.h"

#include <QTimer>

#include <algorithm>
#include <vector>

#include "game/cardctrl.h"
#include "shell/general.h"
#include "shell/selectors.h"
#include "table/cards/handdisplay.h"
#include "table/images/animation.h"
#include "game/moves/tableinputstate.h"
#include "support/fixtures.h"

namespace {
struct Frame {
    int left, top, width, height;
    bool operator==(const Frame&) const = default;
};

class AnimationTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        prefs.AnimationRate = 2;
        carddisp.MeldRowStep = 18;
        carddisp.PlayerLeft = 10;
        carddisp.PlayerSpacing = 20;
        carddisp.GapSlots = 4;
        carddisp.OppLeft = 4;
        carddisp.OppSpacing = 20;
        game.PlayStatus = psHoldsExtra;
    }
    void TearDown() override {
        SetMsClock({});
        DisplayTest::TearDown();
    }
    // The program's clock: step ms every `per` readings, each reading noting where the card stands.
    void RunClock(qint64 step = 1, int per = 1) {
        SetMsClock([this, step, per] {
            if (++reads % per == 0) now += step;
            const Frame f{floatCard.Left, floatCard.Top, floatCard.Width, floatCard.Height};
            if (track && (frames.empty() || !(frames.back() == f))) frames.push_back(f);
            return now;
        });
    }
    // A card shown over the stock, ready to fly.
    void CardOverStock(int card = 10) {
        game.Deck[1] = card;
        game.StockPtr = 1;
        FloatCardToDeck(true);
    }
    QRgb FloatPixel(int x, int y) const { return window->picFloatCard->Point(x, y); }
    void Row(const char* hand) {
        fx::SetPlayerHand(hand);
        carddisp.PlayerWidth = (game.PlayerSlots - 1) * carddisp.PlayerSpacing + layout.CardWidth;
        ShowPlayer(true);
    }
    qint64 now = 1000;
    int reads = 0;
    bool track = true;
    std::vector<Frame> frames;
};
}  // namespace

// ---- The floating card ----

TEST_F(AnimationTest, ShowsFacesBacksAndThePileTop) {
    ShowFloatCard(NOTSRCCOPY, 999);
    EXPECT_EQ(FloatPixel(30, 40), Inverted(CellColour(2, 4))) << "the back in use, inverted";
    EXPECT_TRUE(window->picFloatCard->isVisible());
    EXPECT_TRUE(tableInput.DeckFaceShown);
    ShowFloatCard(NOTSRCCOPY, 130);
    EXPECT_EQ(FloatPixel(30, 40), FaceColour(130)) << "a face is always plain";
    prefs.CardPicture = 8;  // the user's own back, column 11
    ShowFloatCard(SRCCOPY, 999);
    EXPECT_EQ(FloatPixel(30, 40), CellColour(11, 4));
    fx::SetPile("2C 7H");
    ShowDiscardFloatArray(1);
    EXPECT_EQ(FloatPixel(30, 40), FaceColour(game.DiscardPile[2]));
}

TEST_F(AnimationTest, HandCardsFloatSelectedInvertedAndAsAColumn) {
    Row("AC 2C 3C 4C 5C");
    game.PlayerHiliteFlags[2] = true;
    FloatCardToPlayer(game.PlayerHand[2], 2);
    EXPECT_EQ(FloatPixel(30, 40), Inverted(FaceColour(game.PlayerHand[2])));
    EXPECT_EQ(floatCard.Left, 1 + 10 + 20);
    EXPECT_EQ(floatCard.Top, 460);
    HideFloatCard();
    // Three selected cards: a column two row steps taller, its bottom level with the hand's bottom.
    game.PlayerHiliteFlags[4] = game.PlayerHiliteFlags[5] = true;
    FloatCardToPlayer(-1, 2);
    EXPECT_EQ(floatCard.Height, layout.CardHeight + 2 * 18);
    EXPECT_EQ(floatCard.Top + floatCard.Height, 460 + layout.CardHeight);
    EXPECT_EQ(FloatPixel(30, 5), FaceColour(game.PlayerHand[5])) << "the highest slot at the top";
    EXPECT_EQ(FloatPixel(30, floatCard.Height - 5), FaceColour(game.PlayerHand[2]));
}

TEST_F(AnimationTest, CornersTakeTheColoursBeneath) {
    prefs.TrueCorners = true;
    window->Table->Image().fill(qRgb(1, 2, 3));
    window->DeckBox->Image().fill(qRgb(4, 5, 6));
    window->Surface->Image().fill(qRgb(7, 8, 9));
    // The card over the stock: its corners on the stock box.
    CardOverStock();
    const int W = layout.CardWidth, H = layout.CardHeight;
    EXPECT_EQ(FloatPixel(0, 0), qRgb(4, 5, 6));
    EXPECT_EQ(FloatPixel(1, 1), qRgb(0, 0, 0)) << "the inner pixel is black";
    EXPECT_EQ(FloatPixel(W - 1, H - 1), qRgb(4, 5, 6));
    EXPECT_EQ(FloatPixel(2, 2), FaceColour(10)) << "inside the corner the face stays";

    struct Case {
        const char* name;
        int x, y;
        QRgb corner;  // the top-left pixel's sample
    };
    window->PlayerArea->Image().fill(qRgb(11, 12, 13));
    const Case cases[] = {
        {"on the hand", 50, 470, qRgb(11, 12, 13)},
        {"on the mat", 400, 300, qRgb(1, 2, 3)},
        {"one pixel past the mat's right edge", 700, 300, qRgb(7, 8, 9)},
        {"the mat's last column", 699, 300, qRgb(1, 2, 3)},
    };
    for (const Case& c : cases) {
        GetFloatCorners(c.x, c.y, W, H);
        EXPECT_EQ(floatCard.CornerColours[0], c.corner) << c.name;
    }
    window->PlayerArea->hide();  // a hidden hand box lets the window show through
    GetFloatCorners(50, 470, W, H);
    EXPECT_EQ(floatCard.CornerColours[0], qRgb(7, 8, 9));

    // While the cards are dealt nothing is sampled or painted.
    game.DealAnimating = true;
    GetFloatCorners(400, 300, W, H);
    EXPECT_EQ(floatCard.CornerColours[0], qRgb(7, 8, 9));
    game.DealAnimating = false;
    // Without true corners the card stays square.
    prefs.TrueCorners = false;
    ShowFloatCard(SRCCOPY, 20);
    EXPECT_EQ(FloatPixel(0, 0), FaceColour(20));
}

TEST_F(AnimationTest, SuppressionRule) {
    prefs.TrueCorners = true;
    window->DeckBox->Image().fill(qRgb(4, 5, 6));
    prefs.NoAnimation = true;
    CardOverStock();  // over the stock the card shows, with its corners, even without animation
    EXPECT_TRUE(FloatSuppressed());
    EXPECT_EQ(FloatPixel(0, 0), qRgb(4, 5, 6));
    PositionFloatCard(300, 300);
    EXPECT_EQ(floatCard.Left, window->DeckBox->x()) << "a suppressed card does not move";
    ShowFloatCard(SRCCOPY, 20);
    EXPECT_EQ(FloatPixel(0, 0), FaceColour(20)) << "the show operations skip the corners";
    SetFloatCorners(true);
    EXPECT_EQ(FloatPixel(0, 0), qRgb(4, 5, 6));
    // A drag shows the card unless card drag is off.
    floatCard.DragInProgress = true;
    EXPECT_FALSE(FloatSuppressed());
    prefs.NoCardDrag = true;
    EXPECT_TRUE(FloatSuppressed());
    floatCard.DragInProgress = false;
    prefs.NoAnimation = false;
    EXPECT_FALSE(FloatSuppressed());
}

TEST_F(AnimationTest, HidingParksTheCardAndEndsTheSlide) {
    Row("AC 2C 3C");
    CardOverStock();
    SuperSlideInit(carddisp.PlayerLeft, -998, -998, false);
    ASSERT_TRUE(floatCard.SlideActive);
    floatCard.Height = 40;
    HideFloatCard();
    EXPECT_FALSE(window->picFloatCard->isVisible());
    EXPECT_EQ(window->picFloatCard->geometry(), QRect(-300, floatCard.Top, layout.CardWidth, layout.CardHeight));
    EXPECT_FALSE(floatCard.SlideActive);
    EXPECT_EQ(FloatPixel(5, 5), window->picFloatCard->BackColor.rgb());
}

// ---- The flight ----

TEST_F(AnimationTest, FlightFramesFollowThePathOnTheClock) {
    CardOverStock();
    const int x0 = floatCard.Left, y0 = floatCard.Top;
    const double half = MainOuterWidth() / 2.0;
    // Half the window's width: 200 ms in 10 frames, each frame i / 10 of the way.
    const int x = x0 + static_cast<int>(half);
    RunClock();
    MoveFloatCard(1, false, x, y0);
    ElapsedTime(3);  // a reading notes the last frame
    ASSERT_EQ(frames.size(), 11u) << "the start and ten frames";
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(frames[i].left, static_cast<int>(std::nearbyint(x0 + i / 10.0 * (x - x0)))) << "frame " << i;
        EXPECT_EQ(frames[i].top, y0);
    }
    EXPECT_EQ(floatCard.FramesDrawn, 10);
    EXPECT_FALSE(floatCard.FloatBusy);
    EXPECT_EQ(window->picFloatCard->pos(), QPoint(x, y0));
}

TEST_F(AnimationTest, FlightDurationByModeRateAndDistance) {
    struct Case {
        const char* name;
        int rate, mode;
        bool constant;
        double distance;  // in half window widths
        int time;         // the flight's time T: the last frame is due at T * (F - 1) / F
    };
    const Case cases[] = {
        {"mode 1 over half the window", 2, 1, false, 1.0, 200},
        {"mode 1 over a quarter", 2, 1, false, 0.5, 100},
        {"mode 0 whatever the distance", 2, 0, false, 0.5, 200},
        {"mode 1 in place", 2, 1, false, 0.0, 200},
        {"mode 2 halves", 2, 2, false, 1.0, 100},
        {"mode 3 like mode 1", 2, 3, false, 0.5, 100},
        {"mode 3 at constant speed: a third", 3, 3, true, 0.5, 100},
        {"mode 1 at constant speed: the base time", 3, 1, true, 0.5, 300},
        {"rate 8", 8, 0, false, 1.0, 1000},
    };
    track = false;
    RunClock();
    window->resize(window->width() + (4 - MainOuterWidth() % 4) % 4, window->height());
    const double half = MainOuterWidth() / 2.0;  // whole, and so is a quarter
    for (const Case& c : cases) {
        prefs.AnimationRate = c.rate;
        prefs.ConstantSpeed = c.constant;
        CardOverStock();
        const int x = floatCard.Left + static_cast<int>(c.distance * half);
        MoveFloatCard(c.mode, false, x, floatCard.Top);
        const qint64 took = ElapsedTime(3);
        const int F = NormalFightTime() / 20;
        EXPECT_GE(took, c.time * (F - 1) / F) << c.name;
        EXPECT_LE(took, c.time * (F - 1) / F + 8) << c.name;
        EXPECT_EQ(floatCard.FramesDrawn, F) << c.name;
    }
}

TEST_F(AnimationTest, LateFramesAreSkippedAndTheCardStillArrives) {
    CardOverStock();
    const int x = floatCard.Left + 300, y = floatCard.Top + 100;
    RunClock(45);  // each reading 45 ms later: most frames are late
    MoveFloatCard(0, false, x, y);
    EXPECT_LT(floatCard.FramesDrawn, 10);
    EXPECT_GE(floatCard.FramesDrawn, 2) << "the first and the last frame are always drawn";
    EXPECT_EQ(window->picFloatCard->pos(), QPoint(x, y));
    // A computed time of 0 draws only the first and the last frame.
    prefs.AnimationRate = 2;
    RunClock(1);
    CardOverStock();
    prefs.ConstantSpeed = false;
    floatCard.Left = 0;
    MoveFloatCard(1, false, 0, floatCard.Top + 1);  // 1 pixel: T = 200 * 1 / half = 0
    EXPECT_EQ(floatCard.FramesDrawn, 2);
    // A rate outside 1..8: no frame, the card jumps.
    prefs.AnimationRate = 9;
    MoveFloatCard(1, false, 123, 45);
    EXPECT_EQ(floatCard.FramesDrawn, 0);
    EXPECT_EQ(window->picFloatCard->pos(), QPoint(123, 45));
}

TEST_F(AnimationTest, FlipTurnsTheCardOverMidFlight) {
    prefs.AnimationRate = 1;  // 5 frames, the middle one 2
    CardOverStock(10);
    SetFlipInfo(1, 1, 200);
    RunClock();
    MoveFloatCard(0, true, floatCard.Left, floatCard.Top);
    ElapsedTime(3);
    const int W = layout.CardWidth;
    std::vector<int> widths;
    for (const Frame& f : frames) widths.push_back(f.width);
    // From the start: frame 2 shrinks to nothing and is not drawn; frame 3 shows the new face at half width,
    // centred; frames 4 and 5 at full width.
    EXPECT_EQ(widths, (std::vector<int>{W, W / 2, W}));
    EXPECT_EQ(frames[1].left, frames[0].left + (W - W / 2) / 2);
    EXPECT_EQ(floatCard.FramesDrawn, 4);
    EXPECT_EQ(FloatPixel(30, 40), FaceColour(200)) << "the revealed face";

    // A fan wider than a card is tall turns over its horizontal axis.
    frames.clear();
    floatCard.Width = 200;
    window->picFloatCard->resize(200, layout.CardHeight);
    SetFlipInfo(1, 1, 300);
    MoveFloatCard(0, true, floatCard.Left, floatCard.Top);
    for (const Frame& f : frames) EXPECT_EQ(f.width, 200);
    EXPECT_LT(frames[1].height, layout.CardHeight);

    // With NoFlip the card keeps its size and shows the new face after the middle.
    prefs.NoFlip = true;
    frames.clear();
    CardOverStock(10);
    SetFlipInfo(1, 1, 400);
    MoveFloatCard(0, true, floatCard.Left, floatCard.Top);
    for (const Frame& f : frames) EXPECT_EQ(f.width, layout.CardWidth);
    EXPECT_EQ(FloatPixel(30, 40), FaceColour(400));
}

TEST_F(AnimationTest, InputStaysLiveAndOneFlightRunsAtATime) {
    CardOverStock();
    bool sawBusy = false, nestedRefused = false, posted = false;
    // An event posted once the flight runs is handled in the middle of it.
    SetMsClock([&] {
        if (floatCard.FloatBusy && !posted) {
            posted = true;
            QTimer::singleShot(0, [&] {
                sawBusy = floatCard.FloatBusy;
                const int left = floatCard.Left;
                MoveFloatCard(0, false, 5, 5);  // a handler's flight meanwhile is refused
                nestedRefused = floatCard.Left == left && floatCard.FloatBusy;
            });
        }
        return ++now;
    });
    MoveFloatCard(0, false, floatCard.Left + 100, floatCard.Top);
    EXPECT_TRUE(sawBusy);
    EXPECT_TRUE(nestedRefused);
    EXPECT_FALSE(floatCard.FloatBusy);
    // A hidden or suppressed card is not moved.
    HideFloatCard();
    MoveFloatCard(0, false, 10, 10);
    EXPECT_EQ(floatCard.Left, -300);
    prefs.NoAnimation = true;
    CardOverStock();
    const QPoint at = window->picFloatCard->pos();
    MoveFloatCard(0, false, 10, 10);
    EXPECT_EQ(window->picFloatCard->pos(), at);
}

// ---- Flights between table places ----

TEST_F(AnimationTest, PlacementsOverTheTablesPlaces) {
    RunClock();
    fx::SetOppHand("AC 2C 3C");
    game.OppFaceUp = false;
    struct Case {
        const char* name;
        bool extra, faceUp;
        int slot, expectedSlot;
    };
    const Case cases[] = {{"closed: over the last card", false, false, 1, 3},
                          {"closed, extra: after the last card", true, false, 1, 4},
                          {"face up: over its slot", true, true, 2, 2}};
    for (const Case& c : cases) {
        game.OppFaceUp = c.faceUp;
        FloatCardToOpponent(game.OppHand[1], c.slot, c.extra);
        EXPECT_EQ(floatCard.Left, 106 + 4 + (c.expectedSlot - 1) * 20) << c.name;
        EXPECT_EQ(FloatPixel(30, 40), c.faceUp ? FaceColour(game.OppHand[1]) : CellColour(2, 4)) << c.name;
        HideFloatCard();
    }
    // A staggered hand lands its card lowered by the suit's offset.
    Row("AC 2D 3S");
    prefs.StaggerActive = true;
    SetPlayerStagger(100);
    carddisp.DragSlot = 2;
    FloatCardToPlayer(game.PlayerHand[2], 2);
    floatCard.Left = 300;
    floatCard.Top = 200;
    ReturnFloatCardToPlayer();
    EXPECT_EQ(window->picFloatCard->pos(), QPoint(1 + 10 + 20, 460 + carddisp.SuitStagger[SuitOf(game.PlayerHand[2])]));
    HideFloatCard();
    prefs.NoSuperSlide = true;
    FloatCardToPlayer(game.PlayerHand[2], 2);
    floatCard.Top = 200;
    ReturnFloatCardToPlayer();
    EXPECT_EQ(floatCard.Top, 460) << "without interleaving it lands at the hand's top edge";
    // With animation off only the stock placement shows.
    HideFloatCard();
    prefs.NoAnimation = true;
    FloatCardToOpponent(10, 1, false);
    FloatCardToPlayer(10, 1);
    FloatCardToDiscard(1);
    EXPECT_FALSE(floatCard.Visible);
    CardOverStock();
    EXPECT_TRUE(floatCard.Visible);
}

TEST_F(AnimationTest, OpponentsHandTurnsFaceUpSorted) {
    RunClock();
    fx::SetOppHand("KH 2C 7D");
    SortOpponent();
    const std::string sorted = fx::OppHandText();
    fx::SetOppHand("KH 2C 7D");
    carddisp.OppWidth = 2 * 20 + layout.CardWidth;
    game.OppFaceUp = false;
    ShowOpponent(false);
    FlipOpponent();
    EXPECT_TRUE(game.OppFaceUp);
    EXPECT_FALSE(floatCard.OppFlipped);
    EXPECT_FALSE(floatCard.Visible);
    EXPECT_TRUE(window->OpponentArea->isVisible());
    EXPECT_GT(floatCard.FramesDrawn, 0) << "the hand turned over in place";
    EXPECT_EQ(fx::OppHandText(), sorted);
    // Without flipping it is redrawn face up at once.
    prefs.NoFlip = true;
    fx::SetOppHand("KH 2C");
    game.OppFaceUp = false;
    floatCard.FramesDrawn = -1;
    FlipOpponent();
    EXPECT_TRUE(game.OppFaceUp);
    EXPECT_EQ(floatCard.FramesDrawn, -1);
}

TEST_F(AnimationTest, DeckBoxSlides) {
    RunClock();
    game.StockPtr = 30;
    SlideDeckBox(400, 300);
    EXPECT_EQ(window->DeckBox->pos(), QPoint(400, 300));
    EXPECT_TRUE(window->DeckBox->isVisible());
    EXPECT_FALSE(floatCard.Visible);
    EXPECT_GT(floatCard.FramesDrawn, 0);
    floatCard.FramesDrawn = -1;
    SlideDeckBox(400, 300);  // already there
    EXPECT_EQ(floatCard.FramesDrawn, -1);
    prefs.NoAnimation = true;
    SlideDeckBox(100, 100);
    EXPECT_EQ(window->DeckBox->pos(), QPoint(400, 300)) << "a suppressed card leaves the stock where it is";
}

// ---- The return of the cards to the stock ----

TEST_F(AnimationTest, EveryGroupReturnsToTheStock) {
    RunClock(1, 4);  // a millisecond every two stopwatch readings
    Row("AC 2C 3C 4C --");
    fx::SetOppHand("5D 6D 7D");
    ShowOpponent(true);
    fx::SetMelds("8S 9S TS");
    window->MeldArea->resize(300, 300);
    ShowAllMelds(selNormal);
    fx::SetPile("KD QD");
    prefs.TrueCorners = true;
    game.StockSize = 52;
    game.StockPtr = 31;
    game.CardsDealt = false;
    game.PlayStatus = psDealing;  // the deal sweeps the table
    ReturnCardsToStock();
    EXPECT_EQ(game.StockPtr, 52);
    EXPECT_EQ(game.PlayerSlots, 0);
    EXPECT_EQ(carddisp.PlayerSpacing, 1);
    EXPECT_EQ(carddisp.OppSpacing, 1);
    EXPECT_EQ(carddisp.MeldSpacing, 0);
    for (PictureBox* b : {window->PlayerArea, window->OpponentArea, window->MeldArea, window->DiscardArea})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_FALSE(floatCard.Visible);
    EXPECT_TRUE(prefs.TrueCorners) << "the squeezes put it back";
    // After automatic play the next sweep is skipped once.
    floatCard.CardsReturning = true;
    game.StockPtr = 40;
    ReturnCardsToStock();
    EXPECT_FALSE(floatCard.CardsReturning);
    EXPECT_EQ(game.StockPtr, 40);
}

TEST_F(AnimationTest, StaggerSlidesInHalfTheBaseTime) {
    RunClock(1, 4);
    Row("AC 2D 3S 4H");
    prefs.StaggerActive = true;
    SlideStagger(100);
    const int full = carddisp.SuitStagger[1];
    SetPlayerStagger(100);
    EXPECT_EQ(full, carddisp.SuitStagger[1]);
    const qint64 took = ElapsedTime(3);
    EXPECT_GE(took, 95);
    EXPECT_LE(took, 105);
    SlideStagger(0);
    EXPECT_EQ(carddisp.SuitStagger[1], 0);
}

// ---- The hand slide ----

TEST_F(AnimationTest, InsertionSlotFollowsTheCard) {
    Row("AC 2C 3C 4C 5C 6C -- -- 7C 8C");
    CardOverStock();
    struct Case {
        const char* name;
        bool trueSlide;
        int start, lastX, x;  // insertion slot before, the row x copied last, the card's row x
        int expected;
    };
    const Case cases[] = {
        {"right: the slot under the left edge", false, 1, 0, 10 + 3 * 20 + 5, 4},
        {"left: the slot under the left edge", false, 6, 200, 10 + 1 * 20 + 5, 2},
        {"true slide stays within the gap", true, 3, 0, 10 + 5 * 20, 3},
        {"true slide pushed once out of the gap", true, 1, 0, 10 + 7 * 20, 4},
        {"empty slots move it down to a card", false, 1, 0, 10 + 7 * 20 + 5, 6},
        {"never below -1", false, 1, 300, -200, -1},
    };
    for (const Case& c : cases) {
        prefs.TrueSlide = c.trueSlide;
        SuperSlideInit(c.lastX, -998, c.start, false);
        floatCard.Left = 1 + c.x;  // the card stands over the row
        floatCard.Top = 460;
        SuperSlidePrepare(-998, 1 + c.x, 460);
        EXPECT_EQ(floatCard.SlideInsertSlot, c.expected) << c.name;
    }
}

TEST_F(AnimationTest, CarriedCardInterleavesAtTheInsertionSlot) {
    Row("AC 2C 3C 4C 5C 6C");
    CardOverStock(500);
    SuperSlideInit(carddisp.PlayerLeft, -998, -998, false);
    // A card from the stock (drag slot 0), its left edge over slot 3, wholly inside the hand box.
    const int x = 1 + 10 + 2 * 20 + 5;
    floatCard.Left = x;
    floatCard.Top = 460;
    SuperSlidePrepare(0, x, 460);
    SuperSlideApply(selNormal, true);
    EXPECT_EQ(floatCard.SlideInsertSlot, 3);
    // Over the cards up to slot 3, under slot 4's card.
    EXPECT_EQ(Player(x - 1 + 3, 40), FaceColour(500));
    EXPECT_EQ(Player(10 + 3 * 20 + 5, 40), FaceColour(game.PlayerHand[4]));
    EXPECT_EQ(floatCard.SlideFloatHeight, 0);
    EXPECT_EQ(floatCard.SlideFloatInside, 0);
    EXPECT_TRUE(floatCard.SlideFloatBehind) << "a card wholly in the row is drawn there only";
    EXPECT_EQ(window->Surface->children().front(), window->picFloatCard) << "at the bottom of the stacking";
    // Held half above the box: its top part stays in front.
    SuperSlidePrepare(0, x, 460 - 40);
    SuperSlideApply(selAlternative, true);
    EXPECT_EQ(floatCard.SlideFloatHeight, 40);
    EXPECT_EQ(window->picFloatCard->height(), 40);
    EXPECT_FALSE(floatCard.SlideFloatBehind);
    // A picture larger than one card is never composed.
    floatCard.Height = layout.CardHeight + 18;
    SuperSlidePrepare(0, x, 300);
    EXPECT_EQ(floatCard.SlidePreparedSlot, -998);
    EXPECT_EQ(floatCard.SlideFloatHeight, layout.CardHeight + 18);
    // Ending the slide redraws the hand and brings the card to the front.
    floatCard.Height = layout.CardHeight;
    SuperSlideXorderSet(1);
    SuperSlideEnd();
    EXPECT_FALSE(floatCard.SlideActive);
    EXPECT_FALSE(floatCard.SlideFloatBehind);
    EXPECT_EQ(Player(10 + 2 * 20 + 5, 40), FaceColour(game.PlayerHand[3]));
}

TEST_F(AnimationTest, NoSlideWhenInterleavingIsOffOrDuringTheDealOrTheOpponentsTurn) {
    Row("AC 2C");
    struct Case {
        const char* name;
        bool noSlide, noAnimation;
        int status;
    };
    const Case cases[] = {{"interleaving off", true, false, psHoldsExtra},
                          {"animation off", false, true, psHoldsExtra},
                          {"the deal", false, false, psDealing},
                          {"the opponent's turn", false, false, psOpponentsTurn}};
    for (const Case& c : cases) {
        prefs.NoSuperSlide = c.noSlide;
        prefs.NoAnimation = c.noAnimation;
        game.PlayStatus = c.status;
        SuperSlideInit(carddisp.PlayerLeft, -998, -998, false);
        EXPECT_FALSE(floatCard.SlideActive) << c.name;
    }
}

TEST_F(AnimationTest, AFlightIntoTheHandOpensItFrameByFrame) {
    Row("AC 2C 3C 4C 5C 6C");
    CardOverStock(500);
    SuperSlideInit(carddisp.PlayerLeft, -998, 3, false);
    carddisp.DragSlot = 0;
    // From above the hand down into it, over slot 3: the card keeps its insertion slot while it flies, and the
    // part of it left above the hand box shrinks frame by frame.
    floatCard.Left = 1 + 10 + 2 * 20;
    floatCard.Top = 460 - layout.CardHeight - 50;
    RunClock();
    MoveFloatCard(1, false, floatCard.Left, 460);
    ElapsedTime(3);
    EXPECT_EQ(floatCard.SlideInsertSlot, 3);
    std::vector<int> heights;
    for (const Frame& f : frames) heights.push_back(f.height);
    EXPECT_TRUE(std::is_sorted(heights.rbegin(), heights.rend())) << "never taller again";
    EXPECT_EQ(heights.back(), 0) << "at last wholly in the row";
    EXPECT_LT(heights[heights.size() / 2], layout.CardHeight);
    EXPECT_EQ(Player(10 + 2 * 20 + 3, 40), FaceColour(500)) << "over slot 3";
    EXPECT_EQ(Player(10 + 3 * 20 + 3, 40), FaceColour(game.PlayerHand[4])) << "under slot 4";
}
