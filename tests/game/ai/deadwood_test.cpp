/*
 * Checks the player's deadwood count, the meldable-discard check and a plan made before the draw
 * on small hands that can be worked out by hand. SetUp lays a common table in the global game
 * state, and each test then sets the player's hand and the play status before it calls the code.
 * The count leaves a role for each card in playerSide, which Roles turns into text. Tests that
 * save the whole game state beforehand compare it afterwards, because these calls must leave the
 * game as they found it.
 */
#include "game/ai/autoplaystate.h"
#include "game/ai/hints.h"
#include "game/ai/oppnentstate.h"
#include "game/ai/playerside.h"
#include "game/cardctrl.h"
#include "game/gamestate.h"
#include "game/undo.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/programstate.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Deadwood : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        game.KnockLevel = 10;
        game.TurnOwner = SeatPlayer;
        game.TurnNo = 6;
        game.DecisionSkill = 1;
        fx::SetOppHand("QS QH QD 2C 2D 9S TS JC 4D 5C");
        fx::SetPile("AH 5D 9D");
        game.StockPtr = 22;
        fx::SetStock("JH 2S 4H");
    }
    // The list as "3C:1 ..." in slot order.
    std::string Roles() {
        std::string text;
        for (int i = 1; i <= playerSide.DeadwoodListCount; ++i) {
            const int e = playerSide.DeadwoodList[i];
            // In the lists below 1 marks a card in a meld, 2 the suggested discard and 3 counted
            // deadwood.
            text += (text.empty() ? "" : " ") + fx::Name(e / 10 * 10) + ":" + std::to_string(e % 10);
        }
        return text;
    }
};

}  // namespace

TEST_F(Deadwood, ThreeSetsAndALooseCardBeforeTheTake) {
    fx::SetPlayerHand("3C 3D 3H 7S 7C 7H KD KC KH 6D");
    game.PlayStatus = 2;
    EXPECT_EQ(DeadwoodCount(803), 6);
    EXPECT_EQ(Roles(), "3C:1 3D:1 3H:1 7S:1 7C:1 7H:1 KD:1 KC:1 KH:1 6D:3");
    EXPECT_EQ(game.DecisionSkill, 1);  // the count plays at Master and gives the skill back
    EXPECT_NE(HintText().indexOf("      Meldable: Kings of"), -1);
}

TEST_F(Deadwood, HoldingTheExtraCardTheBestDiscardIsNotCounted) {
    fx::SetPlayerHand("3C 3D 3H 4S 5S 6S 8D 8C 8H 4C KD");
    game.PlayStatus = 3;
    game.TookDiscard = 1;
    // Dropping the King saves 10 and leaves the Four; dropping the Four would leave 10.
    EXPECT_EQ(DeadwoodCount(800), 4);
    EXPECT_EQ(Roles(), "3C:1 3D:1 3H:1 4S:1 5S:1 6S:1 8D:1 8C:1 8H:1 4C:3 KD:2");
    // The same hand counted without the discard keeps the King in the count.
    EXPECT_EQ(DeadwoodCount(803), 14);
}

TEST_F(Deadwood, AfterTheOpponentsKnockNothingIsDiscarded) {
    fx::SetMelds("9C TC JC | QC QS QD");
    fx::SetOppHand("5C");
    fx::SetPlayerHand("3C 3D 3H 8C QH 6D 6S 2H 4H 7H");
    game.Knocker = SeatOpponent;
    game.PlayStatus = 3;
    const int count = DeadwoodCount(800);
    EXPECT_EQ(count, 6 + 6 + 2 + 4 + 7);  // the Eight of Clubs and the Queen of Hearts lay off
    // A card laid off on the opponent's melds carries the same role 1 as one in the player's own
    // set.
    EXPECT_EQ(Roles(), "3C:1 3D:1 3H:1 8C:1 QH:1 6D:3 6S:3 2H:3 4H:3 7H:3");
}

