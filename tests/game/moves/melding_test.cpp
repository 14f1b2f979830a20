// Laying melds in steps, laying off, AutoMeld's choice of target, and going out by melding.
#include "table_fixture.h"

namespace {

// Points of the meld mat: onto column n, and below every column.
constexpr double kBelow = 900;
// Drives the meld mat and the table with clicks and checks the melds, the hand and the refusal
// codes that result. A click at kBelow asks for a new meld, while one near the top of a column
// adds the selection to that column's meld. Most tests set a hand with Turn or Knocked, select
// cards and then click; AutoMeld instead works from moves.SelSlot and finds its own target. When
// the last card goes, the round ends, and the tests then read the snapshots in ended and
// endedMoves.
double Column(int n) { return (n - 1) * 80.0 + 10; }

class MeldTest : public TableTest {
protected:
    // Columns are 80 apart, and Column points 10 inside each: column 1 is at 10, column 3 at 170.
    void SetUp() override {
        TableTest::SetUp();
        MeldMat();
    }
    // The opponent has knocked and the player is laying off. A knockMelds above 0 makes it a gin,
    // where LayoffOnGin decides whether the opponent's melds take cards.
    void Knocked(const std::string& hand, const std::string& melds, int knockMelds = 0) {
        Turn(3, hand);
        fx::SetMelds(melds);
        game.Knocker = SeatOpponent;
        game.KnockMeldCount = knockMelds;
        game.TookDiscard = 0;
    }
};

TEST_F(MeldTest, AMeldLaidInSteps) {
    Turn(3, "7H 8H 9H 2C 3C 4C 5C 6C 9S TD KD");
    SelectCards("7H");
    MouseOnMeld(1, Column(1), kBelow);
    ASSERT_EQ(game.MeldCount, 1);
    // Laying the first card already makes the player the knocker, though the meld is unfinished.
    EXPECT_EQ(game.Knocker, SeatPlayer);
    EXPECT_EQ(fx::MeldText(1), "7H");
    EXPECT_EQ(game.MeldTable[1].Kind, MeldRun);
    EXPECT_EQ(game.PlayerHeld, 10);

    SelectCards("8H");
    MouseOnMeld(1, Column(1), kBelow);  // a second one-card meld is refused
    EXPECT_EQ(LastRefusal(), 7);
    EXPECT_EQ(game.MeldCount, 1);
    // The same card is accepted near the top of the column, because it now extends the unfinished
    // meld instead of starting a second one.
    MouseOnMeld(1, Column(1), 10);      // onto the unfinished meld
    EXPECT_EQ(fx::MeldText(1), "8H 7H");

    SelectCards("9H");
    ClearRefusal();
    TableMouseUp(1, 300, 300);  // the table starts no new meld over an unfinished one
    EXPECT_EQ(LastRefusal(), 7);
    MouseOnMeld(1, Column(1), 20);
    EXPECT_EQ(fx::MeldText(1), "9H 8H 7H");
    EXPECT_EQ(game.MeldTable[1].High, 9);
    EXPECT_EQ(game.MeldTable[1].Low, 7);
    // 7 + 8 + 9 = 24, added up over three separate steps.
    EXPECT_EQ(game.PlayerMeldedPoints, 24);
    EXPECT_EQ(game.PlayerHeld, 8);
    EXPECT_EQ(game.HiliteCount, 0);
    EXPECT_EQ(game.PlayStatus, 3);
}

TEST_F(MeldTest, EachMeldCanBeTakenBackByItsSnapshot) {
    Turn(2, "7H 8H 9H 2C 3C 4C 5C 6C 9S TD", "KD");
    // The draw brings the hand to eleven, the number expected again after both melds are taken
    // back.
    MouseOnDeck(1, 1, 1);
    SelectCards("7H 8H 9H");
    MouseOnNewMeld(1, 0, kBelow);
    SelectCards("2C 3C 4C");
    MouseOnNewMeld(1, 0, kBelow);
    ASSERT_EQ(game.MeldCount, 2);
    EXPECT_EQ(undo.UndoCount, 2);
    // Each meld saved its own snapshot, so a call takes back one meld: the hand goes from 5 to 8,
    // then to 11.
    BackupGameStatus(SeatPlayer, 4);
    EXPECT_EQ(game.MeldCount, 1);
    EXPECT_EQ(game.PlayerHeld, 8);
    BackupGameStatus(SeatPlayer, 4);
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(game.PlayerHeld, 11);
}

TEST_F(MeldTest, ThreeSelectedCardsStartANewMeldBelowTheColumnsEvenBesideAnUnfinishedOne) {
    Turn(3, "7H 2C 3C 4C 5C 6C 9S TD KD KS KC");
    fx::SetMelds("8H");
    game.Knocker = SeatPlayer;
    SelectCards("KD KS KC");
    MouseOnMeld(1, Column(1), kBelow);
    ASSERT_EQ(game.MeldCount, 2);
    // A set is stored with its suits falling, the reverse of the order used while the selection is
    // checked.
    EXPECT_EQ(fx::MeldText(2), "KS KD KC");
    EXPECT_EQ(game.MeldTable[2].Kind, MeldSet);
    EXPECT_EQ(game.MeldTable[2].Suit, 999);
}

TEST_F(MeldTest, MeldRequestRefusals) {
    Turn(2, "7H 8H 9H 2C 3C 4C 5C 6C 9S TD");
    SelectCards("7H 8H 9H");
    MouseOnMeld(1, Column(1), kBelow);
    EXPECT_EQ(LastRefusal(), 8);
    TableMouseUp(1, 300, 300);  // the table, too, waits for the take
    EXPECT_EQ(game.MeldCount, 0);

    Turn(3, "7H 8H 9H 2C 3C 4C 5C 6C 9S TD KD");
    ClearPlayerHilites();
    MouseOnMeld(1, Column(1), kBelow);
    EXPECT_EQ(LastRefusal(), 6);

    SelectCards("7H 8H 2C");
    MouseOnMeld(1, Column(1), kBelow);
    EXPECT_EQ(LastRefusal(), 141);  // a new meld that does not meld
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(game.PlayerHeld, 11);
    // A refused meld must not count as a knock.
    EXPECT_EQ(game.Knocker, SeatNone);

    fx::SetMelds("KC KS KH");
    ClearPlayerHilites();
    SelectCards("2C");
    MouseOnMeld(1, Column(1), 10);
    EXPECT_EQ(LastRefusal(), 142);  // one card that does not fit the meld
    // The selection is not cleared in between, so the three joins the two and both are offered,
    // which gives 143 instead of 142.
    SelectCards("3C");
    MouseOnMeld(1, Column(1), 10);
    EXPECT_EQ(LastRefusal(), 143);
    EXPECT_EQ(game.MeldTable[1].Count, 3);

    Turn(3, "7H 8H");
    fx::SetMelds("");
    game.TookDiscard = 0;
    ClearPlayerHilites();
    SelectCards("7H");
    MouseOnNewMeld(1, 0, kBelow);
    EXPECT_EQ(LastRefusal(), 25);
    EXPECT_EQ(game.MeldCount, 0);
}

TEST_F(MeldTest, TheCardJustTakenCannotBeTheOnlyOneLeft) {
    Turn(3, "7H 8H 9H KD.2");
    // The king is in hand with mark 2 and remembered with mark 1. Laying the run would leave it
    // alone, so the whole meld is refused and all four cards stay.
    game.TakenDiscard = fx::Card("KD.1");
    SelectCards("7H 8H 9H");
    MouseOnNewMeld(1, 0, kBelow);
    EXPECT_EQ(LastRefusal(), 13);
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(game.PlayerHeld, 4);
}

TEST_F(MeldTest, LayingOffOnTheOpponentsGinNeedsTheOption) {
    Knocked("8C 4D 5D 6D", "5C 6C 7C | 3D 3S 3H", 1);
    SelectCards("8C");
    MouseOnMeld(1, Column(1), 10);
    EXPECT_EQ(LastRefusal(), 21);
    EXPECT_EQ(game.MeldTable[1].Count, 3);

    // the player's own melds of this round always take cards
    ClearPlayerHilites();
    ClearRefusal();
    SelectCards("4D 5D 6D");
    // Two melds lie on the table, so the new one becomes the third.
    MouseOnMeld(1, Column(3), kBelow);
    ASSERT_EQ(game.MeldCount, 3);
    // Laying a meld of one's own while laying off does not take the knock from the opponent.
    EXPECT_EQ(game.Knocker, SeatOpponent);

    prefs.LayoffOnGin = true;
    SelectCards("8C");
    MouseOnMeld(1, Column(1), 10);
    ASSERT_EQ(roundsEnded, 1);  // the last card laid off ends the round
    EXPECT_EQ(EndedMeldText(1), "8C 7C 6C 5C");
    EXPECT_EQ(ended.PlayStatus, 6);
}

TEST_F(MeldTest, LayingOffTheLastCardAfterAKnockEndsTheRoundOnlineWithWO) {
    Knocked("9H", "5H 6H 7H 8H");
    onlineLink.OnlineGame = true;
    onlineLink.PeerWaitingForMove = true;
    moves.TurnActionCount = 0;
    SelectCards("9H");
    MouseOnMeld(1, Column(1), 10);
    ASSERT_EQ(roundsEnded, 1);
    EXPECT_EQ(ended.PlayStatus, 6);
    // Codes are ten times the identity: the nine of hearts is 13 * 3 + 9 = 48, so 480, and the
    // eight it joins is 470. WO follows because the hand is now empty.
    EXPECT_EQ(onlineLink.OutgoingMoveText, "MS480/470/4/9/#WO/");
}

TEST_F(MeldTest, ATwoCardLayOffWritesTwoRecordsNamingTheSameEndCard) {
    Knocked("9H TH 2C 3C", "5H 6H 7H 8H");
    // Starts from 0 so that only the records of this lay-off are counted.
    moves.TurnActionCount = 0;
    SelectCards("9H TH");
    MouseOnMeld(1, Column(1), 10);
    EXPECT_EQ(fx::MeldText(1), "TH 9H 8H 7H 6H 5H");
    ASSERT_EQ(moves.TurnActionCount, 2);
    // Both records name the eight (470), the end of the run before the lay-off; the ten does not
    // name the nine laid with it.
    EXPECT_EQ(BuildMoveText(), "MS480/470/4/9/#MS490/470/4/10/");
}

TEST_F(MeldTest, AutoMeldAsksBetweenASetAndARunInTableOrder) {
    Turn(3, "8H 2C 3C 4C 5C 6C 9S TD KD");
    fx::SetMelds("8C 8D 8S | 5H 6H 7H");
    game.Knocker = SeatPlayer;
    moves.SelSlot = SlotOf("8H");
    // The answer is the number of the button. The buttons follow the order of the melds on the
    // table, so 2 is the run here and the set after the table is turned round below.
    box.answer = 2;
    AutoMeld();
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0].title, "Ambiguous Target Meld");
    EXPECT_EQ(box.boxes[0].text, "Identify the meld that is the desired target.");
    EXPECT_EQ(box.boxes[0].captions.mid(0, 2), (QStringList{"Rank", "Run"}));
    EXPECT_EQ(box.boxes[0].defaultButton, 2);
    EXPECT_EQ(fx::MeldText(2), "8H 7H 6H 5H");
    EXPECT_FALSE(moves.AutoMeldDone);

    Turn(3, "8H 2C 3C 4C 5C 6C 9S TD KD");
    fx::SetMelds("5H 6H 7H | 8C 8D 8S");
    // Emptied so that the size and index below refer to the second question only.
    box.boxes.clear();
    box.answer = 2;
    moves.SelSlot = SlotOf("8H");
    AutoMeld();
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0].captions.mid(0, 2), (QStringList{"Run", "Rank"}));
    EXPECT_EQ(fx::MeldText(2), "8H 8S 8D 8C");
}

