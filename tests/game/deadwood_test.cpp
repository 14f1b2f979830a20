#include <gtest/gtest.h>

#include "game/deadwood.h"
#include "support/fixtures.h"

namespace {
// Cards with their role digit: "AS:3 KD:1".
Checked<int, 0, 15> List(const std::vector<std::pair<std::string, int>>& cards) {
    Checked<int, 0, 15> l;
    int i = 0;
    for (const auto& [card, tag] : cards) l[++i] = fx::Card(card) / 10 * 10 + tag;
    return l;
}
const QString kMelds = "      Meldable: Run of Spades\r\n";
}  // namespace

TEST(DeadwoodAnalysis, Texts) {
    EXPECT_EQ(DeadwoodAnalysisText(List({}), 0, {}, 0), "No deadwood");
    EXPECT_EQ(DeadwoodAnalysisText(List({{"AS", 1}, {"2S", 1}, {"3S", 1}}), 3, kMelds, 0),
              "Assuming:\r\n      Meldable: Run of Spades\r\n\r\nYou have no deadwood.");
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
