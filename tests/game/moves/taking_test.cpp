// Taking the top card of the stock or of the discard pile, with every refusal.
#include "table_fixture.h"

namespace {

// Even ranks in two suits: no three of them form a meld, and the order is not by rank, so a sort
// shows.
const char* kTen = "2C 4C 6C 8C TC 2D 4D 6D 8D TD";

// A click on the stock that must change nothing; message is the refusal expected, 0 when the click
// is ignored silently.
struct DeckRefusal {
    const char* what;
    int status;
    bool idle;
    int turnOwner;
    bool selected;
    int stockPtr;
    int message;
};

class DeckRefusalTest : public TableTest, public ::testing::WithParamInterface<DeckRefusal> {};

TEST_P(DeckRefusalTest, RefusesWithoutTouchingTheStock) {
    const DeckRefusal& c = GetParam();
    Turn(c.status, kTen);
    // These fields come after Turn, which sets them for an ordinary turn of the player.
    game.RoundIdle = c.idle;
    game.TurnOwner = c.turnOwner;
    if (c.selected) PlayerHilite(1);
    // The pack has 52 places, so a pointer of 53 means that no card is left.
    game.StockPtr = c.stockPtr;
    ClearRefusal();
    const std::string hand = fx::PlayerHandText();
    MouseOnDeck(1, 7, 9);
    EXPECT_EQ(LastRefusal(), c.message) << c.what;
    EXPECT_EQ(game.StockPtr, c.stockPtr) << c.what;
    EXPECT_EQ(fx::PlayerHandText(), hand) << c.what;
    // The pointer's place and button are recorded even when the take is refused.
    EXPECT_EQ(moves.PointerX, 7);
    EXPECT_EQ(moves.PointerY, 9);
    EXPECT_EQ(moves.PointerButton, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeckRefusalTest,
    ::testing::Values(DeckRefusal{"holding the extra card", 3, false, SeatPlayer, false, 30, 2},
                      DeckRefusal{"a card selected", 2, false, SeatPlayer, true, 30, 11},
                      DeckRefusal{"stock exhausted", 2, false, SeatPlayer, false, 53, 3},
                      DeckRefusal{"between rounds, opponent's turn", 5, true, SeatOpponent, false, 30, 1},
                      DeckRefusal{"between rounds, nobody's turn", 1, true, SeatNone, false, 30, 0},
                      DeckRefusal{"opponent's turn", 5, false, SeatOpponent, false, 30, 1}));

TEST_F(TableTest, SecondDrawSaysTheOpponentHasKnockedOrDiscard) {
    // The hand has only ten cards here, so it is the status, not the number held, that refuses the
    // draw.
    Turn(3, kTen);
    MouseOnDeck(1, 1, 1);
    EXPECT_EQ(LastRefusal(), 2);
}

TEST_F(TableTest, DrawAppendsAndSortsAndStartsTheActionList) {
    Turn(2, kTen, "7C 5C 6C");
    // Leftovers of an earlier turn, planted so that the draw has to clear them: the remembered
    // discard, the opponent's flag and four recorded actions. The list then restarts with the draw
    // as its first entry.
    game.TakenDiscard = fx::Card("KD");
    game.OppDiscarded = true;
    moves.TurnActionCount = 4;
    MouseOnDeck(1, 1, 1);
    EXPECT_EQ(fx::PlayerHandText(), "2C 2D 4C 4D 6C 6D 7C 8C 8D TC TD");  // sorted by rank
    EXPECT_EQ(game.StockPtr, 31);
    EXPECT_EQ(game.PlayStatus, 3);
    EXPECT_EQ(game.PlayerHeld, 11);
    EXPECT_EQ(game.TookDiscard, 1);
    EXPECT_EQ(game.TakenDiscard, 0);
    EXPECT_FALSE(game.OppDiscarded);
    EXPECT_EQ(moves.TurnActionCount, 1);
    EXPECT_EQ(moves.TurnActions[1][0], actTakeStock);
    // Six cards of rank 2, 4 and 6 sort before the drawn 7C, so it lands in slot 7, which the last
    // action and the hint both point to.
    EXPECT_EQ(moves.LastActionSlot, 7);
    EXPECT_TRUE(game.HintCardShown);
    EXPECT_EQ(game.HintCardSlot, 7);
}

TEST_F(TableTest, DoubleGinLeavesNothingToKeep) {
    prefs.DoubleGin = true;
    Turn(2, kTen);
    MouseOnDeck(1, 1, 1);
    // Without double gin the same draw leaves 1 here. With 0 the player may select the whole hand,
    // as no card has to stay for the discard.
    EXPECT_EQ(game.TookDiscard, 0);
}

TEST_F(TableTest, UnsortedHandTakesTheCardAfterThePointersSlot) {
    prefs.NoSortActive = true;
    Turn(2, kTen, "KS");
    // With the sort off the pointer decides the place: slot 4 puts the card in slot 5, and TC and
    // the cards after it move up by one.
    moves.SelSlot = 4;
    MouseOnDeck(1, 1, 1);
    EXPECT_EQ(game.PlayerHand[5], fx::Card("KS"));
    EXPECT_EQ(fx::PlayerHandText(), "2C 4C 6C 8C KS TC 2D 4D 6D 8D TD");
}

TEST_F(TableTest, SplitHandWithThePointerLeftTakesTheCardAtTheEndOfTheLeftPart) {
    Turn(2, "2C 4C 6C -- -- 8C TC 2D 4D 6D 8D TD", "KS");
    // The gap takes slots 4 and 5. The pointer at slot 2 is left of it, so the card fills slot 4
    // and the right-hand part keeps its slots, while the split moves on to 5.
    carddisp.SplitSlot = 4;
    carddisp.GapSlots = 2;
    moves.SelSlot = 2;
    moves.LastActionKind = 1;  // keeps the sort out: only the placement is looked at
    DeckToPlayer();
    EXPECT_EQ(game.PlayerHand[4], fx::Card("KS"));
    EXPECT_EQ(carddisp.SplitSlot, 5);
    EXPECT_EQ(game.PlayerHeld, 11);
}

TEST_F(TableTest, TakingTheDiscardShowsItAndRemembersIt) {
    Turn(2, kTen, "5C", "QS KH.1");
    // Set to values that the take must reset, so the checks below cannot pass by default.
    game.UpcardOfferState = -1;
    game.PlayerWantsDiscard = true;
    game.OppTurnDone = true;
    EXPECT_TRUE(MouseOnDiscard(1, 1, 1));
    EXPECT_EQ(fx::PileText(), "QS");
    // The card gets tag 2 in the hand, while the remembered discard and the action entry keep the
    // code it had on the pile, with tag 1. Comparing them directly would fail, which is why the
    // slot is looked up with PlayerSeq.
    EXPECT_EQ(game.PlayerHand[PlayerSeq(fx::Card("KH"))], fx::Card("KH.2"));
    EXPECT_EQ(game.TakenDiscard, fx::Card("KH.1"));
    // The place on the pile, counted from 1 at the bottom: KH lay above QS.
    EXPECT_EQ(game.TakenPileIndex, 2);
    EXPECT_EQ(game.PlayStatus, 3);
    EXPECT_EQ(game.PlayerHeld, 11);
    EXPECT_EQ(game.UpcardOfferState, 0);
    EXPECT_FALSE(game.PlayerWantsDiscard);
    EXPECT_FALSE(game.OppTurnDone);
    EXPECT_EQ(moves.TurnActionCount, 1);
    EXPECT_EQ(moves.TurnActions[1][0], actTakeDiscard);
    EXPECT_EQ(moves.TurnActions[1][1], 1);
    EXPECT_EQ(moves.TurnActions[1][4], fx::Card("KH.1"));
    EXPECT_EQ(game.StockPtr, 30);
}

TEST_F(TableTest, TakingWithRediscardAllowedRecordsNothingToRefuse) {
    prefs.NoRediscard = false;
    Turn(2, kTen, "5C", "QS");
    EXPECT_TRUE(MouseOnDiscard(1, 1, 1));
    // The card is remembered only while putting it straight back is forbidden. That a card was
    // taken is still noted in TookDiscard.
    EXPECT_EQ(game.TakenDiscard, 0);
    EXPECT_EQ(game.TookDiscard, 1);
}

TEST_F(TableTest, DiscardTakeRefusals) {
    Turn(3, kTen, "5C", "QS");
    EXPECT_FALSE(MouseOnDiscard(1, 1, 1));
    EXPECT_EQ(LastRefusal(), 2);
    EXPECT_EQ(fx::PileText(), "QS");

    Turn(5, kTen, "5C", "QS");  // a spoken take during the opponent's turn
    game.TurnOwner = SeatOpponent;
    // The first scene left a 2 here, which would hide a missing refusal.
    ClearRefusal();
    EXPECT_FALSE(MouseOnDiscard(1, 1, 1));
    EXPECT_EQ(LastRefusal(), 1);
    EXPECT_EQ(fx::PileText(), "QS");
    EXPECT_EQ(game.PlayerHeld, 10);

    Turn(2, kTen, "5C", "");  // an empty pile: true and nothing taken
    // True does not prove that a card was taken: the status stays 2 and the hand stays at ten.
    EXPECT_TRUE(MouseOnDiscard(1, 4, 4));
    EXPECT_EQ(game.TakenPileIndex, 0);
    EXPECT_EQ(game.PlayStatus, 2);
    EXPECT_EQ(game.PlayerHeld, 10);
}

TEST_F(TableTest, TheTakesSnapshotHoldsTheCardStillOnThePile) {
    Turn(2, kTen, "5C", "QS KH.1");
    MouseOnDiscard(1, 1, 1);
    // Makes sure the take happened, or the restored table would prove nothing.
    ASSERT_EQ(game.PlayerHeld, 11);
    // The snapshot has to be made before the card leaves the pile. Made later, going back would
    // lose KH from the pile or leave it in the hand.
    BackupGameStatus(SeatPlayer, 3);  // back to the start of the turn
    EXPECT_EQ(fx::PileText(), "QS KH.1");
    EXPECT_EQ(game.PlayerHeld, 10);
    EXPECT_EQ(PlayerSeq(fx::Card("KH")), 0);
}

TEST_F(TableTest, DoubleGinTakeOfTheDiscard) {
    prefs.DoubleGin = true;
    Turn(2, kTen, "5C", "QS");
    MouseOnDiscard(1, 1, 1);
    // A take from the pile follows the same rule as a draw from the stock.
    EXPECT_EQ(game.TookDiscard, 0);
}

}  // namespace
