/*
 * Pins down the two steps the computer uses to judge cards: InitMeldabilityTest marks a chosen
 * group of cards in a suit-by-value grid, and GetOppCardWorth scores one card against the marked
 * cells. The grid is shared state in oppnent, so each worth depends on the latest load or direct
 * write, and on the meld rules in prefs at the time of the call. Fixed cases cover both steps,
 * then an independent scorer is compared with GetOppCardWorth over random grids. A last test ties
 * the discard choice to the same worths.
 */
#include "ai_support.h"

#include <optional>
#include <random>

#include "game/cardcodes.h"
#include "table/cards/carddispstate.h"

using namespace aitest;

namespace {

// Loads the listed cards into the grid as if they were the computer's hand.
void GridOf(const std::string& cards) {
    fx::SetOppHand(cards);
    // Mode 800 clears the grid before loading, so nothing from an earlier call remains; 803 would
    // add to what is there.
    InitMeldabilityTest(5, 800);
}

int Worth(const std::string& card, int mode = 800) { return GetOppCardWorth(fx::Card(card), mode); }

// The worth of a card read cell by cell from the rules (nothing when its row lies outside the grid).
std::optional<int> WorthByCells(int card, int mode) {
    // The row is checked only where runs are scored: values below 1 return 0 first, and value 14
    // skips the run part, so neither needs a valid row.
    const int suit = SuitOf(card), value = ValueOf(card);
    if (value < 1) return 0;
    // Cells hold positions, not flags, so any non-zero content counts as one card.
    const auto on = [&](int s, int v) { return oppnent.CardGrid[s][v] != 0 ? 1 : 0; };
    int same = 0;
    if (!prefs.RunMeldsOnly)
        for (int s = 1; s <= 4; ++s) same += s != suit ? on(s, value) : 0;
    int score = 29 * same;
    if (value != 14 && !prefs.SameRankMeldsOnly) {
        if (suit < 0 || suit > 4) return std::nullopt;
        const bool high = prefs.AceCanMeldHigh;
        // Values 14 and above the king stand for the ace when it may be high.
        const auto has = [&](int v) { return v >= 1 && v <= 13 ? on(suit, v) : (v == 14 && high ? on(suit, 1) : 0); };
        // One direction of a run: a neighbour gives 30 and the card beyond it another 30, but only
        // 14 if the neighbour is missing. For the 5H, 6H and 7H give 60, while 7H alone gives 14.
        const auto side = [&](int near, int far) { return 30 * has(near) + has(far) * (has(near) ? 30 : 14); };
        if (value == 1) {
            score += side(2, 3) + (high ? side(13, 12) : 0);
        } else {
            // Cells 0 and 15 read as absent, so a two gets nothing below the ace and a king
            // nothing beyond a high ace.
            score += side(value - 1, value - 2) + side(value + 1, value + 2);
        }
    }
    if (mode == 803) return score;
    if (mode == 999) return value == 14 ? 0 : (score == 102 ? 2 : (score == 44 || score == 58 ? 1 : 0));
    // These sums mix one card of the same rank with an unfinished run: 29+28, 29+30 and 29+44.
    // They must be caught before the general bands; 73 would otherwise fall into the 60-and-over
    // band.
    if (score == 57 || score == 59 || score == 73) return 450;
    if (score >= 118 && !prefs.SameRankMeldsOnly && !prefs.RunMeldsOnly) return same == 3 ? 750 : 700;
    if (score >= 60) return score == 90 ? 675 : (same == 3 ? 650 : 600);
    switch (score) {
    case 58: return 500;
    case 43: return 400;
    case 29: return 350;
    case 30: return 300;
    case 28: return 250;
    case 44: return 200;
    case 14: return 100;
    default: return 0;
    }
}

}  // namespace

class CardGrid : public AiTest {};

TEST_F(CardGrid, HandSkipsEmptyAndWithheldSlots) {
    fx::SetOppHand("AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS -- --");
    // The cell stores the slot number, hence 1 for the ace and 11 for the jack; the two empty
    // slots are not counted.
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
    // For the pile the second argument is the first position to load, counted from the bottom, and
    // the old grid is cleared. From 3, only the third and fourth cards go in; from 5, past the
    // top, none do, yet the grid is still emptied.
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
    // Each card's id equals its deck position, so the cell for code 400 must hold 40 * 100 = 4000.
    // Positions 40 to 52 make 13 cards.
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
    // A melded card is stored as meld number * 100 + place in the meld, so 203 is the third card
    // of the second meld.
    EXPECT_EQ(GridAt("7C"), 203);  // melds keep the highest card first: 9C 8C 7C
    EXPECT_EQ(GridAt("3S"), 101);

    fx::SetPlayerHand("KH.2 QH 5D.2 9S");
    // Selector 500 loads only the player's cards tagged 2, and 550 the rest. Running 550 with mode
    // 803 keeps the King from the first load beside the newly added Nine.
    EXPECT_EQ(InitMeldabilityTest(500, 800), 2);
    EXPECT_EQ(GridAt("KH"), 1);
    EXPECT_EQ(GridAt("QH"), 0);
    EXPECT_EQ(InitMeldabilityTest(550, 803), 2);
    EXPECT_EQ(GridAt("KH"), 1);
    EXPECT_EQ(GridAt("9S"), 4);

    fx::SetPile("2D");
    InitMeldabilityTest(200, 1);
    fx::SetOppHand("4C.2 6C");
    // Selectors 600 and 650 split the computer's hand by the same tag. The 2D from the pile
    // survives because 803 does not clear.
    EXPECT_EQ(InitMeldabilityTest(600, 803), 1);
    EXPECT_EQ(GridAt("2D"), 1);
    EXPECT_EQ(GridAt("4C"), 1);
    EXPECT_EQ(InitMeldabilityTest(650, 800), 1);
    EXPECT_EQ(GridAt("6C"), 2);
}