TEST_F(Deadwood, AnErrorPartWayLeavesTheHandsInTheirSeats) {
    fx::SetPlayerHand("3C 3D 3H 7S 7C 7H KD KC KH 6D");
    game.PlayerHand[9] = -10;  // a code no card has: the card grid cannot place it
    game.PlayStatus = 2;
    // Taken after the bad code is planted, so the comparison below expects that slot to be kept
    // too.
    const GameState before = game;
    // Each failing procedure's report passes the error on to its caller, up to the count itself.
    std::vector<QString> reports;
    // Throwing from the sink carries the error up through each caller. It has to stop at the
    // count's own report, or the exception would leave DeadwoodCount and end the test.
    ErrorSink old = SetErrorSink([&](const ProgramError& e) {
        reports.push_back(e.location);
        if (!e.location.startsWith(QStringLiteral("Autoplay:DeadwoodCount"))) throw std::runtime_error("passed on");
    });
    const int count = DeadwoodCount(803);
    // Put back before the assertions, since a failed ASSERT leaves the test at once and this sink
    // refers to the local reports.
    SetErrorSink(old);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), QStringLiteral("Autoplay:DeadwoodCount (803)"));
    // 999 is the answer of a count that failed, far above any real hand.
    EXPECT_EQ(count, 999);
    EXPECT_TRUE(game == before);
    EXPECT_EQ(fx::OppHandText(), "QS QH QD 2C 2D 9S TS JC 4D 5C");
    EXPECT_FALSE(playerSide.DeadwoodCounting);
}

TEST_F(Deadwood, TheMeldableDiscardCheck) {
    fx::SetPlayerHand("3C 3D 3H 4S 5S 6S 8D 8C 9H 4C KD");
    game.PlayStatus = 3;
    game.TookDiscard = 1;
    const GameState before = game;
    EXPECT_TRUE(DiscardMeldable(4));   // the Four of Spades is in a run
    EXPECT_FALSE(DiscardMeldable(11));  // the King is loose
    EXPECT_TRUE(game == before);
}

TEST_F(Deadwood, APlanMadeBeforeTheDrawEndsWithTheTake) {
    fx::SetPlayerHand("3C 3D 4H 9S 5S 6D 8D 8C TH KD");
    fx::SetPile("AH 5D QS");  // the Queen is of no use to the hand
    for (const bool stockLeft : {true, false}) {
        SCOPED_TRACE(stockLeft);
        // Position 50 leaves three cards to draw; one past StockSize leaves none.
        game.StockPtr = stockLeft ? 50 : game.StockSize + 1;
        game.PlayStatus = 2;
        game.DecisionSkill = 5;
        // The plan is built with the sides exchanged, and the calls after it undo the backup and
        // the exchange in reverse order. The hand text at the end shows that the player's cards
        // came back.
        SwitchSides();
        BackupGameStatus(SeatOpponent, 1);
        BuildPlayerScenario();
        EXPECT_EQ(game.PlayStatus, stockLeft ? 2 : 6);
        if (stockLeft) {
            EXPECT_EQ(autoPlay.ScenarioLength, 2);
            EXPECT_EQ(autoPlay.PreferredScenario[1].Kind, stepTakeStock);
        }
        BackupGameStatus(SeatOpponent, 3);
        SwitchSides();
        EXPECT_EQ(fx::PlayerHandText(), "3C 3D 4H 9S 5S 6D 8D 8C TH KD");
    }
}

TEST_F(Deadwood, AFailedMeldableCheckLeavesTheHandsInTheirSeats) {
    fx::SetPlayerHand("3C 3D 3H 7S 7C 7H KD KC KH 6D 4S");
    game.PlayerHand[9] = -10;
    game.PlayStatus = 3;
    const GameState before = game;
    std::vector<QString> reports;
    ErrorSink old = SetErrorSink([&](const ProgramError& e) {
        reports.push_back(e.location);
        if (!e.location.startsWith(QStringLiteral("Autoplay:DiscardMeldable"))) throw std::runtime_error("passed on");
    });
    // The Three of Clubs in slot 1 belongs to a set, so false here comes from the failure and not
    // from the cards.
    EXPECT_FALSE(DiscardMeldable(1));
    SetErrorSink(old);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), QStringLiteral("Autoplay:DiscardMeldable (1)"));
    EXPECT_TRUE(game == before);
}
