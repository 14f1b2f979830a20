// The discard: its refusals, the knock limit, the impasse and void-round redeals, the knock and the gin.
#include "table_fixture.h"

namespace {

// Sets up a table, discards one card through Discard and checks either the refusal code or the new
// state of the round. LastRefusal gives 0 for an accepted discard. An accepted one passes the
// turn, which opponentTurns counts, or ends the round, which roundsEnded counts. After a round has
// ended the tests read the snapshot in ended, while refusals and passed turns are read from the
// live game. Knock prepares the case where the player has melded and the discard must satisfy the
// knock limit.
class DiscardTest : public TableTest {
protected:
    // The player knocked with a meld; the hand holds the rest.
    void Knock(const std::string& hand, const std::string& melds = "7H 8H 9H") {
        // Status 3 is the one in which discards are accepted; TurnStateRefusals shows 2 and 5
        // being refused.
        Turn(3, hand);
        fx::SetMelds(melds);
        game.Knocker = SeatPlayer;
    }
};

// The points are counted without the discard, and a hand that comes to exactly level is still
// accepted.
struct KnockCase {
    const char* hand;
    const char* discard;
    int level;
    bool accepted;
};

class KnockLimitTest : public DiscardTest, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(KnockLimitTest, TheLimitIsInclusive) {
    const KnockCase& c = GetParam();
    Knock(c.hand);
    game.KnockLevel = c.level;
    Discard(c.discard);
    EXPECT_EQ(LastRefusal(), c.accepted ? 0 : 20) << c.hand << " less " << c.discard;
    EXPECT_EQ(roundsEnded, c.accepted ? 1 : 0);
    if (c.accepted) {
        // The pile starts with one card, so 2 means the discard was laid and 1 below means it was
        // not.
        EXPECT_EQ(ended.DiscardTop, 2);
        EXPECT_EQ(ended.PlayStatus, 6);
        EXPECT_EQ(ended.Knocker, SeatPlayer);
    } else {
        EXPECT_EQ(game.DiscardTop, 1);
        EXPECT_EQ(game.PlayStatus, 3);
    }
}

// The ace and king show which card is counted: without the king one point is left, over a limit of
// 0; without the ace ten are left, within 10. A last card leaves nothing and passes even at 0.
INSTANTIATE_TEST_SUITE_P(Cases, KnockLimitTest,
                         ::testing::Values(KnockCase{"2C 3D 5S 2H", "2H", 10, true},   // 12 points, 10 left
                                           KnockCase{"2C 4D 5S AH", "AH", 10, false},  // 12 points, 11 left
                                           KnockCase{"2C 3D 5S KH", "KH", 10, true},
                                           KnockCase{"AC KH", "KH", 0, false},
                                           KnockCase{"AC KH", "AC", 10, true},
                                           KnockCase{"KH", "KH", 0, true}));  // gin

// The hand is far above any knock limit, but without a meld on the table the limit does not apply.
TEST_F(DiscardTest, WithoutMeldsAnyCardGoesAndTheTurnPasses) {
    Turn(3, "KC KD KS QC QD QS JC JD JS TC 9C");
    game.TurnNo = 4;
    // Starts at 1 so that a wrongly added record would show as 2.
    moves.TurnActionCount = 1;
    Discard("KS");
    EXPECT_EQ(LastRefusal(), 0);
    EXPECT_EQ(fx::PileText(), "KD KS.2");
    EXPECT_EQ(game.PlayStatus, 5);
    EXPECT_EQ(opponentTurns, 1);
    EXPECT_EQ(game.TurnNo, 5);
    EXPECT_EQ(game.PlayerHeld, 10);
    EXPECT_EQ(game.TookDiscard, 0);
    // Holds the identity without the last digit, hence the division by ten.
    EXPECT_EQ(game.ImpasseCard, fx::Card("KS") / 10);
    EXPECT_EQ(moves.TurnActionCount, 1) << "offline the discard is not recorded";
}

TEST_F(DiscardTest, SelectionRefusals) {
    Turn(3, "KC KD KS QC QD QS JC JD JS TC 9C");
    // Two selected cards are refused even though the discard is one of them; the next case refuses
    // a single card that is not the discard.
    SelectCards("KS QS");
    Discard("KS");
    EXPECT_EQ(LastRefusal(), 11);
    EXPECT_EQ(game.DiscardTop, 1);
    ClearPlayerHilites();
    SelectCards("QS");
    Discard("KS");
    EXPECT_EQ(LastRefusal(), 11);
    ClearPlayerHilites();
    SelectCards("KS");  // the discarded card itself may be selected
    // Clears the earlier 11, so the 0 expected next belongs to this discard.
    ClearRefusal();
    Discard("KS");
    EXPECT_EQ(LastRefusal(), 0);
    EXPECT_EQ(game.DiscardTop, 2);
    EXPECT_EQ(game.HiliteCount, 0);
}

TEST_F(DiscardTest, TheCardJustTakenStaysUnlessItIsTheLastCard) {
    Turn(3, "KC KD.2 KS QC QD QS JC JD JS TC 9C");
    // The hand holds the king with mark 2 and TakenDiscard has it with mark 1, so the two must be
    // matched by identity, not by the whole code.
    game.TakenDiscard = fx::Card("KD.1");
    Discard("KD");
    EXPECT_EQ(LastRefusal(), 15);
    EXPECT_EQ(game.DiscardTop, 1);

    // Here the same king is the only card left, and discarding it empties the hand and ends the
    // round.
    Knock("KD.2", "7H 8H 9H");
    game.KnockLevel = 10;
    game.TakenDiscard = fx::Card("KD.1");
    ClearRefusal();
    Discard("KD");
    EXPECT_EQ(LastRefusal(), 0);
    EXPECT_EQ(roundsEnded, 1);
    EXPECT_EQ(ended.PlayerHeld, 0);
}

TEST_F(DiscardTest, TurnStateRefusals) {
    Turn(2, "KC KD KS QC QD QS JC JD JS TC");
    Discard("KS");
    EXPECT_EQ(LastRefusal(), 10);
    Turn(5, "KC KD KS QC QD QS JC JD JS TC");
    Discard("KS");
    EXPECT_EQ(LastRefusal(), 1);
    Turn(3, "KC KD KS QC QD QS JC JD JS TC 9C");
    game.Knocker = SeatOpponent;
    fx::SetMelds("7H 8H 9H");
    Discard("KS");
    EXPECT_EQ(LastRefusal(), 2);
    // The player has knocked, but the two-card meld is unfinished, which gives 7.
    Turn(3, "KC KD KS QC QD QS JC JD JS TC");
    game.Knocker = SeatPlayer;
    fx::SetMelds("7H 8H");
    Discard("KS");
    EXPECT_EQ(LastRefusal(), 7);
    EXPECT_EQ(game.DiscardTop, 1);
}

struct VoidCase {
    int stockPtr;
    int impasse;
    const char* title;  // "" when the turn passes
};

class VoidRoundTest : public DiscardTest, public ::testing::WithParamInterface<VoidCase> {};

TEST_P(VoidRoundTest, AVoidRoundIsDealtAgain) {
    const VoidCase& c = GetParam();
    prefs.AutoStart = true;  // the redeal deals at once
    Turn(3, "KC KD KS QC QD QS JC JD JS TC 9C");
    game.StockPtr = c.stockPtr;
    // The same identity as the discard, so this discard counts as one more repeat.
    game.ImpasseCard = fx::Card("9C") / 10;
    game.ImpasseCount = c.impasse;
    Discard("9C");
    // Tests the first character, so an empty title selects the branch where the turn passes.
    if (*c.title) {
        ASSERT_GE(box.boxes.size(), 1u);  // the new deal may ask more
        EXPECT_EQ(box.boxes[0].title, c.title);
        EXPECT_EQ(box.boxes[0].text, "Redealing.");
        EXPECT_TRUE(game.OppDiscarded);
        EXPECT_EQ(game.RedealCount, 1);
        EXPECT_EQ(game.RoundNo, 1);
    } else {
        EXPECT_TRUE(box.boxes.empty());
        EXPECT_FALSE(game.OppDiscarded);
        EXPECT_EQ(game.PlayStatus, 5);
        EXPECT_EQ(opponentTurns, 1);
        EXPECT_EQ(game.TurnNo, 4);
    }
    if (!*c.title) {
        EXPECT_EQ(game.ImpasseCount, c.impasse + 1);
    }
}

// Each rule is tried on both sides of its limit: stock pointer 51 redeals and 50 does not; a count
// of 5 redeals on the next repeat, while 4 only becomes 5.
INSTANTIATE_TEST_SUITE_P(Cases, VoidRoundTest,
                         ::testing::Values(VoidCase{51, 0, "Tied Round"}, VoidCase{50, 0, ""},
                                           VoidCase{30, 5, "Impasse"}, VoidCase{30, 4, ""}));

TEST_F(DiscardTest, ImpasseCountsRepeatsAndIsNotResetByAnotherCard) {
    Turn(3, "KC KD KS QC QD QS JC JD JS TC 9C");
    game.ImpasseCard = fx::Card("9C") / 10;
    game.ImpasseCount = 2;
    Discard("TC");
    // Another card replaces the remembered one, but the count stays at 2.
    EXPECT_EQ(game.ImpasseCard, fx::Card("TC") / 10);
    EXPECT_EQ(game.ImpasseCount, 2);
}

TEST_F(DiscardTest, AGinByDiscardClosesTheKnockersMelds) {
    Knock("KH", "7H 8H 9H | 2C 3C 4C");
    // None of these cards fits the two melds, so the opponent's laying off cannot affect the
    // result.
    fx::SetOppHand("KS KD QS QD JS JD 9S 9D 2S 2D");
    Discard("KH");
    ASSERT_EQ(roundsEnded, 1);
    EXPECT_EQ(ended.PlayerHeld, 0);
    EXPECT_EQ(ended.KnockMeldCount, 2);
    EXPECT_EQ(ended.PlayStatus, 6);
}

TEST_F(DiscardTest, AfterAKnockTheOpponentLaysOffBeforeTheRoundEnds) {
    Knock("2C 3D 5S 2H", "7H 8H 9H");
    // The ten and the six fit the two ends of the run, so it grows from 7-9 to 6-10 and from three
    // cards to five.
    fx::SetOppHand("TH 6H KS KD QS QD JS JD 2S 2D");
    Discard("2H");
    ASSERT_EQ(roundsEnded, 1);
    const MeldRecord& run = ended.MeldTable[1];
    EXPECT_EQ(run.Count, 5);
    EXPECT_EQ(run.High, 10);
    EXPECT_EQ(run.Low, 6);
    EXPECT_EQ(ended.PlayStatus, 6);
}

TEST_F(DiscardTest, AfterAGinTheOpponentLaysOffOnlyWithTheOption) {
    for (const bool layoffOnGin : {false, true}) {
        SCOPED_TRACE(layoffOnGin);
        // Reset for each pass, since the check below expects exactly one ended round.
        roundsEnded = 0;
        prefs.LayoffOnGin = layoffOnGin;
        Knock("KH", "7H 8H 9H | 2C 3C 4C");
        fx::SetOppHand("TH KS KD QS QD JS JD 9S 2S 2D");
        Discard("KH");
        ASSERT_EQ(roundsEnded, 1);
        EXPECT_EQ(ended.KnockMeldCount, 2);
        EXPECT_EQ(ended.MeldTable[1].Count, layoffOnGin ? 4 : 3);
        EXPECT_EQ(ended.MeldTable[1].High, layoffOnGin ? 10 : 9);
    }
}

TEST_F(DiscardTest, NoKnockWhileAnEarlierMeldIsUnfinished) {
    Turn(3, "7H KD KS KC QD QS QC JD JS JC AC");
    // The seven becomes an unfinished one-card meld, and the three sets then leave only the ace in
    // hand.
    SelectCards("7H");
    MouseOnNewMeld(1, 0, 900);
    for (const char* set : {"KD KS KC", "QD QS QC", "JD JS JC"}) {
        SelectCards(set);  // three cards may start a meld beside the unfinished one
        MouseOnNewMeld(1, 0, 900);
    }
    ASSERT_EQ(game.MeldCount, 4);
    ASSERT_EQ(game.MeldTable[1].Count, 1);
    ClearRefusal();
    Discard("AC");  // the lone seven would escape the count as a gin
    EXPECT_EQ(LastRefusal(), 7);
    EXPECT_EQ(game.DiscardTop, 1);
    EXPECT_EQ(game.PlayerHeld, 1);
    EXPECT_EQ(game.PlayStatus, 3);
    EXPECT_EQ(roundsEnded, 0);
}

TEST_F(DiscardTest, TheFirstDiscardOfAnElevenCardDealBecomesTheUpcard) {
    prefs.Oklahoma = true;
    Turn(3, "KC KD KS QC QD QS JC JD JS TC 7C", "5C 6C", "");
    game.TurnNo = 1;
    game.Upcard = 0;
    game.FirstDiscardPending = true;
    Discard("7C");
    EXPECT_EQ(game.Upcard, fx::Card("7C.2"));
    // Under Oklahoma the limit comes from the value of the upcard, here a seven.
    EXPECT_EQ(game.KnockLevel, 7);
    EXPECT_FALSE(game.FirstDiscardPending);
}

TEST_F(DiscardTest, AKnockWithTheFirstDiscardUsesTheLimitThatDiscardSets) {
    prefs.Oklahoma = true;
    Knock("2C 3C 8S", "7H 8H 9H | 4D 5D 6D | TC JC QC");  // 13 points in hand
    fx::SetPile("");
    game.Upcard = 0;
    game.FirstDiscardPending = true;
    // With a limit of 0 the five points left would be refused, so the discard must set the limit
    // before it is checked.
    game.KnockLevel = 0;
    Discard("8S");  // 5 left, limit 8 from the card itself
    EXPECT_EQ(LastRefusal(), 0);
    ASSERT_EQ(roundsEnded, 1);
    EXPECT_EQ(ended.KnockLevel, 8);
}

TEST_F(DiscardTest, TheMeldableWarningKeepsTheCardUnlessYes) {
    prefs.CheckMeldableDiscard = true;
    Turn(3, "7H 8H 9H KC QD JS 5C 3D 2S AH 4C");
    // Answer 2 is No and leaves pile and hand untouched; answer 1 is Yes and lets the same request
    // through.
    box.answer = 2;
    Discard("9H");
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0].title, "Rur Idudu Zareduduv");
    EXPECT_EQ(box.boxes[0].text, "The Nine of Hearts is meldable\n\nAre you sure you want to discard it?");
    EXPECT_EQ(game.DiscardTop, 1);
    EXPECT_EQ(game.PlayerHeld, 11);
    box.answer = 1;
    Discard("9H");
    EXPECT_EQ(game.DiscardPile[2], fx::Card("9H.2"));
    EXPECT_EQ(opponentTurns, 1);
}

TEST_F(DiscardTest, RevertingTheLeadAnsweredNoKeepsIt) {
    Turn(2, "KC KD KS QC QD QS JC JD JS TC");
    box.answer = 2;
    EXPECT_FALSE(RevertDiscard());
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0].title, "Reverting Lead");
    EXPECT_EQ(box.boxes[0].text, "Lead will revert to opponent.\n\nAre You Sure?");
    EXPECT_EQ(game.TurnOwner, SeatPlayer);
    box.answer = 1;
    EXPECT_TRUE(RevertDiscard());
    EXPECT_EQ(opponentTurns, 1);
    // Read from the snapshot taken when the opponent's turn began.
    EXPECT_EQ(atOpponentTurn.TurnOwner, SeatOpponent);
    EXPECT_EQ(game.UpcardOffer, 999);
}

}  // namespace