TEST_F(CardGrid, UnknownSelector) {
    GridOf("5H 6H");
    // An unknown selector loads nothing, but mode 800 still clears the grid.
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

// What the 5H should give against one grid: score is the raw sum (mode 803), worth its band (mode
// 800), pattern the result of mode 999.
struct WorthCase {
    const char* grid;
    int score;
    int worth;
    int pattern;
};

TEST_F(CardWorth, FiveOfHeartsAgainstTheGrid) {
    // For example, 5C 5S 6H 3H gives 2*29 for the fives, 30 for the six and 14 for the three: 102,
    // which is worth 600 and is pattern 2.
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

    // Aces are still high here, so the ace counts as the king's upper neighbour and gives 30.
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
    // The raw 120 would normally reach 700, but that band needs both kinds of meld allowed; with
    // either restriction on, the worth stops at 600.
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

TEST_F(CardWorth, EveryCodeAgainstRandomGridsUnderEveryRuleSet) {
    std::mt19937 rng(15);
    for (int trial = 0; trial < 60; ++trial) {
        // Rows 0-4, jokers' cells and cell 0 included.
        for (int s = 0; s <= 4; ++s)
            for (int v = 0; v <= 14; ++v)
                oppnent.CardGrid[s][v] = rng() % 5 < 2 ? static_cast<int>(rng() % 40) + 1 : 0;
        // The three low bits of rules switch the three preferences, giving all eight combinations.
        for (int rules = 0; rules < 8; ++rules) {
            prefs.RunMeldsOnly = (rules & 1) != 0;
            prefs.SameRankMeldsOnly = (rules & 2) != 0;
            prefs.AceCanMeldHigh = (rules & 4) != 0;
            // The range runs well past the real cards on both sides, so it also reaches values
            // below 1 and rows outside the grid, where a throw is expected.
            for (int code = -300; code <= 1100; ++code)
                for (int mode : {800, 803, 999}) {
                    const std::optional<int> expected = WorthByCells(code, mode);
                    if (expected)
                        ASSERT_EQ(GetOppCardWorth(code, mode), *expected)
                            << "code " << code << " mode " << mode << " rules " << rules;
                    else
                        ASSERT_ANY_THROW(GetOppCardWorth(code, mode)) << "code " << code << " rules " << rules;
                }
        }
    }
}

// The discard choice scores a whole hand at once: each card's band must agree with its worth alone.
TEST_F(CardWorth, TheDiscardChoiceBandsEveryCardByItsWorth) {
    std::mt19937 rng(4);
    std::vector<int> pack;
    for (int id = 1; id <= 56; ++id) pack.push_back(id * 10 + static_cast<int>(rng() % 3));
    game.DecisionSkill = 3;
    for (int trial = 0; trial < 300; ++trial) {
        // The remainders 3 and 5 never coincide, so the two restrictions are never on together.
        prefs.RunMeldsOnly = trial % 7 == 3;
        prefs.SameRankMeldsOnly = trial % 7 == 5;
        prefs.AceCanMeldHigh = trial % 2 == 0;
        std::shuffle(pack.begin(), pack.end(), rng);
        const int count = 6 + trial % 12;
        game.OppSlots = count;
        game.OppGaps = 0;
        for (int i = 1; i <= count; ++i) {
            // Slots take different entries of the shuffled pack, so no card appears twice in a
            // hand.
            game.OppHand[i] = rng() % 4 == 0 ? EmptySlot : pack[static_cast<size_t>(i)];
            game.OppGaps += game.OppHand[i] == EmptySlot ? 1 : 0;
        }
        // Slots, gaps and held cards must agree with the hand built here; a hand with no cards is
        // skipped before a discard is asked for.
        game.OppHeld = count - game.OppGaps;
        if (game.OppHeld == 0) continue;
        SelectOppDiscard();
        // Copied before the grid is loaded again, so the comparison uses the values
        // SelectOppDiscard left.
        const std::vector<int> keep(&game.HandSwap[1], &game.HandSwap[1] + count);
        InitMeldabilityTest(5, 800);
        for (int i = 1; i <= count; ++i) {
            const int code = game.OppHand[i];
            if (code == EmptySlot) continue;
            const int w = GetOppCardWorth(code, 800);
            const int band = w >= 500 ? 4000 : (w >= 300 ? 3000 : 0);
            // Within a band a lower card gets the higher number: a five worth 600 has 4000 + 15 -
            // 5 = 4010, a king worth 300 has 3002.
            EXPECT_EQ(keep[static_cast<size_t>(i - 1)], band + 15 - ValueOf(code))
                << "trial " << trial << " slot " << i;
        }
    }
}
