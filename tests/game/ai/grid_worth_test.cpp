#include "ai_support.h"

#include "table/cards/carddisp.h"

using namespace aitest;

namespace {

// Loads the listed cards into the grid as if they were the computer's hand.
void GridOf(const std::string& cards) {
    fx::SetOppHand(cards);
    InitMeldabilityTest(5, 800);
}

int Worth(const std::string& card, int mode = 800) { return GetOppCardWorth(fx::Card(card), mode); }

}  // namespace

class CardGrid : public AiTest {};

TEST_F(CardGrid, HandSkipsEmptyAndWithheldSlots) {
    fx::SetOppHand("AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS -- --");
    EXPECT_EQ(InitMeldabilityTest(5, 800), 11);
    EXPECT_EQ(GridAt("AS"), 1);
    EXPECT_EQ(GridAt("JS"), 11);
    game.OppHand[4] = kWithheldCard;
    EXPECT_EQ(InitMeldabilityTest(5, 800), 10);
    EXPECT_EQ(GridAt("4S"), 0);
}

TEST_F(CardGrid, PileClearsAndLoadsFromThePosition) {
    fx::SetPile("2C 3C 4C 5C");
    fx::SetOppHand("KH");
    InitMeldabilityTest(5, 800);
    EXPECT_EQ(InitMeldabilityTest(200, 3), 2);
    EXPECT_EQ(GridAt("KH"), 0);
    EXPECT_EQ(GridAt("3C"), 0);
    EXPECT_EQ(GridAt("4C"), 3);
    EXPECT_EQ(GridAt("5C"), 4);
    EXPECT_EQ(InitMeldabilityTest(200, 5), 0);
    EXPECT_EQ(GridAt("5C"), 0);
}

TEST_F(CardGrid, StockEntriesAreDeckPositionsTimesHundred) {
    game.StockPtr = 40;
    for (int p = 1; p <= 52; ++p) game.Deck[p] = p * 10;
    EXPECT_EQ(InitMeldabilityTest(700, 800), 13);
    EXPECT_EQ(oppnent.CardGrid[SuitOf(400)][ValueOf(400)], 4000);
    EXPECT_EQ(oppnent.CardGrid[SuitOf(520)][ValueOf(520)], 5200);
    // The last card of the stock is still an unseen card.
    game.StockPtr = 52;
    EXPECT_EQ(InitMeldabilityTest(700, 800), 1);
    game.StockPtr = 53;
    EXPECT_EQ(InitMeldabilityTest(700, 800), 0);
}

TEST_F(CardGrid, MeldsSeenAndUnseenCards) {
    fx::SetMelds("AS 2S 3S | 7C 8C 9C");
    InitMeldabilityTest(300, 800);
    EXPECT_EQ(GridAt("7C"), 203);  // melds keep the highest card first: 9C 8C 7C
    EXPECT_EQ(GridAt("3S"), 101);

    fx::SetPlayerHand("KH.2 QH 5D.2 9S");
    EXPECT_EQ(InitMeldabilityTest(500, 800), 2);
    EXPECT_EQ(GridAt("KH"), 1);
    EXPECT_EQ(GridAt("QH"), 0);
    EXPECT_EQ(InitMeldabilityTest(550, 803), 2);
    EXPECT_EQ(GridAt("KH"), 1);
    EXPECT_EQ(GridAt("9S"), 4);

    fx::SetPile("2D");
    InitMeldabilityTest(200, 1);
    fx::SetOppHand("4C.2 6C");
    EXPECT_EQ(InitMeldabilityTest(600, 803), 1);
    EXPECT_EQ(GridAt("2D"), 1);
    EXPECT_EQ(GridAt("4C"), 1);
    EXPECT_EQ(InitMeldabilityTest(650, 800), 1);
    EXPECT_EQ(GridAt("6C"), 2);
}

