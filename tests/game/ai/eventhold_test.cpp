// No handler runs while the game is in a trial form: the hands exchanged for an analysis of the player's
// hand, or the computer's trial melds on the table.
#include "ai_support.h"

#include <QCoreApplication>
#include <QTimer>

#include "game/ai/hints.h"
#include "game/ai/playerside.h"
#include "game/undostate.h"
#include "shell/general.h"
#include "shell/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class EventHoldTest : public aitest::AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        general = {};
        // Automatic play pumps the event loop in the seekers; a clock that runs fast makes every slice due.
        autoPlay.AutoPlayActive = true;
        autoPlay.AutoSessionActive = true;
        SetMsClock([this] { return clock += 50; });
        fx::SetPlayerHand("3C 3D 3H 4S 5S 6S 8D 8C 8H 7C KD");
        fx::SetOppHand("QS QH QD 2C 2D 9S TS JC 4D JD");
        fx::SetPile("AH 5D 9D");
        game.StockPtr = 30;
        fx::SetStock("JH 2S 4H");
        game.TurnOwner = SeatPlayer;
        game.PlayStatus = 3;
        game.TookDiscard = 1;
        expected = Seen();
        QObject::connect(&timer, &QTimer::timeout, [this] { seen.push_back(Seen()); });
        timer.start(0);
    }
    void TearDown() override {
        timer.stop();
        SetMsClock(nullptr);
        SetMessageResponder(nullptr);
    }
    static std::string Seen() { return fx::PlayerHandText() + " / " + fx::OppHandText() + " / " + fx::MeldsText(); }

    qint64 clock = 1000;
    QTimer timer;
    std::string expected;
    std::vector<std::string> seen;
};

}  // namespace

TEST_F(EventHoldTest, TheQueriesOfThePlayersHandDispatchNothingWhileExchanged) {
    DeadwoodCount(800);
    DeadwoodCount(803);
    DiscardMeldable(1);
    for (const std::string& s : seen) EXPECT_EQ(s, expected);
    // The timer itself works: it fires once the queries are over.
    QCoreApplication::processEvents();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), expected);
}

TEST_F(EventHoldTest, TheComputersPlannerDispatchesNothingWhileItsTrialsLieOnTheTable) {
    game.TurnOwner = SeatOpponent;
    game.PlayStatus = 5;
    fx::SetOppHand("QS QH QD 2C 2D 9S TS JC 4D JD 3S");
    expected = Seen();
    for (int skill = 0; skill <= 5; ++skill) {
        game.DecisionSkill = skill;
        InitScenario();
        BuildOpponentScenario();
        for (const std::string& s : seen) EXPECT_EQ(s, expected) << skill;
        seen.clear();
    }
}

TEST_F(EventHoldTest, TheHintBoxShowsWithTheHandsInTheirSeats) {
    autoPlay.AutoPlayActive = false;
    std::vector<std::string> atBox;
    SetMessageResponder([&](const MessageRequest&) {
        atBox.push_back(Seen());
        return 2;  // "No Thanks": the plan is not carried out
    });
    DoHint();
    ASSERT_EQ(atBox.size(), 1u);
    EXPECT_EQ(atBox[0], expected);
    for (const std::string& s : seen) EXPECT_EQ(s, expected);
    EXPECT_EQ(Seen(), expected);
}
