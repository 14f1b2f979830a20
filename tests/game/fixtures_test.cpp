/*
 * Checks the card notation and table setup helpers that the other game tests build on, by setting
 * a state from text, reading it back and comparing the fields.
 */
#include "support/fixtures.h"
#include "game/gamestate.h"

#include <gtest/gtest.h>

TEST(Fixtures, CardsRoundTrip) {
    // A suit spans 130 and a rank 10, with clubs first, then diamonds, spades and hearts. "QS.2"
    // is 260 + 120 + 2 = 382.
    EXPECT_EQ(fx::Card("AC"), 10);
    EXPECT_EQ(fx::Card("KH"), 520);
    EXPECT_EQ(fx::Card("10D"), 230);
    EXPECT_EQ(fx::Card("TD"), 230);
    EXPECT_EQ(fx::Card("QS.2"), 382);
    EXPECT_EQ(fx::Card("XH"), 560);
    EXPECT_EQ(fx::Card("--"), 999);
    EXPECT_EQ(fx::Names(fx::Cards("AS 2s TH QS.2 -- XC")), "AS 2S TH QS.2 -- XC");
}

TEST(Fixtures, HandsPileStockAndMelds) {
    game = {};
    fx::SetPlayerHand("AS 2S -- KH");
    EXPECT_EQ(game.PlayerSlots, 4);
    EXPECT_EQ(game.PlayerGaps, 1);
    EXPECT_EQ(game.PlayerHeld, 3);
    EXPECT_EQ(fx::PlayerHandText(), "AS 2S -- KH");

    fx::SetPile("7C 8D");
    EXPECT_EQ(game.DiscardTop, 2);
    EXPECT_EQ(game.DiscardPile[1], 70);

    game.StockPtr = 50;
    fx::SetStock("3C 4C 5C");
    EXPECT_EQ(fx::StockText(), "3C 4C 5C");

    fx::SetMelds("2S AS 3S | KD KH KS | JC QC AC KC");
    ASSERT_EQ(game.MeldCount, 3);
    // Melds are read back from the highest card down, whatever order they were given in.
    EXPECT_EQ(fx::MeldsText(), "3S 2S AS | KH KS KD | AC KC QC JC");
    EXPECT_EQ(game.MeldTable[1].Kind, MeldRunAceLow);
    EXPECT_EQ(game.MeldTable[1].High, 3);
    EXPECT_EQ(game.MeldTable[1].Low, 1);
    EXPECT_EQ(game.MeldTable[2].Kind, MeldSet);
    EXPECT_EQ(game.MeldTable[2].Suit, 999);
    EXPECT_EQ(game.MeldTable[3].Kind, MeldRun);
    EXPECT_EQ(game.MeldTable[3].High, 14);
    EXPECT_EQ(game.MeldTable[3].Low, 11);
    EXPECT_EQ(game.MeldTable[3].Suit, 1);
}
