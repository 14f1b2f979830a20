// Whole rounds played by the computer on both sides, headless, at every skill level.
#include "ai_support.h"

#include "game/gamectrl.h"
#include "game/scoring/scoreboard.h"
#include "shell/selectors.h"
#include "game/scoring/scoring.h"

#include <gtest/gtest.h>

#include <string>

using aitest::PlayRound;

TEST(WholeRounds, ComputerAgainstComputerAtEveryLevel) {
    for (int skill = 0; skill <= 5; ++skill) {
        int playerWon = 0, oppWon = 0;
        for (int s = 1; s <= 12; ++s) {
            SCOPED_TRACE("skill " + std::to_string(skill) + " seed " + std::to_string(s));
            aitest::HeadlessRounds(skill, 7919.0 * s);
            NewDeal();
            int scored = 0;
            for (int r = 0; r < 4; ++r) {
                const int recorded = scoring.RoundCount;
                const std::string fault = PlayRound(skill);
                ASSERT_EQ(fault, "");
                if (scoring.RoundCount > recorded) {
                    // A scored round gives its points to one side only.
                    const RoundRow& row = scoring.RoundsTable[scoring.RoundCount];
                    EXPECT_TRUE((row.PlayerValue > 0) != (row.OppValue > 0));
                    ++scored;
                    (row.PlayerValue > 0 ? playerWon : oppWon) += 1;
                }
            }
            EXPECT_GE(scored, 1);
        }
        // Both sides win rounds: the player's side melds and knocks through the table as well.
        EXPECT_GT(playerWon, 0) << "skill " << skill;
        EXPECT_GT(oppWon, 0) << "skill " << skill;
    }
}

TEST(WholeRounds, WithAnimationTheCardsArePlayedOneByOne) {
    // The stock is pressed and released, and each meld card is dropped on its own.
    for (const int skill : {2, 5}) {
        for (int s = 1; s <= 3; ++s) {
            SCOPED_TRACE("skill " + std::to_string(skill) + " seed " + std::to_string(s));
            aitest::HeadlessRounds(skill, 104729.0 * s);
            prefs.NoAnimation = false;
            NewDeal();
            for (int r = 0; r < 2; ++r) ASSERT_EQ(PlayRound(skill), "");
        }
    }
}

namespace {
// Game 1996 of a long session, its round 1 dealt by hand: the player gins at once and wins the game in the one
// round (the computer holds 98 points of deadwood). The rest of the pack is the stock, in deck order.
void OneRoundGameForThePlayer() {
    aitest::HeadlessRounds(2, 7220079.0);
    prefs.LoserStarts = true;
    ResetScoreboard(selNormal);  // an empty finished-games list
    game.GameNo = 1996;
    game.RoundNo = 1;
    game.GameStarter = game.RoundStarter = SeatPlayer;
    const std::string player = "AS 2S 3S 4S 4H 5H 6H 7C 7D 7S", opp = "KS KH QD QC JS JH TD TC 9S 9H", pile = "2C";
    std::string stock;
    for (const char* v : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K"})
        for (const char* s : {"C", "D", "S", "H"}) {
            const std::string card = std::string(v) + s;
            if ((" " + player + " " + opp + " " + pile + " ").find(" " + card + " ") == std::string::npos)
                stock += card + " ";
        }
    fx::SetPlayerHand(player);
    fx::SetOppHand(opp);
    fx::SetPile(pile);
    aitest::SetStockTop(stock);
    game.Upcard = fx::Card(pile);
    game.UpcardOffer = 999;
    game.RoundIdle = false;
    game.TurnNo = 2;
    game.TurnOwner = SeatPlayer;
    game.PlayStatus = psMustTake;
}
}  // namespace

// The player's plan lays the gin, which ends the game and deals the next one inside the plan; the computer,
// the loser, starts it and plays its first turn there. Back in the player's plan, its last step (go out)
// belonged to the game before: the new game's round is played to its score.
TEST(WholeRounds, AGameWonInOneRoundDealsTheNextGameInsideThePlayersPlan) {
    OneRoundGameForThePlayer();
    ASSERT_EQ(PlayRound(2), "");
    ASSERT_EQ(game.GameNo, 1997);
    EXPECT_EQ(game.RoundStarter, SeatOpponent);
    EXPECT_EQ(game.RoundNo, 1);
    EXPECT_EQ(game.TurnNo, 2);  // the computer's first turn is behind
    ASSERT_TRUE(game.PlayStatus == psMustTake || game.PlayStatus == psHoldsExtra) << game.PlayStatus;
    EXPECT_EQ(game.Knocker, SeatNone);
    EXPECT_EQ(PlayRound(2), "");
    EXPECT_EQ(scoring.RoundCount, 1);  // the new game's first round was scored
}

// A discard that ends in a redeal marks it once the redeal has returned, so that its turn goes no further; in
// the round dealt again the computer started, passed the up-card and the automatic player took it, all inside
// that redeal. The player's knock that follows is not taken for another redeal: the computer lays off as
// defender and the round is scored.
TEST(WholeRounds, APlayersKnockInTheRoundARedealDealtIsAnswered) {
    for (const int skill : {0, 2}) {
        SCOPED_TRACE("skill " + std::to_string(skill));
        aitest::HeadlessRounds(skill, 4242.0);
        const std::string player = "AS 2S 3S 4H 5H 6H 7C 7D 7S 2D 3C", opp = "KS KH QD QC JS JH TD TC 9S 9H";
        std::string stock;
        for (const char* v : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K"})
            for (const char* s : {"C", "D", "S", "H"}) {
                const std::string card = std::string(v) + s;
                if ((" " + player + " " + opp + " ").find(" " + card + " ") == std::string::npos) stock += card + " ";
            }
        fx::SetPlayerHand(player);
        fx::SetOppHand(opp);
        fx::SetPile("");
        aitest::SetStockTop(stock);
        game.Upcard = fx::Card("3C");
        game.UpcardOffer = -1;
        game.RoundIdle = false;
        game.TurnNo = 1;
        game.TurnOwner = SeatPlayer;
        game.RoundStarter = SeatOpponent;
        game.PlayStatus = psHoldsExtra;
        game.OppDiscarded = true;  // left by the discard whose redeal dealt this round
        const int recorded = scoring.RoundCount;
        ASSERT_EQ(PlayRound(skill), "");
        EXPECT_EQ(scoring.RoundCount, recorded + 1);
        EXPECT_GT(game.RoundNo, 1);
    }
}
