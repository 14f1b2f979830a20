// The hint box and its "Do It", carried out through the table's requests.
#include "ai_support.h"

#include "game/ai/hints.h"
#include "game/ai/playersidestate.h"
#include "game/cardctrl.h"
#include "game/endroundstate.h"
#include "game/roundscoreform.h"
#include "game/scoring/scoringstate.h"
#include "game/undo.h"
#include "platform/errors.h"
#include "shell/entrystate.h"
#include "shell/message.h"
#include "support/dealtround.h"
#include "game/moves/tableinputstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class HintBox : public aitest::AiTest {
protected:
    void SetUp() override {
        aitest::AiTest::SetUp();
        game.TurnOwner = SeatPlayer;
        game.TurnNo = 4;
        game.RoundNo = 2;
        game.DecisionSkill = 2;
        game.RoundIdle = false;
        prefs.OpponentSkill = 2;
        SetSeedClock([] { return 77.5; });
    }
    // The player at play status 3 after a draw: a set to lay down, a loose King to throw.
    void SetMelder() {
        fx::SetPlayerHand("3C 3D 3H 4S 5S 6S 8D 8C 8H 4C KD");
        fx::SetOppHand("QS QH QD 2C 2D 9S TS JC 4D 5C");
        fx::SetPile("AH 5D 9D");
        aitest::SetStockTop("JH 2S 4H 7D 7S");
        game.PlayStatus = 3;
        game.TakenPileIndex = 0;
        game.TookDiscard = 1;
        BackupGameStatus(SeatPlayer, 1);
    }
    std::vector<MessageRequest> boxes;
    void Answer(int button) {
        SetMessageResponder([this, button](const MessageRequest& r) {
            boxes.push_back(r);
            return button;
        });
    }
};

}  // namespace

