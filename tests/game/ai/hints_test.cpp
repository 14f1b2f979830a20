/*
 * Checks the wording of the hint text and, in three tests, the card the hint points at. Fixture
 * helpers and direct writes to game, oppnent and hints set the table, SetPlan stores a ready-made
 * plan in autoPlay, ConstructHintText turns both into text, and Text() reads the result. SetPlan
 * clears the steps it writes, so a pile position for the first step has to be stored after it and
 * before ConstructHintText.
 */
#include "game/ai/autoplaystate.h"
#include "game/ai/hints.h"
#include "game/ai/oppnentstate.h"
#include "game/gamestate.h"
#include "prefs/prefsstate.h"
#include "shell/programstate.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A plan written straight into the preferred store: steps 1.. as given (step 2 may be the reserved empty one).
struct PlanStep {
    int kind;
    std::string cards;  // fixture notation
    int value = 0;
    int target = 0;
};

void SetPlan(const std::vector<PlanStep>& steps) {
    int s = 0;
    for (const PlanStep& p : steps) {
        ++s;
        ScenarioStep& step = autoPlay.PreferredScenario[s];
        step = ScenarioStep{};
        step.Kind = p.kind;
        const std::vector<int> codes = fx::Cards(p.cards);
        step.Count = static_cast<int>(codes.size());
        for (size_t k = 0; k < codes.size(); ++k) step.Cards[static_cast<int>(k) + 1] = codes[k];
        step.Value = p.value;
        step.Target = p.target;
    }
    autoPlay.ScenarioLength = s;
    // This replaces the card count the loop gave step 1: there Count holds the length of the plan.
    // A plan of three steps ends with Count 3 on step 1, although that step lists no cards.
    autoPlay.PreferredScenario[1].Count = s;
    autoPlay.Scenario = autoPlay.PreferredScenario;
}

class HintText : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
    }
    // The global qualifier is needed because inside this class the plain name HintText means the
    // fixture itself.
    std::string Text() { return ::HintText().toStdString(); }
};

}  // namespace

TEST_F(HintText, OneDiscardHasNoNumberAndPointsAtTheDiscard) {
    // The analysed hand sits in the opponent's seat.
    fx::SetOppHand("QS 3C 3D 3H 4S 5S 6S 8D 8C 8H 7C");
    oppnent.DiscardSlot = 1;
    // With -1 here the discard line names just the Queen. The case table below uses 0 and expects
    // "the new card or" before the card.
    game.TakenPileIndex = -1;
    SetPlan({{stepTakeMade + 2, ""}, {stepEmpty, ""}, {stepDiscard, "QS"}});
    ConstructHintText(800);
    EXPECT_EQ(Text(), "You could...\n\nDiscard the Queen of Spades");
    EXPECT_EQ(hints.HintTargetCard, fx::Card("QS"));
}

