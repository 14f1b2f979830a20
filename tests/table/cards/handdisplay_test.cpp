// The two hands: row geometry at every card size, the drawing of each slot (faces, backs, gaps, split, stagger,
// selection, hint, the carried card), and the arrangement of the player's hand.
#include "table/cards/handdisplay.h"

#include "display_fixture.h"
#include "game/moves/movesstate.h"
#include "support/fixtures.h"
#include "table/images/animationstate.h"

namespace {

TEST(HandGeometry, SpacingAndSlicesForTheBox) {
    struct Case {
        int size, boxWidth, n;
        bool doubleSpread;
        int spacing, slices;
    };
    const Case cases[] = {
        {72, 600, 10, false, 18, 4}, {72, 600, 10, true, 36, 2}, {58, 600, 10, false, 14, 4},
        {58, 600, 10, true, 29, 2},  {90, 600, 10, false, 22, 4}, {112, 600, 10, false, 28, 4},
        {72, 600, 20, true, 26, 3},  // 30 (slices 2), 28 (3), 26 (3): 23 x 26 = 598 fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.n << " " << c.doubleSpread);
        layout.CardSize = c.size;
        layout.CardWidth = c.size - 1;
        prefs.DoubleSpread = c.doubleSpread;
        SetSlices();
        int spacing = 0, slices = 0;
        SetHorizontalOffset(c.boxWidth, true, c.n, spacing, slices);
        EXPECT_EQ(spacing, c.spacing);
        EXPECT_EQ(slices, c.slices);
    }
    // Other boxes always count four slices.
    prefs.DoubleSpread = true;
    SetSlices();
    int spacing = 0, slices = 0;
    SetHorizontalOffset(600, false, 10, spacing, slices);
    EXPECT_EQ(slices, 4);
}

TEST(HandGeometry, StaggerBySuitAndSize) {
    const int heights[4][2] = {{77, 13}, {96, 16}, {120, 20}, {149, 25}};
    for (const auto& h : heights) {
        layout.CardHeight = h[0];
        SetPlayerStagger(100);
        EXPECT_EQ(carddisp.SuitStagger[1], 3 * h[1]);
        EXPECT_EQ(carddisp.SuitStagger[2], 2 * h[1]);
        EXPECT_EQ(carddisp.SuitStagger[3], h[1]);
        EXPECT_EQ(carddisp.SuitStagger[4], 0);
    }
    layout.CardHeight = 96;
    SetPlayerStagger(50);
    EXPECT_EQ(carddisp.SuitStagger[1], 24);
    SetPlayerStagger(0);
    EXPECT_EQ(carddisp.SuitStagger[1], 0);
}

using HandDrawing = DisplayTest;

// The player's row laid out for its hand, as the full redraw does it.
void LayOut() {
    SetSlices();
    AdjustPlayerDisplay();
}

TEST_F(HandDrawing, TenAndElevenCardsAtEverySize) {
    for (int size : {58, 72, 90, 112}) {
        for (const char* hand : {"AC 2C 3C 4D 5D 6D 7S 8S 9H TH", "AC 2C 3C 4D 5D 6D 7S 8S 9H TH KH"}) {
            SCOPED_TRACE(testing::Message() << size << " " << hand);
            UseCardSize(size);
            window->PlayerArea->resize(880, layout.CardHeight);
            fx::SetPlayerHand(hand);
            LayOut();
            ShowPlayer(true);
            const int spacing = carddisp.PlayerSpacing;
            EXPECT_EQ(spacing, static_cast<int>(std::lrint(size / 4.0)));
            EXPECT_EQ(carddisp.PlayerWidth, (game.PlayerSlots - 1) * spacing + layout.CardWidth);
            EXPECT_EQ(carddisp.PlayerLeft, 100 + (600 - carddisp.PlayerWidth) / 2);
            for (int s = 1; s <= game.PlayerSlots; ++s) {
                const int x = carddisp.PlayerLeft + (s - 1) * spacing;
                EXPECT_EQ(Player(x + 1, 40), FaceColour(game.PlayerHand[s])) << s;
                EXPECT_EQ(Player(x + spacing - 1, 40), FaceColour(game.PlayerHand[s])) << s;
            }
            const int right = carddisp.PlayerLeft + carddisp.PlayerWidth;
            EXPECT_EQ(Player(right - 2, 40), FaceColour(game.PlayerHand[game.PlayerSlots]));
            EXPECT_EQ(Player(right + 1, 40), TableColour());
            EXPECT_EQ(Player(carddisp.PlayerLeft - 1, 40), TableColour());
        }
    }
}

TEST_F(HandDrawing, EmptySlotsShowTableAndTheCardBeforeWidens) {
    fx::SetPlayerHand("AC 2C -- -- 5D 6D 7S -- -- -- -- -- 8S 9H TH");
    LayOut();
    ShowPlayer(true);
    const int L = carddisp.PlayerLeft, sp = carddisp.PlayerSpacing;  // 18 at size 72
    EXPECT_EQ(Player(L + sp + 30, 40), FaceColour(fx::Card("2C")));  // 2C spans its two empty slots
    EXPECT_EQ(Player(L + 6 * sp + 30, 40), FaceColour(fx::Card("7S")));
    // Seven slots after 7S: more than the gap of 4 slots a card covers, so the last of them show the table.
    EXPECT_EQ(Player(L + 6 * sp + layout.CardWidth + 2, 40), TableColour());
    EXPECT_EQ(Player(L + 12 * sp + 1, 40), FaceColour(fx::Card("8S")));
}

TEST_F(HandDrawing, SplitHandShowsItsGap) {
    fx::SetPlayerHand("AC 2C 3C 4D 5D 6D 7S 8S 9H TH");
    LayOut();
    const int from = 3, to = -1;
    ShiftPlayerCards(from, to);
    ASSERT_EQ(carddisp.SplitSlot, 11);
    AdjustPlayerDisplay();
    ShowPlayer(true);
    const int L = carddisp.PlayerLeft, sp = carddisp.PlayerSpacing;
    EXPECT_EQ(Player(L + 9 * sp + 10, 40), FaceColour(fx::Card("TH")));
    EXPECT_EQ(Player(L + 9 * sp + layout.CardWidth + 3, 40), TableColour());  // the gap
    EXPECT_EQ(Player(L + 14 * sp + 3, 40), FaceColour(fx::Card("3C")));
    EXPECT_EQ(Player(L + 2 * sp + 3, 40), FaceColour(fx::Card("2C")));  // over the slot 3C left
    EXPECT_EQ(Player(L + 3 * sp + 3, 40), FaceColour(fx::Card("4D")));
}

TEST_F(HandDrawing, SelectedHintBacksStaggerAndTheCarriedCard) {
    fx::SetPlayerHand("AC 2D 3S 4H 5C 6D 7S 8H 9C TD");
    LayOut();
    const int L = carddisp.PlayerLeft, sp = carddisp.PlayerSpacing;
    const auto at = [&](int s, int y = 40) { return Player(L + (s - 1) * sp + 5, y); };

    game.PlayerHiliteFlags[2] = true;
    game.HintCardShown = true;
    game.HintCardSlot = 3;
    ShowPlayer(true);
    EXPECT_EQ(at(2), Inverted(FaceColour(fx::Card("2D"))));  // no highlight colour: inverted
    EXPECT_EQ(at(3), Anded(FaceColour(fx::Card("3S")), HintCardColor));
    prefs.CardHiliteColor = 0x00FFFF;  // yellow tint for the selection
    game.PlayerHiliteFlags[3] = true;  // a selected hint card keeps the selected look
    ShowPlayer(true);
    EXPECT_EQ(at(2), Anded(FaceColour(fx::Card("2D")), 0x00FFFF));
    EXPECT_EQ(at(3), Anded(FaceColour(fx::Card("3S")), 0x00FFFF));
    EXPECT_EQ(prefs.CardHiliteColor, 0x00FFFF);
    game.PlayerHiliteFlags.Fill(false);
    game.HintCardShown = false;

    // Dealing: backs, unstaggered.
    prefs.CardPicture = 3;
    game.CardsDealt = true;
    prefs.StaggerActive = true;
    SetPlayerStagger(100);
    ShowPlayer(true);
    EXPECT_EQ(at(1, 1), CellColour(4, 4));
    EXPECT_EQ(at(9, 1), CellColour(4, 4));
    game.CardsDealt = false;

    // Staggered faces: clubs 48 lower than hearts.
    ClearPlayer(false);
    ShowPlayer(true);
    EXPECT_EQ(at(4, 1), FaceColour(fx::Card("4H")));
    EXPECT_EQ(at(1, 47), TableColour());
    EXPECT_EQ(at(1, 49), FaceColour(fx::Card("AC")));
    EXPECT_EQ(at(2, 33), FaceColour(fx::Card("2D")));
    EXPECT_EQ(at(3, 17), FaceColour(fx::Card("3S")));
    prefs.StaggerActive = false;

    // The carried card's slot shows the table; the card before it covers it.
    carddisp.DragSlot = 5;
    floatCard.Visible = true;
    ClearPlayer(false);
    ShowPlayer(true);
    EXPECT_EQ(at(5), FaceColour(fx::Card("4H")));
    EXPECT_EQ(at(6), FaceColour(fx::Card("6D")));
    floatCard.Visible = false;
}

TEST_F(HandDrawing, NothingWhileTheStartButtonWaitsAndAnEmptyHandClears) {
    fx::SetPlayerHand("AC 2D 3S");
    LayOut();
    game.StartButtonArmed = true;
    ShowPlayer(true);
    EXPECT_EQ(Player(carddisp.PlayerLeft + 5, 40), TableColour());
    game.StartButtonArmed = false;
    fx::SetPlayerHand("");
    ShowPlayer(true);
    EXPECT_TRUE(carddisp.PlayerCleared);
    EXPECT_EQ(carddisp.PlayerWidth, layout.CardWidth);
}

TEST_F(HandDrawing, OpponentBacksCloseUpFacesKeepTheirSlots) {
    prefs.CardPicture = 1;
    fx::SetOppHand("AC 2C -- 4D 5D -- 7S 8S 9H TH");
    ShowOpponent(true);
    const int L = carddisp.OppLeft, sp = carddisp.OppSpacing;
    EXPECT_EQ(sp, 18);
    // Eight backs closed up, the table right of them.
    EXPECT_EQ(Opp(L + 7 * sp + 5, 40), CellColour(2, 4));
    EXPECT_EQ(Opp(L + 7 * sp + layout.CardWidth + 3, 40), TableColour());

    game.OppFaceUp = true;
    game.HilitedDiscard = fx::Card("4D.3");  // the discard it took, whatever the tag
    ShowOpponent(800);
    const int L2 = carddisp.OppLeft;
    EXPECT_EQ(Opp(L2 + 1 * sp + 22, 40), FaceColour(fx::Card("2C")));  // covers the empty slot 3
    EXPECT_EQ(Opp(L2 + 3 * sp + 5, 40), Inverted(FaceColour(fx::Card("4D"))));
    EXPECT_EQ(Opp(L2 + 9 * sp + 5, 40), FaceColour(fx::Card("TH")));
}

TEST_F(HandDrawing, UpdatePlayerRedrawsOneSlotOrTheRow) {
    fx::SetPlayerHand("AC 2D 3S 4H 5C");
    LayOut();
    ShowPlayer(true);
    const int L = carddisp.PlayerLeft, sp = carddisp.PlayerSpacing;
    game.PlayerHiliteFlags[3] = true;
    UpdatePlayer(3, false, false);
    EXPECT_EQ(Player(L + 2 * sp + 5, 40), Inverted(FaceColour(fx::Card("3S"))));
    EXPECT_EQ(Player(L + 1 * sp + 5, 40), FaceColour(fx::Card("2D")));
    // Rounded corners: a slot cannot be drawn alone; the whole row is drawn again.
    prefs.TrueCorners = true;
    game.PlayerHiliteFlags[3] = false;
    game.PlayerHiliteFlags[1] = true;
    UpdatePlayer(3, true, true);
    EXPECT_EQ(Player(L + 5, 40), Inverted(FaceColour(fx::Card("AC"))));
    EXPECT_EQ(Player(L + 2 * sp + 5, 40), FaceColour(fx::Card("3S")));
}

// ---------------------------------------------------------------- arrangement

TEST(HandArrangement, MovesWithinTheRow) {
    struct Case {
        int from, to;
        const char* after;
        int landed;
    };
    const Case cases[] = {
        {2, 5, "AC 3C 4C 5C 2C 6C", 5},
        {5, 1, "AC 5C 2C 3C 4C 6C", 2},
        {5, 0, "5C AC 2C 3C 4C 6C", 1},
        {6, 6, "AC 2C 3C 4C 5C 6C", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        fx::SetPlayerHand("AC 2C 3C 4C 5C 6C");
        fx::Select({c.from});
        ShiftPlayerCards(c.from, c.to);
        EXPECT_EQ(fx::PlayerHandText(), c.after);
        EXPECT_EQ(moves.LastActionSlot, c.landed);
        EXPECT_EQ(fx::SelectedSlots(), std::to_string(c.landed));  // the selection moves with its card
        EXPECT_EQ(game.HiliteCount, 1);
    }
    // Just before an empty slot outside a gap: the slot is filled, nothing else moves.
    fx::SetPlayerHand("AC 2C -- 4C 5C");
    ShiftPlayerCards(5, 2);
    EXPECT_EQ(fx::PlayerHandText(), "AC 2C 5C 4C --");
}

TEST(HandArrangement, SplitAndItsEnd) {
    carddisp.GapSlots = 4;
    fx::SetPlayerHand("AC 2C 3C 4C 5C 6C 7C 8C 9C TC");
    const int held = game.PlayerHeld, gaps = game.PlayerGaps;
    ShiftPlayerCards(4, -1);
    EXPECT_EQ(game.PlayerSlots, 15);
    EXPECT_EQ(carddisp.SplitSlot, 11);
    EXPECT_EQ(game.PlayerGaps, gaps + 5);
    EXPECT_EQ(game.PlayerHeld, held);
    EXPECT_EQ(fx::PlayerHandText(), "AC 2C 3C -- 5C 6C 7C 8C 9C TC -- -- -- -- 4C");

    // Moving the only card of the right group to the left ends the split: the hand closes up.
    ShiftPlayerCards(15, 1);
    EXPECT_EQ(carddisp.SplitSlot, -999);
    EXPECT_EQ(game.PlayerGaps, 0);
    EXPECT_EQ(fx::PlayerHandText(), "AC 4C 2C 3C 5C 6C 7C 8C 9C TC");

    // A split that would need slots past 70 is refused.
    carddisp.GapSlots = 4;
    std::string wide;
    for (int i = 0; i < 66; ++i) wide += i < 10 ? "AC " : "-- ";
    fx::SetPlayerHand(wide);
    const std::string before = fx::PlayerHandText();
    ShiftPlayerCards(2, -1);
    EXPECT_EQ(fx::PlayerHandText(), before);
    EXPECT_EQ(carddisp.SplitSlot, -999);
}

TEST(HandArrangement, SortLockSelectionAndWhatRemains) {
    fx::SetPlayerHand("KC 2C AC");
    prefs.NoSortActive = true;
    SetPlayerSort();
    EXPECT_EQ(fx::PlayerHandText(), "KC 2C AC");
    prefs.NoSortActive = false;
    SetPlayerSort();
    EXPECT_NE(fx::PlayerHandText(), "KC 2C AC");

    fx::SetPlayerHand("AC 2C 3C 4C");
    game.TakenDiscard = fx::Card("3C");
    fx::Select({1, 2, 4});
    EXPECT_FALSE(CheckSomeRemain());  // only the card just taken would be left
    fx::Select({1, 2, 3});
    EXPECT_TRUE(CheckSomeRemain());
    fx::Select({1, 2, 3, 4});
    EXPECT_FALSE(CheckSomeRemain());
    game.TakenDiscard = 0;  // drawn from the stock: the last card may be discarded
    fx::Select({1, 2, 4});
    EXPECT_TRUE(CheckSomeRemain());

    ClearPlayerHilites();
    EXPECT_EQ(game.HiliteCount, 0);
    EXPECT_EQ(fx::SelectedSlots(), "");
}

}  // namespace
