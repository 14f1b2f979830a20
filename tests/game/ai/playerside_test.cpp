#include "game/ai/autoplay.h"
#include "game/ai/hints.h"
#include "game/ai/oppnent.h"
#include "game/ai/playerside.h"
#include "game/gamestate.h"
#include "game/undo.h"
#include "prefs/prefs.h"
#include "shell/programstate.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

class PlayerSide : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        game.KnockLevel = 10;
        game.TurnOwner = SeatPlayer;
        game.TurnNo = 5;
    }

    // The player holds the extra card after taking the top discard; the opponent has laid a meld.
    void MidTurn() {
        fx::SetPlayerHand("3C 3D 3H 4S 5S 6S 8D 8C 8H 7C KD");
        fx::SetOppHand("QS QH QD 2C 2D 9S TS JC 4D");
        fx::SetPile("AH 5D 9D");
        fx::SetMelds("6H 7H 8H");
        game.StockPtr = 24;
        fx::SetStock("JH 2S 4H");
        game.PlayStatus = 3;
        game.TakenDiscard = fx::Card("KD");
        game.TakenPileIndex = 4;
        game.TookDiscard = 1;
        game.HilitedDiscard = fx::Card("9D");
        game.DecisionSkill = 2;
    }
};

}  // namespace

TEST_F(PlayerSide, TheCountLeavesTheWholeGameAsItWas) {
    for (const int selector : {800, 803}) {
        SCOPED_TRACE(selector);
        MidTurn();
        undo.OppUndoSnapshot[5] = 4321;  // a snapshot of the computer's own turn in progress
        const GameState before = game;
        DeadwoodCount(selector);
        EXPECT_TRUE(game == before);
        EXPECT_EQ(fx::PlayerHandText(), "3C 3D 3H 4S 5S 6S 8D 8C 8H 7C KD");
        EXPECT_EQ(fx::OppHandText(), "QS QH QD 2C 2D 9S TS JC 4D");
        EXPECT_EQ(undo.OppUndoSnapshot[5], 4321);
        EXPECT_FALSE(playerSide.DeadwoodCounting);
    }
}