TEST_F(CardGrid, UnknownSelector) {
    GridOf("5H 6H");
    EXPECT_EQ(InitMeldabilityTest(42, 803), 0);
    EXPECT_EQ(GridAt("5H"), 1);
    EXPECT_EQ(InitMeldabilityTest(42, 800), 0);
    EXPECT_EQ(GridAt("5H"), 0);
}

TEST_F(CardGrid, GuessedHand) {
    autoPlay.GuessCount = 2;
    autoPlay.GuessedPlayerCards[1] = fx::Card("7D");
    autoPlay.GuessedPlayerCards[2] = fx::Card("QC");
    EXPECT_EQ(InitMeldabilityTest(670, 800), 2);
    EXPECT_EQ(GridAt("QC"), 2);
}

class CardWorth : public AiTest {};

struct WorthCase {
    const char* grid;
    int score;
    int worth;
    int pattern;
};

TEST_F(CardWorth, FiveOfHeartsAgainstTheGrid) {
    const WorthCase cases[] = {
        {"5C 5S", 58, 500, 1},       {"5C 5S 5D", 87, 650, 0},  {"6H 7H", 60, 600, 0},
        {"4H 6H 3H", 90, 675, 0},    {"3H 4H 6H 7H", 120, 700, 0}, {"6H", 30, 300, 0},
        {"7H", 14, 100, 0},          {"5C", 29, 350, 0},          {"5C 7H", 43, 400, 0},
        {"4H 7H", 44, 200, 1},       {"3H 7H", 28, 250, 0},       {"5C 5S 6H 3H", 102, 600, 2},
        {"5C 6H 3H", 73, 450, 0},    {"", 0, 0, 0},               {"5C 5S 5D 4H 6H", 147, 750, 0},
    };
    for (const auto& c : cases) {
        GridOf(c.grid);
        EXPECT_EQ(Worth("5H", 803), c.score) << c.grid;
        EXPECT_EQ(Worth("5H", 800), c.worth) << c.grid;
        EXPECT_EQ(Worth("5H", 999), c.pattern) << c.grid;
        EXPECT_EQ(Worth("5H", 1), c.worth) << c.grid;
    }
    EXPECT_EQ(GetOppCardWorth(0, 800), 0);
}

TEST_F(CardWorth, AcesAndKings) {
    GridOf("2H 3H");
    EXPECT_EQ(Worth("AH"), 600);
    prefs.AceCanMeldHigh = true;
    EXPECT_EQ(Worth("AH"), 600);

    GridOf("KH QH");
    prefs.AceCanMeldHigh = false;
    EXPECT_EQ(Worth("AH", 803), 0);
    prefs.AceCanMeldHigh = true;
    EXPECT_EQ(Worth("AH", 803), 60);
    EXPECT_EQ(Worth("AH"), 600);

    GridOf("AH");
    EXPECT_EQ(Worth("KH"), 300);
    prefs.AceCanMeldHigh = false;
    EXPECT_EQ(Worth("KH"), 0);
    GridOf("2H");
    EXPECT_EQ(Worth("KH"), 0);
    GridOf("AH 3H");
    EXPECT_EQ(Worth("2H"), 600);
    // A queen reaches the ace over the king only when aces may be high.
    GridOf("KH AH");
    EXPECT_EQ(Worth("QH", 803), 30);
    prefs.AceCanMeldHigh = true;
    EXPECT_EQ(Worth("QH", 803), 60);
}

TEST_F(CardWorth, MeldRestrictions) {
    GridOf("3H 4H 6H 7H");
    prefs.RunMeldsOnly = true;
    EXPECT_EQ(Worth("5H", 803), 120);
    EXPECT_EQ(Worth("5H"), 600);
    GridOf("5C 5S");
    EXPECT_EQ(Worth("5H", 803), 0);
    prefs.RunMeldsOnly = false;
    prefs.SameRankMeldsOnly = true;
    GridOf("6H 7H");
    EXPECT_EQ(Worth("5H", 803), 0);
    GridOf("5C 5S");
    EXPECT_EQ(Worth("5H"), 500);
}
