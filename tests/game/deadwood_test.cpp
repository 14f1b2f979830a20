/*
 * Checks the deadwood explanation at two levels: first the text builder alone, on hand-made tagged
 * lists, then the whole path from a table position through DescribeDeadwood to the message box.
 * The second test compares against text rebuilt from the shared playerSide and game state, so
 * exact wording is pinned only by the first.
 */
#include <gtest/gtest.h>

#include "game/ai/hints.h"
#include "game/ai/playerside.h"
#include "game/deadwood.h"
#include "game/gamestate.h"
#include "shell/message.h"
#include "support/fixtures.h"

namespace {
// Cards with their role digit: "AS:3 KD:1".
Checked<int, 0, 15> List(const std::vector<std::pair<std::string, int>>& cards) {
    Checked<int, 0, 15> l;
    int i = 0;
    // Dividing and multiplying by 10 clears the card code's last digit so the tag can replace it;
    // slots fill from 1, leaving 0 unused.
    for (const auto& [card, tag] : cards) l[++i] = fx::Card(card) / 10 * 10 + tag;
    return l;
}
const QString kMelds = "      Meldable: Run of Spades\r\n";
}  // namespace

TEST(DeadwoodAnalysis, Texts) {
    EXPECT_EQ(DeadwoodAnalysisText(List({}), 0, {}, 0), "No deadwood");
    EXPECT_EQ(DeadwoodAnalysisText(List({{"AS", 1}, {"2S", 1}, {"3S", 1}}), 3, kMelds, 0),
              "Assuming:\r\n      Meldable: Run of Spades\r\n\r\nYou have no deadwood.");
    // The king, tagged 2, sits between the spades, yet its line follows the meld text and it adds
    // no deadwood.
    EXPECT_EQ(DeadwoodAnalysisText(List({{"AS", 1}, {"KD", 2}, {"2S", 1}, {"3S", 1}}), 4, kMelds, 0),
              "Assuming:\r\n      Meldable: Run of Spades\r\n      Discardable: King of Diamonds\r\n\r\n"
              "You have no deadwood.");
    EXPECT_EQ(DeadwoodAnalysisText(List({{"AH", 3}}), 1, {}, 1),
              "The deadwood (1 point) is comprised of:\r\n      Ace of Hearts (1 point)");
    // Deadwood by ascending value whatever the hand order; a king counts 10.
    EXPECT_EQ(DeadwoodAnalysisText(List({{"KC", 3}, {"4D", 3}, {"2H", 3}}), 3, {}, 16),
              "The deadwood (16 points) is comprised of:\r\n      Two of Hearts (2 points)\r\n"
              "      Four of Diamonds (4 points)\r\n      King of Clubs (10 points)");
}

TEST(DeadwoodAnalysis, TheBoxShowsTheEnginesReading) {
    game = {};
    fx::SetPlayerHand("AS 2S 3S 4S KD 9C 8H 2D 5C 6H");
    fx::SetOppHand("AH 2H 3H 4H 5H 6C 7C 8C 9D TD");
    fx::SetPile("QC");
    // Ten cards each plus the up card use positions 1 to 21, so 22 is next.
    game.StockPtr = 22;
    game.PlayStatus = 2;
    std::vector<MessageRequest> boxes;
    SetMessageResponder([&](const MessageRequest& r) {
        boxes.push_back(r);
        return 1;
    });
    DescribeDeadwood();
    // The responder holds a reference to the local boxes, so it must be removed before the test
    // returns.
    SetMessageResponder({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Deadwood Analysis");
    EXPECT_EQ(boxes[0].captions, (QStringList{"OK", "", "", ""}));
    EXPECT_EQ(boxes[0].style, 1);
    // The box words the engine's reading of the hand.
    EXPECT_EQ(boxes[0].text, DeadwoodAnalysisText(playerSide.DeadwoodList, playerSide.DeadwoodListCount,
                                                  HintText(), game.DeadwoodValue));
    EXPECT_EQ(game.DeadwoodValue, DeadwoodCount(803));
}