TEST_F(HintBox, NoThanksShowsThePlanAndLeavesTheTableAsItWas) {
    SetMelder();
    Answer(2);
    const std::string hand = fx::PlayerHandText(), opp = fx::OppHandText(), pile = fx::PileText();
    DoHint();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Rev Orari Hint"));
    EXPECT_EQ(boxes[0].captions.value(0), QStringLiteral("Do It"));
    EXPECT_EQ(boxes[0].captions.value(1), QStringLiteral("No Thanks"));
    EXPECT_EQ(boxes[0].style, 5);
    EXPECT_EQ(boxes[0].defaultButton, 1);
    EXPECT_EQ(boxes[0].text.toStdString(),
              "You could knock!\n\n"
              "  1. Meld the Four, Five, Six of Spades (15 points)\n"
              "  2. Meld the Threes of Clubs, Diamonds, Hearts (9 points)\n"
              "  3. Meld the Eights of Clubs, Diamonds, Hearts (24 points)\n"
              "  4. Discard the King of Diamonds");
    EXPECT_EQ(fx::PlayerHandText(), hand);
    EXPECT_EQ(fx::OppHandText(), opp);
    EXPECT_EQ(fx::PileText(), pile);
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(game.PlayStatus, 3);
    EXPECT_FALSE(autoPlay.HintActive);
    EXPECT_EQ(autoPlay.HintGiven, 0);
    EXPECT_FALSE(tableInput.MouseInhibited);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(HintBox, DoItKnocksThroughTheTableAndTheRoundIsScored) {
    SetMelder();
    Answer(1);
    const int round = game.RoundNo;
    // At the end of the round: what the table recorded of the player's turn.
    int undoPushes = -1, playerMelds = -1;
    std::string view;
    SetRoundScoreResponder([&](const RoundScoreView& v) {
        undoPushes = undo.UndoCount;
        playerMelds = game.MeldCount;
        view = v.WonLost.toStdString();
        return 1;
    });
    DoHint();
    SetRoundScoreResponder({});
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(playerMelds, 4);  // the three of the knock and the opponent's Queens
    EXPECT_EQ(undoPushes, 3);  // one undo point before each meld, as for melds laid with the mouse
    EXPECT_EQ(view, "You Won This Round");
    // The knock ended the round: it was scored and the next one dealt.
    EXPECT_EQ(scoring.RoundCount, 1);
    EXPECT_NE(game.RoundNo, round);
    EXPECT_FALSE(autoPlay.HintActive);
    EXPECT_EQ(autoPlay.HintGiven, 0);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(HintBox, AStockDrawIsTheWholePlanAndTheTurnContinues) {
    fx::SetPlayerHand("3C 3D 3H 4S 5S 6S 8D 8C TH KD");
    fx::SetOppHand("QS QH QD 2C 2D 9S TS JC 4D 5C");
    fx::SetPile("AH 5D 9D");
    aitest::SetStockTop("JH 2S 4H 7D 7S");
    game.PlayStatus = 2;
    autoPlay.AutoPlayActive = true;  // performed at once, without a box
    autoPlay.AutoPlayerMode = true;
    autoPlay.AutoSessionActive = true;
    Answer(1);
    DoHint();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(game.PlayerHeld, 11);
    EXPECT_EQ(game.PlayStatus, 3);
    EXPECT_TRUE(hints.HintContinues);
    // The next hint begins with the drawn card.
    autoPlay.AutoPlayActive = false;
    Answer(2);
    DoHint();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Rev Orari Hint (Continued)"));
    EXPECT_TRUE(boxes[0].text.startsWith(
        QStringLiteral("You need to complete your turn\n(The Jack of Hearts was added from the stock)\n\n")));
}

TEST_F(HintBox, AnErrorWhileTheBoxIsOpenLeavesTheHandsInTheirSeats) {
    SetMelder();
    SetMessageResponder([](const MessageRequest&) -> int { throw std::runtime_error("box failed"); });
    std::vector<QString> reports;
    ErrorSink old = SetErrorSink([&](const ProgramError& e) {
        reports.push_back(e.location);
        if (!e.location.startsWith(QStringLiteral("Autoplay:DoHint"))) throw std::runtime_error("passed on");
    });
    const std::string hand = fx::PlayerHandText(), opp = fx::OppHandText();
    DoHint();
    SetErrorSink(old);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), QStringLiteral("Autoplay:DoHint"));
    EXPECT_EQ(fx::PlayerHandText(), hand);
    EXPECT_EQ(fx::OppHandText(), opp);
    EXPECT_EQ(game.PlayStatus, 3);
    EXPECT_FALSE(autoPlay.HintActive);
    EXPECT_FALSE(shell.DialogOpen);
    EXPECT_FALSE(tableInput.MouseInhibited);
}

TEST_F(HintBox, DecliningTheClaimedUpcardHandsItToTheOpponent) {
    fx::SetPlayerHand("3C 3D 3H 4S 5S 6S 8D 8C TH 2D");
    fx::SetOppHand("QS QH JD 2C 7D 9S TS JC 4D 5C");
    fx::SetPile("QD");
    aitest::SetStockTop("JH 2S 4H 7C 7S AS AD");
    game.TurnNo = 1;
    game.PlayStatus = 2;
    game.UpcardOffer = 0;
    game.UpcardOfferState = -1;  // the opponent has claimed the up-card
    Answer(1);
    DoHint();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Opponent wants discard"));
    EXPECT_EQ(boxes[1].title, QStringLiteral("Switching Lead"));
    EXPECT_EQ(boxes[1].captions.value(0), QStringLiteral("OK"));
    EXPECT_EQ(boxes[1].style, 1);
    EXPECT_EQ(game.PlayerHeld, 10);  // no card drawn
    EXPECT_EQ(game.UpcardOffer, 999);
    EXPECT_EQ(game.UpcardOfferState, 0);
}