TEST_F(MeldTest, AutoMeldPrefersTheShorterOfTwoRunsAndRefusesThreeTargets) {
    Turn(3, "5H 2C 3C 4C 6C 9S TD KD");
    // The five fits under the six and over the four. With two runs nothing is asked, and the card
    // goes to the run of three instead of the run of four.
    fx::SetMelds("6H 7H 8H 9H | 2H 3H 4H");
    game.Knocker = SeatPlayer;
    moves.SelSlot = SlotOf("5H");
    AutoMeld();
    EXPECT_TRUE(box.boxes.empty());
    EXPECT_EQ(fx::MeldText(2), "5H 4H 3H 2H");
    EXPECT_EQ(game.MeldTable[1].Count, 4);

    Turn(3, "8H 2C 3C 4C 6C 9S TD KD");
    // The eight fits the set, the run ending at seven and the run starting at nine. Three targets
    // are refused, and the card stays in hand.
    fx::SetMelds("8C 8D 8S | 5H 6H 7H | 9H TH JH");
    ClearRefusal();
    moves.SelSlot = SlotOf("8H");
    AutoMeld();
    EXPECT_EQ(LastRefusal(), 30);
    EXPECT_EQ(game.PlayerHeld, 8);
}

TEST_F(MeldTest, AutoMeldWithoutAFitStartsANewMeld) {
    Turn(3, "7H 8H 9H 2C 3C 4C 5C 6C 9S TD KD");
    fx::SetMelds("KC KS KH");
    game.Knocker = SeatPlayer;
    SelectCards("7H 8H");
    // The nine is not selected, but the card in SelSlot joins the selection, so all three form the
    // new meld.
    moves.SelSlot = SlotOf("9H");
    AutoMeld();
    ASSERT_EQ(game.MeldCount, 2);
    EXPECT_EQ(fx::MeldText(2), "9H 8H 7H");
    EXPECT_FALSE(tableInput.ActionBusy);
}

