// Whole rounds played by the computer on both sides, headless, at every skill level.
#include "ai_support.h"

#include "game/ai/hints.h"
#include "game/ai/playerside.h"
#include "game/cardctrl.h"
#include "game/endround.h"
#include "game/gamectrl.h"
#include "game/scoring/scoring.h"
#include "game/undo.h"
#include "platform/errors.h"
#include "shell/programstate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Plays the player's turns of the round in play until it has been scored (the next one is then dealt).
// Empty when the round ended well, otherwise what went wrong.
std::string PlayRound(int skill) {
    const int round = game.RoundNo, gameNo = game.GameNo;
    for (int hint = 0; hint < 2000; ++hint) {  // a deal may be redealt a few times
        if (game.RoundNo != round || game.GameNo != gameNo) return {};
        if (game.PlayStatus != 2 && game.PlayStatus != 3) return "stuck at play status " + std::to_string(game.PlayStatus);
        game.DecisionSkill = skill;
        moves.LastRefusal = 0;
        DoHint();
        // The plan is carried out by the table's own requests: none of them may refuse it.
        if (moves.LastRefusal != 0) return "refusal " + std::to_string(moves.LastRefusal);
        if (const std::string places = aitest::CardPlaces(); !places.empty()) return places;
        if (!UnhandledErrors().empty()) return UnhandledErrors().front().location.toStdString();
    }
    return "the round did not end";
}

}  // namespace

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
