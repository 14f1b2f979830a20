// Selection of hand cards: the toggle with its two refusals, the range along the hand, the hand helpers.
#include "table_fixture.h"

namespace {

// Fifteen cards: slots 1 to 13 hold the clubs, and two diamonds follow. Refusing slot 14 is
// therefore about the limit of thirteen alone, since slot 15 would still be unselected.
const char* kFourteen = "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC AD 2D";

TEST_F(TableTest, AFourteenthCardIsRefusedWithTwelve) {
    Turn(3, kFourteen);
    for (int s = 1; s <= 13; ++s) PlayerHilite(s);
    EXPECT_EQ(game.HiliteCount, 13);
    EXPECT_EQ(LastRefusal(), 0);
    PlayerHilite(14);
    EXPECT_EQ(LastRefusal(), 12);
    EXPECT_EQ(game.HiliteCount, 13);
    EXPECT_FALSE(game.PlayerHiliteFlags[14]);
    for (int s = 1; s <= 13; ++s) EXPECT_TRUE(game.PlayerHiliteFlags[s]);
}

// One click on the next unselected slot. It is refused with 9 when it would select the whole hand,
// unless the opponent has knocked or double gin is on. With 11 held and 10 selected the click is
// refused; with 9 selected it passes, because one card is left over.
struct LastCardCase {
    int held;         // cards held
    int selected;     // already selected
    int knocker;
    bool doubleGin;
    bool refused;
};

class LastCardTest : public TableTest, public ::testing::WithParamInterface<LastCardCase> {};

TEST_P(LastCardTest, TheLastUnselectedCardStaysForTheDiscard) {
    const LastCardCase& c = GetParam();
    // There are only two hands, of one card and of eleven, so a case with another number held
    // needs a hand of its own here.
    const std::string hand = c.held == 1 ? "7H" : "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC";
    Turn(3, hand);
    prefs.DoubleGin = c.doubleGin;
    // Turn with status 3 sets this to 1. Double gin needs 0, the value a real take leaves under
    // that rule.
    game.TookDiscard = c.doubleGin ? 0 : 1;
    game.Knocker = c.knocker;
    for (int s = 1; s <= c.selected; ++s) PlayerHilite(s);
    // Forgets what the preparing clicks may have shown, so the code read below belongs to the last
    // click.
    ClearRefusal();
    const int slot = c.selected + 1;
    PlayerHilite(slot);
    EXPECT_EQ(LastRefusal(), c.refused ? 9 : 0);
    EXPECT_EQ(game.PlayerHiliteFlags[slot], !c.refused);
    EXPECT_EQ(game.HiliteCount, c.selected + (c.refused ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, LastCardTest,
                         ::testing::Values(LastCardCase{1, 0, SeatNone, false, true},
                                           LastCardCase{1, 0, SeatNone, true, false},
                                           LastCardCase{1, 0, SeatOpponent, false, false},
                                           LastCardCase{11, 10, SeatNone, false, true},
                                           LastCardCase{11, 10, SeatPlayer, false, true},
                                           LastCardCase{11, 10, SeatOpponent, false, false},
                                           LastCardCase{11, 10, SeatNone, true, false},
                                           LastCardCase{11, 9, SeatNone, false, false}));

TEST_F(TableTest, TheTableTakesDropsWhileCardsAreSelectedOrAfterTheOpponentsKnock) {
    Turn(3, "7H 8H 9H 2C");
    // Starts off, so that the selection itself must be what turns it on.
    tableInput.TableEnabled = false;
    PlayerHilite(1);
    EXPECT_TRUE(tableInput.TableEnabled);
    PlayerHilite(1);  // deselecting the only card
    EXPECT_FALSE(tableInput.TableEnabled);
    game.Knocker = SeatOpponent;
    // Selected and deselected again: nothing is selected, yet the table stays enabled because the
    // opponent has knocked. The deselecting click counts as the last action too, hence slot 2 at
    // the end.
    PlayerHilite(2);
    PlayerHilite(2);
    EXPECT_TRUE(tableInput.TableEnabled);
    EXPECT_EQ(moves.LastActionSlot, 2);
}

TEST_F(TableTest, EmptySlotsAreNeverSelected) {
    Turn(3, "7H -- 9H 2C");
    // Slot 2 is a gap inside the hand, and slot 9 lies beyond its four slots.
    PlayerHilite(2);
    PlayerHilite(9);
    EXPECT_EQ(game.HiliteCount, 0);
    EXPECT_FALSE(game.PlayerHiliteFlags[2]);
}

// Drives a right-button range: the anchor, then the pointer's slots in turn.
class RangeTest : public TableTest {
protected:
    // Clears the direction and the suppression left by an earlier range in the same test. Cards
    // already selected stay selected, which the tests of neighbouring selections rely on.
    void Start(int anchor) {
        carddisp.DragSlot = anchor;
        moves.RangeDirection = 0;
        moves.AutoHiliteSuppressed = 0;
    }
    // The slot has to be set before AutoHilite, which extends the range to it. Slot 0 stands for a
    // pointer off the hand.
    void Move(int slot) {
        moves.SelSlot = slot;
        AutoHilite();
    }
};

TEST_F(RangeTest, ARangeGrowsShrinksAndReturnsToItsAnchor) {
    Turn(3, "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC");
    Start(3);
    Move(7);
    EXPECT_EQ(fx::SelectedSlots(), "3 4 5 6 7");
    EXPECT_EQ(moves.RangeDirection, 1);
    Move(5);
    EXPECT_EQ(fx::SelectedSlots(), "3 4 5");
    // Back on the anchor the range is empty: slot 3 itself is deselected as well, and the
    // direction is open again for a start to either side.
    Move(3);
    EXPECT_EQ(fx::SelectedSlots(), "");
    EXPECT_EQ(moves.RangeDirection, 0);
    EXPECT_FALSE(moves.HiliteByClick);
}

TEST_F(RangeTest, ARightwardStartClearsBeyondItsEndALeftwardStartDoesNot) {
    Turn(3, "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC");
    PlayerHilite(1);
    PlayerHilite(6);
    PlayerHilite(8);
    Start(3);
    // The range runs right from 3 to 4, so slots 6 and 8 beyond its end are cleared, while slot 1
    // behind the anchor is kept.
    Move(4);
    EXPECT_EQ(fx::SelectedSlots(), "1 3 4");

    ClearPlayerHilites();
    PlayerHilite(1);
    PlayerHilite(8);
    Start(4);
    // Going left from 4, slot 8 lies behind the anchor and stays; slot 1, ahead of the range,
    // stays too.
    Move(3);
    EXPECT_EQ(fx::SelectedSlots(), "1 3 4 8");
    Move(2);
    EXPECT_EQ(fx::SelectedSlots(), "1 2 3 4 8");
}

TEST_F(RangeTest, PastTheEndExtendsToTheLastSlotAndSkipsGaps) {
    Turn(3, "AC 2C 3C -- 5C 6C 7C 8C 9C TC JC");
    Start(2);
    Move(3);
    // The range reaches slot 11. Slots 2 to 11 are ten slots, less the gap at 4, which gives the
    // nine selected cards.
    Move(0);  // beyond the hand on the right
    EXPECT_EQ(fx::SelectedSlots(), "2 3 5 6 7 8 9 10 11");
    EXPECT_EQ(game.HiliteCount, 9);
    EXPECT_FALSE(game.PlayerHiliteFlags[4]);
    EXPECT_EQ(LastRefusal(), 0);
}

TEST_F(RangeTest, ALongRangeStopsAtThirteen) {
    Turn(3, std::string(kFourteen) + " 3D");
    Start(1);
    Move(2);
    // Two cards are already selected, so eleven more fit; slot 4 is the one that meets the limit.
    // The sixteenth card stays outside the range, which keeps the last-card refusal out of it.
    Move(15);
    EXPECT_EQ(game.HiliteCount, 13);
    EXPECT_EQ(LastRefusal(), 12);
    // visited from the pointer down to the anchor: 15 down to 5 join the first step's 1 and 2
    EXPECT_EQ(fx::SelectedSlots(), "1 2 5 6 7 8 9 10 11 12 13 14 15");
}

TEST_F(TableTest, PlayerSeqIgnoresTheTagAndRemovePlayerLeavesAGap) {
    Turn(3, "7H 8H.1 9H.2 2C 3C 4C 5C 6C 7C 8C 9C");
    // The digit after the dot does not count in the search: a plain 8H finds 8H.1, and 9H.1 finds
    // 9H.2. A card not in the hand gives 0.
    EXPECT_EQ(PlayerSeq(fx::Card("8H")), 2);
    EXPECT_EQ(PlayerSeq(fx::Card("9H.1")), 3);
    EXPECT_EQ(PlayerSeq(fx::Card("KS")), 0);
    // The later cards keep their slots. Held is slots less gaps: 11 - 1 = 10.
    RemovePlayer(4);
    EXPECT_EQ(game.PlayerSlots, 11);
    EXPECT_EQ(game.PlayerGaps, 1);
    EXPECT_EQ(game.PlayerHeld, 10);
    RemovePlayer(4);  // a gap stays one gap
    EXPECT_EQ(game.PlayerGaps, 1);
}

}  // namespace