TEST_F(MeldTest, ALoneAceIsStoredHighWhenTheAceMayRankHigh) {
    prefs.AceCanMeldHigh = true;
    Turn(3, "AH 2C 3C 4C 5C 6C 9S TD KD QD JD");
    SelectCards("AH");
    MouseOnNewMeld(1, 0, kBelow);
    ASSERT_EQ(game.MeldCount, 1);
    EXPECT_EQ(game.MeldTable[1].Kind, MeldRun);
    // Stored as 14 at both ends, so a king can join it later but a two cannot.
    EXPECT_EQ(game.MeldTable[1].High, 14);
    EXPECT_EQ(game.MeldTable[1].Low, 14);
}

TEST_F(MeldTest, GoingOutByMeldingEveryCardUnderDoubleGin) {
    prefs.DoubleGin = true;
    Turn(3, "7H 8H 9H TH 2C 3C 4C 5C 6C 7C 8C");
    game.TookDiscard = 0;
    fx::SetOppHand("KS KD QS QD JS JD 9S 9D 2S 2D");
    SelectCards("7H 8H 9H TH");
    MouseOnNewMeld(1, 0, kBelow);
    EXPECT_EQ(game.Knocker, SeatPlayer);
    // Four cards are gone and these seven are the rest, so the hand empties without a discard.
    SelectCards("2C 3C 4C 5C 6C 7C 8C");
    MouseOnNewMeld(1, 0, kBelow);
    ASSERT_EQ(roundsEnded, 1);
    EXPECT_EQ(ended.PlayerHeld, 0);
    EXPECT_TRUE(ended.DoubleGinMade);
    // Going out closes both melds, so the count equals the number of melds laid.
    EXPECT_EQ(ended.KnockMeldCount, 2);
    EXPECT_EQ(ended.PlayStatus, 6);
}

