#include "game/ai/autoplaystate.h"
#include "game/ai/hintsstate.h"
#include "game/ai/oppnentstate.h"
#include "game/ai/playerside.h"
#include "game/cardctrl.h"
#include "game/gamestate.h"
#include "game/moves/movesstate.h"
#include "game/upcalls.h"
#include "game/undostate.h"
#include "prefs/prefsstate.h"
#include "shell/programstate.h"
#include "shell/randomstate.h"
#include "support/fixtures.h"
#include "table/statusbarstate.h"

#include <gtest/gtest.h>

#include <string>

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

// What a count gives and leaves behind outside the game, as text.
std::string CountTrace(int figure) {
    std::string out = "figure " + std::to_string(figure) + " roles";
    for (int i = 1; i <= playerSide.DeadwoodListCount; ++i) out += " " + std::to_string(playerSide.DeadwoodList[i]);
    const auto steps = [&](const char* name, const ScenarioSteps& plan) {
        out += std::string(" | ") + name;
        for (const ScenarioStep& step : plan) {
            out += " " + std::to_string(step.Kind) + "/" + std::to_string(step.Count) + "/" + std::to_string(step.Suit);
            for (int k = 1; k <= 5; ++k) out += "," + std::to_string(step.Cards[k]);
            out += "/" + std::to_string(step.Target) + "/" + std::to_string(step.Value);
        }
    };
    steps("plan", autoPlay.Scenario);
    steps("preferred", autoPlay.PreferredScenario);
    out += " | length " + std::to_string(autoPlay.ScenarioLength) + " stats";
    for (int k = 0; k <= 5; ++k) out += " " + std::to_string(autoPlay.StatsHold[k]);
    out += " | random";
    for (const std::uint64_t word : randomState.s) out += " " + std::to_string(word);
    out += " | grid";
    for (const CardGridRow& row : oppnent.CardGrid)
        for (const int cell : row) out += " " + std::to_string(cell);
    out += " | discard " + std::to_string(oppnent.DiscardSlot) + " " + std::to_string(oppnent.DiscardDanger) + " " +
           std::to_string(oppnent.DiscardChoiceCalls) + " combos " + std::to_string(oppnent.CandidateCount) + " " +
           std::to_string(oppnent.MeldComboCount) + " moves " + std::to_string(moves.MeldCandidate) + " " +
           std::to_string(moves.MeldIndex) + " " + std::to_string(moves.NewMeldCount) + " " +
           std::to_string(moves.NewMeldKind) + " hint " + std::to_string(hints.HintTargetCard) + " " +
           std::to_string(hints.Wording.length);
    return out;
}

}  // namespace

// The take of the top discard counts once as the card comes and once as the take is done: the second count,
// on the same position, must give and leave exactly what a count made afresh would, its clock readings and
// draws included.
TEST_F(PlayerSide, ACountAskedAgainGivesAndLeavesWhatAFreshCountDoes) {
    double tick = 100.0;
    const SeedClock oldClock = SetSeedClock([&] { return tick += 0.5; });
    for (const int selector : {800, 803}) {
        SCOPED_TRACE(selector);
        MidTurn();
        autoPlay.AutoPlayActive = true;
        DeadwoodCount(selector);
        const double tickBefore = tick;
        const RandomState randomBefore = randomState;
        const AutoPlayState planBefore = autoPlay;
        const OppnentState engineBefore = oppnent;
        const MovesState movesBefore = moves;
        const PlayerSideState sideBefore = playerSide;
        const GameState gameBefore = game;

        const int again = DeadwoodCount(selector);
        const std::string asked = CountTrace(again);
        const double tickAsked = tick;
        EXPECT_TRUE(game == gameBefore);

        tick = tickBefore;
        randomState = randomBefore;
        autoPlay = planBefore;
        oppnent = engineBefore;
        moves = movesBefore;
        playerSide = sideBefore;
        playerSide.DeadwoodList[1] = 0;  // a leftover the count writes anew: this count is made afresh
        const int afresh = DeadwoodCount(selector);
        EXPECT_EQ(asked, CountTrace(afresh));
        EXPECT_EQ(tickAsked, tick);
        EXPECT_GT(tick, tickBefore);  // the count draws
    }
    SetSeedClock(oldClock);
}

// A rule the count reads, changed between two counts of one position, changes the second figure.
TEST_F(PlayerSide, ACountAfterARuleChangeIsMadeAnew) {
    MidTurn();
    fx::SetPlayerHand("QC KC AC 3C 5S 9C 4S 7D 8C 2H KD");  // the King of Diamonds just taken from the pile
    autoPlay.AutoPlayActive = true;
    constexpr int all = 10 + 10 + 1 + 3 + 5 + 9 + 4 + 7 + 8 + 2;  // the King of Diamonds discarded
    prefs.AceCanMeldHigh = false;
    EXPECT_EQ(DeadwoodCount(800), all);
    prefs.AceCanMeldHigh = true;
    EXPECT_EQ(DeadwoodCount(800), all - 21);  // the Queen, King and Ace of Clubs meld
    prefs.AceCanMeldHigh = false;
    EXPECT_EQ(DeadwoodCount(800), all);
}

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

// A count is no turn: the prompt shown stays, also just after a deal (status 1), where a prompt of the player's
// turn would stand over a hand still face down.
TEST_F(PlayerSide, TheCountLeavesThePromptShown) {
    const struct {
        int status;
        int prompt;
    } cases[] = {{psDealing, 3}, {psMustTake, 4}, {psHoldsExtra, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        MidTurn();
        game.PlayStatus = c.status;
        ShowStatusDisplay(c.prompt);
        const QString shown = statusField.StatusText;
        ASSERT_FALSE(shown.isEmpty());
        DeadwoodCount(800);
        EXPECT_EQ(statusField.StatusText.toStdString(), shown.toStdString());
        EXPECT_EQ(game.PlayStatus, c.status);
    }
}
