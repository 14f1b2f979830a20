#include "ai_support.h"

#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoringstate.h"
#include "table/cards/carddispstate.h"
#include "support/dealtround.h"
#include "game/cardcodes.h"

using namespace aitest;

// Whole offline rounds: the test plays the player's side through the table's requests (draw, discard, the tap
// that ends the lay-offs), the computer plays its own, until the round is scored and the next one dealt.

namespace {

void FreshSession(int skill) {
    ResetAll();
    fx::UnattendedPrefs();
    prefs.QuickDisplayActive = true;
    prefs.NoStartChoice = true;
    prefs.NoTurnSave = true;
    prefs.OpponentSkill = skill;
    autoPlay.NoWaitMode = true;
    scoring = {};
    players.PlayerName = "Bob";
    LoadPlayerScoreboard();
}

int HighestSlot() {
    int best = 0;
    for (int i = 1; i <= game.PlayerSlots; ++i)
        if (game.PlayerHand[i] != EmptySlot &&
            (best == 0 || GetCardPoints(game.PlayerHand[i]) > GetCardPoints(game.PlayerHand[best])))
            best = i;
    return best;
}

}  // namespace

class RequestRound : public AiTest {
protected:
    void TearDown() override { SetSeedClock(nullptr); }
};

TEST_F(RequestRound, PlayedToItsScoreAtEveryLevel) {
    for (int skill = 0; skill <= 5; ++skill) {
        int scored = 0;
        for (int seed = 1; seed <= 6; ++seed) {
            FreshSession(skill);
            SetSeedClock([seed] { return 200.0 + seed; });
            game.DealSeed = 1000.0 + seed;
            StartRound(false);
            for (int action = 0; action < 2000 && scoring.RoundCount == 0; ++action) {
                if (game.PlayStatus == 2 || game.PlayStatus == 3) {
                    ASSERT_EQ(CardPlaces(), "") << "skill " << skill << " seed " << seed << " action " << action;
                }
                if (game.PlayStatus == 2) {
                    MouseOnDeck(1, 1, 1);
                } else if (game.PlayStatus == 3 && game.Knocker == SeatOpponent) {
                    TableMouseUp(1, 1, 1);
                } else if (game.PlayStatus == 3) {
                    moves.SelSlot = HighestSlot();
                    PlayerDiscard();
                } else {
                    break;
                }
            }
            if (scoring.RoundCount == 1) ++scored;
        }
        // Tied rounds are dealt again; every round ends scored in the end.
        EXPECT_EQ(scored, 6) << "skill " << skill;
    }
}