TEST_F(HintText, WordingOfEachStepKind) {
    struct Case {
        const char* name;
        std::vector<PlanStep> plan;
        int knocker;
        const char* expected;
    };
    fx::SetPile("2D 9C");
    fx::SetStock("4D");
    game.TakenPileIndex = 0;
    const std::vector<Case> cases = {
        {"draw from the stock", {{stepTakeStock, ""}}, SeatNone, "You could...\n\nTake a new card from the stock\n"},
        {"sixes take an e, aces an s, one point is singular",
         {{stepTakeMade + 1, ""}, {stepEmpty, ""}, {stepNewSet, "6C 6S 6H", 18}, {stepNewSet, "AC AD AH", 1},
          {stepDiscard, "9D"}},
         SeatOpponent,
         "You could...\n\n"
         "  1. Meld the Sixes of Clubs, Spades, Hearts (18 points)\n"
         "  2. Meld the Aces of Clubs, Diamonds, Hearts (1 point)\n"
         "  3. Discard the new card or the Nine of Diamonds"},
        {"lay-offs of one card and of two",
         {{stepTakeMade + 1, ""}, {stepEmpty, ""}, {stepLayOff, "4S", 4}, {stepLayOff, "9H TH", 19}, {stepTapTable, ""}},
         SeatOpponent,
         "You could...\n\n"
         "  1. Meld the Four of Spades (4 points)\n"
         "  2. Meld the Nine, Ten of Hearts (19 points)\n"
         "  3. Tap the table to go out"},
        {"going out after the knock",
         {{stepTakeMade + 1, ""}, {stepEmpty, ""}, {stepLayOff, "KD", 10}, {stepGoOut, ""}},
         SeatOpponent,
         "You could...\n\nMeld the King of Diamonds (10 points)\n\n\n                ... and you're out!"},
        {"gin off with the top discard",
         {{stepTakeDiscard, ""}, {stepEmpty, ""}, {stepNewRun, "7C 8C 9C", 24}, {stepGoOut, ""}},
         SeatNone,
         "You could gin off!\n\n"
         "  1. Take the Nine of Clubs\n"
         "  2. Meld the Seven, Eight, Nine of Clubs (24 points)\n\n\n"
         "                ... and you're out!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.Knocker = c.knocker;
        SetPlan(c.plan);
        // SetPlan has just reset this step, so the position can't be set earlier. Positions count
        // from 1: in the pile "2D 9C", 2 is the Nine of Clubs named in the expected text.
        if (c.plan[0].kind == stepTakeDiscard) autoPlay.PreferredScenario[1].Cards[1] = 2;  // pile position
        ConstructHintText(800);
        EXPECT_EQ(Text(), c.expected);
    }
}

// Mode 803 takes the same kind of plan as 800 but prints just its melds and lay-offs, without
// heading, numbers or points. The take and the discard leave no line.
TEST_F(HintText, TheMeldLinesOfTheDeadwoodCounter) {
    fx::SetPile("7H");
    SetPlan({{stepTakeDiscard, ""},
             {stepEmpty, ""},
             {stepNewRun, "5H 6H 7H", 18},
             {stepNewSet, "KC KS KH", 30},
             {stepLayOff, "8H", 8},
             {stepDiscard, "2C"}});
    autoPlay.PreferredScenario[1].Cards[1] = 1;
    ConstructHintText(803);
    EXPECT_EQ(Text(),
              "      Meldable: Five, Six, Seven of Hearts\n"
              "      Meldable: Kings of Clubs, Spades, Hearts\n"
              "      Meldable: Eight of Hearts\n");
    EXPECT_EQ(hints.HintTargetCard, fx::Card("5H"));  // the first meld's first card
}

TEST_F(HintText, AContinuedTurnNamesTheDrawnCardFirst) {
    fx::SetDeck("JD 4C");
    // The pointer stands one past the card drawn: JD is card 1 of the deck, so 2 makes it the
    // drawn card.
    game.StockPtr = 2;  // the Jack was drawn
    hints.HintContinues = true;
    fx::SetOppHand("5C");
    oppnent.DiscardSlot = 1;
    game.TakenPileIndex = -1;
    SetPlan({{stepTakeMade + 1, ""}, {stepEmpty, ""}, {stepDiscard, "5C"}});
    ConstructHintText(800);
    EXPECT_EQ(Text(),
              "You need to complete your turn\n(The Jack of Diamonds was added from the stock)\n\n"
              "You could...\n\nDiscard the Five of Clubs");
}

// Melds followed by a discard, with no knocker yet, give the knock heading; the same shape against
// a knocking opponent keeps "You could..." in the case table. The target is the first meld's first
// card, not the Seven that is taken first.
TEST_F(HintText, AKnockAfterTakingTheTopDiscard) {
    fx::SetPile("AH 7H");
    SetPlan({{stepTakeDiscard, ""},
             {stepEmpty, ""},
             {stepNewRun, "5H 6H 7H", 18},
             {stepNewSet, "KC KS KH", 30},
             {stepDiscard, "2C"}});
    autoPlay.PreferredScenario[1].Cards[1] = 2;  // the pile position taken
    game.TakenPileIndex = 2;
    ConstructHintText(800);
    EXPECT_EQ(Text(),
              "You could knock!\n\n"
              "  1. Take the Seven of Hearts\n"
              "  2. Meld the Five, Six, Seven of Hearts (18 points)\n"
              "  3. Meld the Kings of Clubs, Spades, Hearts (30 points)\n"
              "  4. Discard the Two of Clubs");
    EXPECT_EQ(hints.HintTargetCard, fx::Card("5H"));
}
