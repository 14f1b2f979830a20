// Whole rounds played by the computer on both sides, headless, at every skill level.
#include "ai_support.h"

#include "game/gamectrl.h"
#include "game/scoring/scoringstate.h"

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