TEST_F(MeldTest, GoingOutLeavesNoUnfinishedMeldBehind) {
    prefs.DoubleGin = true;
    Turn(3, "7H 2C 3C 4C 5C 6C 7C 8C 9C TC JC");
    game.TookDiscard = 0;
    SelectCards("7H");
    MouseOnNewMeld(1, 0, kBelow);
    SelectCards("2C 3C 4C 5C 6C 7C 8C 9C TC JC");
    ClearRefusal();
    MouseOnNewMeld(1, 0, kBelow);  // the lone seven would be left on the table
    EXPECT_EQ(LastRefusal(), 7);
    // The refusal comes before any change: the meld count, the hand and the double gin flag are as
    // they were.
    EXPECT_EQ(game.MeldCount, 1);
    EXPECT_EQ(game.PlayerHeld, 10);
    EXPECT_FALSE(game.DoubleGinMade);
    EXPECT_EQ(roundsEnded, 0);
}

TEST_F(MeldTest, LayingOffEndsOnlyWithEveryMeldComplete) {
    Knocked("7H KD KS KC 8D", "5D 6D 7D");
    SelectCards("7H");
    MouseOnNewMeld(1, 0, kBelow);
    SelectCards("KD KS KC");
    MouseOnNewMeld(1, 0, kBelow);
    ASSERT_EQ(game.MeldCount, 3);
    // The opponent's run is meld 1, so the lone seven is meld 2. Only the eight of diamonds is
    // still in hand.
    ASSERT_EQ(game.MeldTable[2].Count, 1);
    ClearRefusal();
    TableMouseUp(1, 300, 300);  // the tap that ends laying off
    EXPECT_EQ(LastRefusal(), 7);
    EXPECT_EQ(roundsEnded, 0);

    SelectCards("8D");
    ClearRefusal();
    // The eight fits the run of diamonds, so only the unfinished seven can be the reason for the
    // refusal.
    MouseOnMeld(1, Column(1), 10);  // the last card would go while the seven lies alone
    EXPECT_EQ(LastRefusal(), 7);
    EXPECT_EQ(game.PlayerHeld, 1);
    EXPECT_EQ(game.MeldTable[1].Count, 3);
    EXPECT_EQ(roundsEnded, 0);
}