TEST_F(HintBox, WithoutAnimationAMeldIsSelectedWholeAndLaidAtOnce) {
    SetMelder();
    prefs.NoAnimation = true;
    autoPlay.AutoPlayActive = true;
    autoPlay.AutoPlayerMode = true;
    autoPlay.AutoSessionActive = true;
    Answer(1);
    DoHint();
    EXPECT_TRUE(boxes.empty() || boxes[0].title != QStringLiteral("Rev Orari Hint"));
    EXPECT_EQ(scoring.RoundCount, 1);  // the knock was played to its end
    EXPECT_EQ(aitest::CardPlaces(), "");
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(HintBox, AnExhaustedStockEndsTheRoundInsteadOfAHint) {
    fx::SetPlayerHand("3C 3D 4H 9S 5S 6D 8D 8C TH KD");
    fx::SetOppHand("2S QH JD 2C 7D 9H TS JC 4D 5C");
    fx::SetPile("QS");  // of no use to the hand: the plan draws
    game.StockPtr = game.StockSize + 1;
    game.PlayStatus = 2;
    const int round = game.RoundNo;
    Answer(1);
    DoHint();
    for (const MessageRequest& box : boxes) EXPECT_NE(box.title, QStringLiteral("Rev Orari Hint"));
    EXPECT_NE(game.RoundNo, round);  // ended without a winner, the next round dealt
    EXPECT_EQ(scoring.RoundCount, 0);
    EXPECT_FALSE(autoPlay.HintActive);
}

TEST_F(HintBox, TheCounterFollowsATakeFromThePile) {
    fx::SetPlayerHand("3C 3D 3H 4S 5S 6S 8D 8C 4C KD");
    fx::SetOppHand("QS QH QD 2C 2D 9S TS JC 4D 5C");
    fx::SetPile("AH 5D 8H");
    aitest::SetStockTop("JH 2S 4H 7D 7S");
    game.PlayStatus = 2;
    game.DeadwoodValue = 999;
    MouseOnDiscard(1, 1, 1);
    ASSERT_EQ(game.PlayerHeld, 11);
    EXPECT_EQ(game.DeadwoodValue, 4);  // three melds, the Four of Clubs left once the King is thrown
}

TEST_F(HintBox, ADiscardThatVoidsTheRoundStopsThePlan) {
    // Two cards left in the stock: the discard ends the round as a tie and the same round is dealt again.
    fx::SetPlayerHand("3C 5D 7H 9S JC KD 2H 4S 6C 8D QH");
    fx::SetOppHand("AC 2C 4C 6D 8C TC QC AD 3D 7D");
    fx::SetPile("9D");
    aitest::SetStockTop("JD KC");
    game.PlayStatus = 3;
    game.TookDiscard = 1;
    const int redeals = game.RedealCount, round = game.RoundNo;
    Answer(1);
    DoHint();
    bool tied = false;
    for (const MessageRequest& box : boxes)
        if (box.title == QStringLiteral("Tied Round") || box.title == QStringLiteral("Impasse")) tied = true;
    EXPECT_TRUE(tied);
    EXPECT_EQ(game.RedealCount, redeals + 1);
    EXPECT_EQ(game.RoundNo, round);
    EXPECT_EQ(aitest::CardPlaces(), "");  // the new deal is whole
    EXPECT_FALSE(autoPlay.HintActive);
}

TEST_F(HintBox, CardsOfANewMeldAreLaidLastFirst) {
    struct Case {
        bool animate;
        const char* actions;  // the player's melds as the table recorded them
    };
    const Case cases[] = {
        // With animation the last card starts the meld on its own and the others are dropped on it one by one.
        {true, "5:6S 6:5S 6:4S 5:3H 6:3D 6:3C 5:8H 6:8D 6:8C"},
        // Without, the three cards are selected and laid in one action.
        {false, "5:4S,5S,6S 3:3C,3D,3H 3:8C,8D,8H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animate);
        SetUp();
        SetMelder();
        prefs.NoAnimation = !c.animate;
        Answer(1);
        std::string actions;
        SetRoundScoreResponder([&](const RoundScoreView&) {
            for (int i = 1; i <= moves.TurnActionCount; ++i) {
                const ActionRecord& r = moves.TurnActions[i];
                actions += (actions.empty() ? "" : " ") + std::to_string(r[0]) + ":";
                for (int k = 0; k < std::max(r[1], 1); ++k) actions += (k ? "," : "") + fx::Name(r[4 + k] / 10 * 10);
            }
            return 1;
        });
        DoHint();
        SetRoundScoreResponder({});
        EXPECT_EQ(actions, c.actions);
    }
}

TEST_F(HintBox, AfterTheKnockTheLayOffsAttachInOrderAndTheTableIsTapped) {
    fx::SetMelds("5H.1 6H.1 7H.1 | KC.1 KS.1 KD.1");
    fx::SetOppHand("2D");
    fx::SetPlayerHand("9H 2C 3D 4S 6C 8H 7D JD QS TC");
    fx::SetPile("AH 5D 9D");
    aitest::SetStockTop("JH 2S 4H 7C 7S");
    game.Knocker = SeatOpponent;
    game.PlayStatus = 3;
    game.TookDiscard = 0;
    BackupGameStatus(SeatPlayer, 1);
    Answer(1);
    std::string actions;
    SetRoundScoreResponder([&](const RoundScoreView&) {
        for (int i = 1; i <= moves.TurnActionCount; ++i) {
            const ActionRecord& r = moves.TurnActions[i];
            actions += (actions.empty() ? "" : " ") + std::to_string(r[0]);
            if (r[0] == actLayOff) actions += ":" + fx::Name(r[4] / 10 * 10);
        }
        return 1;
    });
    DoHint();
    SetRoundScoreResponder({});
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].text.indexOf(QStringLiteral("Tap the table to go out")), -1);
    EXPECT_EQ(actions, "6:8H 6:9H 8");  // the Eight first, so that the Nine has a place
    EXPECT_EQ(scoring.RoundCount, 1);
}

