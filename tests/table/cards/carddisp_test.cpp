/*
 * Checks how a card code turns into its suit, value, points and names. A table pins chosen codes,
 * including jokers and codes that belong to no card, and a sweep over the 52 deck cards shows that
 * suit and value together tell them apart. Neither test prepares any program state.
 */
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

#include <gtest/gtest.h>

TEST(CardIdentity, TableOfCodes) {
    struct Case {
        int code, suit, value, points;
        const char *suitName, *valueName, *card;
    };
    // A code is ten times the card's id plus a last digit that does not change the result: 131,
    // 132 and 133 are all id 13. Ids 53 to 56 are jokers, one per suit. Codes without a card still
    // get a value: 999 gives 8, the remainder of 99 by 13.
    const Case cases[] = {
        {10, 1, 1, 1, "Clubs", "Ace", "Ace of Clubs"},
        {140, 2, 1, 1, "Diamonds", "Ace", "Ace of Diamonds"},
        {270, 3, 1, 1, "Spades", "Ace", "Ace of Spades"},
        {400, 4, 1, 1, "Hearts", "Ace", "Ace of Hearts"},
        {230, 2, 10, 10, "Diamonds", "Ten", "Ten of Diamonds"},
        {520, 4, 13, 10, "Hearts", "King", "King of Hearts"},
        {131, 1, 13, 10, "Clubs", "King", "King of Clubs"},
        {132, 1, 13, 10, "Clubs", "King", "King of Clubs"},
        {133, 1, 13, 10, "Clubs", "King", "King of Clubs"},
        {70, 1, 7, 7, "Clubs", "Seven", "Seven of Clubs"},
        {390, 3, 13, 10, "Spades", "King", "King of Spades"},
        {410, 4, 2, 2, "Hearts", "Two", "Two of Hearts"},
        {530, 1, 14, 10, "Clubs", "Joker", "Joker"},
        {540, 2, 14, 10, "Diamonds", "Joker", "Joker"},
        {550, 3, 14, 10, "Spades", "Joker", "Joker"},
        {565, 4, 14, 10, "Hearts", "Joker", "Joker"},
        {999, 0, 8, 8, "", "Eight", "Joker"},
        {0, 1, 0, 0, "Clubs", "", " of Clubs"},
        {9, 1, 0, 0, "Clubs", "", " of Clubs"},
        {570, 0, 5, 5, "", "Five", "Joker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SuitOf(c.code), c.suit);
        EXPECT_EQ(ValueOf(c.code), c.value);
        EXPECT_EQ(GetCardPoints(c.code), c.points);
        EXPECT_EQ(DescribeSuit(c.code), QString::fromLatin1(c.suitName));
        EXPECT_EQ(DescribeValue(c.code), QString::fromLatin1(c.valueName));
        EXPECT_EQ(DescribeCard(c.code), QString::fromLatin1(c.card));
    }
}

TEST(CardIdentity, EveryDeckCardHasOneSuitAndValue) {
    int seen[5][14] = {};
    for (int id = 1; id <= 52; ++id) {
        const int s = SuitOf(id * 10), v = ValueOf(id * 10);
        // This must stop the test, because the next line would otherwise index outside the array.
        ASSERT_TRUE(s >= 1 && s <= 4 && v >= 1 && v <= 13) << id;
        ++seen[s][v];
        // Integer division keeps id 13 in suit 1 and moves id 14 to suit 2.
        EXPECT_EQ(s, (id - 1) / 13 + 1);
    }
    for (int s = 1; s <= 4; ++s)
        for (int v = 1; v <= 13; ++v) EXPECT_EQ(seen[s][v], 1);
}