TEST_F(MeldTest, EndOfLayingOffByATapOnTheTable) {
    Knocked("9H KS", "5H 6H 7H 8H");  // the nine could still go
    // Starts at 1, so "No" must leave it at 1 and "Yes" must add the tap as record 2.
    moves.TurnActionCount = 1;
    prefs.CheckMissedLayoff = true;
    box.answer = 2;
    TableMouseUp(1, 300, 300);
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0].title, "Rur Idudu Zareduduv");
    EXPECT_EQ(box.boxes[0].text, "You could layoff more points.\n\nAre you sure you have finished?");
    EXPECT_EQ(moves.TurnActionCount, 1);  // "No": laying off goes on

    EXPECT_EQ(roundsEnded, 0);

    box.answer = 1;
    TableMouseUp(1, 300, 300);
    ASSERT_EQ(roundsEnded, 1);
    // Read from the snapshot taken at the end of the round, and asserted first because the next
    // line reads record 2.
    ASSERT_EQ(endedMoves.TurnActionCount, 2);
    EXPECT_EQ(endedMoves.TurnActions[2][0], actTapTable);
}

TEST_F(MeldTest, TheFirstTurnOfAnElevenCardDealStartsWithADiscard) {
    prefs.Deal11 = true;
    Turn(3, "7H 8H 9H 2C 3C 4C 5C 6C 9S TD KD");
    game.TurnNo = 1;
    SelectCards("7H 8H 9H");
    TableMouseUp(1, 300, 300);
    EXPECT_EQ(LastRefusal(), 26);
    // This refusal also drops the selection.
    EXPECT_EQ(game.HiliteCount, 0);
    EXPECT_EQ(game.MeldCount, 0);
}

}  // namespace