// Gin by the hint's plan: its discard ends the round, and "Replay" on the Round Score deals the same round
// again (same game and round numbers) inside that step. The plan's last step (going out) belongs to the round
// it was made for and must not reach the new deal.
TEST_F(HintBox, AReplayedRoundInsideThePlanEndsThePlan) {
    // A whole pack, for the replay to deal again: the player drew the King of Diamonds in the first turn.
    const auto player = fx::Cards("3C 3D 3H 4S 5S 6S 7S 8D 8C 8H"), opp = fx::Cards("QS QH QD 2C 2D 9S TS JC 4D 5C");
    std::vector<int> ids;
    for (int i = 0; i < 10; ++i) ids.insert(ids.end(), {player[i] / 10, opp[i] / 10});
    for (int c : fx::Cards("AH KD")) ids.push_back(c / 10);
    for (int id = 1; id <= 52; ++id)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    fx::DealPack(ids);
    fx::SetPlayerHand("3C 3D 3H 4S 5S 6S 7S 8D 8C 8H KD");
    game.StockPtr = 23;
    game.TurnNo = 1;
    game.PlayStatus = 3;
    game.TakenPileIndex = 0;
    game.TookDiscard = 1;
    game.RoundStarter = SeatOpponent;  // the replayed round begins with the player's turn
    BackupGameStatus(SeatPlayer, 1);
    Answer(1);
    const int gameNo = game.GameNo, round = game.RoundNo;
    int dialogs = 0;
    SetRoundScoreResponder([&](const RoundScoreView&) { return ++dialogs == 1 ? 2 : 1; });  // "Replay" once
    DoHint();
    SetRoundScoreResponder({});
    ASSERT_EQ(dialogs, 1);
    EXPECT_EQ(game.GameNo, gameNo);
    EXPECT_EQ(game.RoundNo, round);
    EXPECT_EQ(scoring.RoundCount, 0);  // the replayed round is not recorded
    EXPECT_EQ(game.PlayStatus, 2) << "the replayed round is to be played";
    EXPECT_EQ(game.PlayerHeld, 10);
    EXPECT_EQ(aitest::CardPlaces(), "");
    EXPECT_TRUE(UnhandledErrors().empty());
}
