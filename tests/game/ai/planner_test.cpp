/*
 * Runs the computer player's meld planner on fixed hands and compares the plan it writes with an
 * expected text. The searches for runs, sets and lay-offs are tried one by one first, then whole
 * plans at different skills, then the gathering of candidate melds and their combinations. The
 * single searches work on shared state: they take cards out of the opponent's hand, add to the
 * table melds and append steps to autoPlay.Scenario. The hand must therefore be in place and the
 * scenario started before a search, while a whole plan leaves hand and melds as it found them.
 */
#include "ai_support.h"

#include "game/undostate.h"
#include "table/cards/carddispstate.h"

using namespace aitest;

namespace {

// Runs one seeker sequence on the hand as the planner's passes do.
void StartSearch(const std::string& hand) {
    // Melds already on the table survive this setup: the lay-off tests lay them beforehand, and a
    // test that searches a second hand for new melds clears game.MeldCount or calls ResetAll
    // itself.
    fx::SetOppHand(hand);
    InitMeldabilityTest(5, 800);
    InitScenario();
}

}  // namespace

class MeldSearch : public AiTest {};

TEST_F(MeldSearch, RunsDownwardAndUpward) {
    StartSearch("4H 5H 6H 7H 8H 9H KC");
    SeekScenarioRuns(999, 2);
    // In the plan text R is a run, S a set, L a lay-off written card>neighbour, D a discard and G
    // going out. Direction 2 works down from the nine, so the high run comes first; direction 1
    // below reverses that.
    EXPECT_EQ(PlanText(), "R:7H 8H 9H | R:4H 5H 6H");
    // Melded cards leave empty slots behind; the hand is not closed up, so slot numbers stay valid
    // during a search.
    EXPECT_EQ(fx::OppHandText(), "-- -- -- -- -- -- KC");
    EXPECT_EQ(game.OppHeld, 1);
    EXPECT_EQ(game.MeldCount, 2);
    EXPECT_EQ(fx::MeldText(1), "9H 8H 7H");
    // Melding steps start at index 3, and Value is the sum of the card points: 7+8+9 = 24, then
    // 4+5+6 = 15.
    EXPECT_EQ(autoPlay.Scenario[3].Value, 24);
    EXPECT_EQ(autoPlay.Scenario[4].Value, 15);

    StartSearch("4H 5H 6H 7H 8H 9H KC");
    game.MeldCount = 0;
    SeekScenarioRuns(999, 1);
    EXPECT_EQ(PlanText(), "R:4H 5H 6H | R:7H 8H 9H");

    StartSearch("4H 5H 6H 7H 8H 9H KC");
    game.MeldCount = 0;
    // A first argument of 1 ends the search after one run, where 999 let it find both.
    SeekScenarioRuns(1, 2);
    EXPECT_EQ(PlanText(), "R:7H 8H 9H");
}

TEST_F(MeldSearch, AceRunsAndTheirValues) {
    StartSearch("AS 2S 3S QD KD AD 5C");
    prefs.AceCanMeldHigh = true;
    // The ace rule was switched on after StartSearch, so the meldability test is set up again
    // before the search.
    InitMeldabilityTest(5, 800);
    SeekScenarioRuns(999, 2);
    EXPECT_EQ(PlanText(), "R:QD KD AD | R:AS 2S 3S");
    EXPECT_EQ(autoPlay.Scenario[3].Kind, stepNewRun);
    // The ace counts 11 above the king (10+10+11 = 31) but 1 below the two (1+2+3 = 6), and the
    // low run has a step kind of its own. On the table the high ace has rank 14.
    EXPECT_EQ(autoPlay.Scenario[3].Value, 31);
    EXPECT_EQ(autoPlay.Scenario[4].Kind, stepNewLowRun);
    EXPECT_EQ(autoPlay.Scenario[4].Value, 6);
    EXPECT_EQ(game.MeldTable[1].High, 14);
    EXPECT_EQ(game.MeldTable[2].Low, 1);

    ResetAll();
    StartSearch("AS 2S 3S QD KD AD 5C");
    SeekScenarioRuns(999, 2);
    EXPECT_EQ(PlanText(), "R:AS 2S 3S");
}

TEST_F(MeldSearch, HandKeepsItsDiscardCard) {
    StartSearch("4H 5H 6H 9C");
    SeekScenarioRuns(999, 2);
    EXPECT_EQ(PlanText(), "R:4H 5H 6H");
    StartSearch("4H 5H 6H");
    game.MeldCount = 0;
    SeekScenarioRuns(999, 2);
    EXPECT_EQ(PlanText(), "");
    // With TookDiscard at 0 no card has to be kept for a discard, so the same three cards may now
    // empty the hand.
    game.TookDiscard = 0;
    SeekScenarioRuns(999, 2);
    EXPECT_EQ(PlanText(), "R:4H 5H 6H");
}

TEST_F(MeldSearch, FourOfAKindLeavesOutTheRunCard) {
    StartSearch("7C 7D 7S 7H 5H 6H KC");
    SeekScenarioSameValues();
    SeekScenarioRuns(999, 2);
    // The set search lays only three sevens, because 7H completes 5H 6H for the run search that
    // follows. In the second hand it takes all four, and 5H 6H 8H no longer make a run.
    EXPECT_EQ(PlanText(), "S:7C 7D 7S | R:5H 6H 7H");
    EXPECT_EQ(autoPlay.Scenario[3].Value, 21);

    ResetAll();
    StartSearch("7C 7D 7S 7H 5H 6H 8H KC");
    SeekScenarioSameValues();
    SeekScenarioRuns(999, 2);
    EXPECT_EQ(PlanText(), "S:7C 7D 7S 7H");
    EXPECT_EQ(fx::MeldText(1), "7H 7S 7D 7C");
    EXPECT_EQ(autoPlay.Scenario[3].Value, 28);
}

TEST_F(MeldSearch, SetValues) {
    StartSearch("AC AD AS KC KD KH 9C");
    SeekScenarioSameValues();
    EXPECT_EQ(PlanText(), "S:AC AD AS | S:KC KD KH");
    // An ace in a set weighs 15 here, so three give 45; the kings give 3 x 10 = 30. The table meld
    // still records the ace's rank as 1, and 999 stands in place of a suit.
    EXPECT_EQ(autoPlay.Scenario[3].Value, 45);
    EXPECT_EQ(autoPlay.Scenario[4].Value, 30);
    EXPECT_EQ(game.MeldTable[1].Low, 1);
    EXPECT_EQ(game.MeldTable[1].Suit, 999);
}

TEST_F(MeldSearch, MeldRestrictions) {
    prefs.SameRankMeldsOnly = true;
    StartSearch("4H 5H 6H 8C 8D 8S KC");
    // Both searches run under each restriction, so it is the rule that keeps the other kind of
    // meld out, not a skipped call.
    SeekScenarioRuns(999, 2);
    SeekScenarioSameValues();
    EXPECT_EQ(PlanText(), "S:8C 8D 8S");
    ResetAll();
    prefs.RunMeldsOnly = true;
    StartSearch("4H 5H 6H 8C 8D 8S KC");
    SeekScenarioSameValues();
    SeekScenarioRuns(999, 2);
    EXPECT_EQ(PlanText(), "R:4H 5H 6H");
}

TEST_F(MeldSearch, LayOffsAtBothEnds) {
    prefs.AceCanMeldHigh = true;
    fx::SetMelds("TH JH QH KH | 2S 3S 4S | 6C 6D 6S");
    StartSearch("AH AS 6H 5S KC");
    SeekScenarioSingles();
    EXPECT_EQ(PlanText(), "L:AH>KH | L:AS>2S | L:6H>6S | L:5S>4S");
    EXPECT_EQ(autoPlay.Scenario[3].Value, 11);
    EXPECT_EQ(game.MeldTable[1].High, 14);
    EXPECT_EQ(autoPlay.Scenario[4].Value, 1);
    // Laying the ace under 2S changes the kind of the meld as well as its low end; 5S then raises
    // the high end of the same run to 5.
    EXPECT_EQ(game.MeldTable[2].Kind, MeldRunAceLow);
    EXPECT_EQ(game.MeldTable[2].Low, 1);
    EXPECT_EQ(game.MeldTable[2].High, 5);
    EXPECT_EQ(autoPlay.Scenario[5].Value, 6);
    EXPECT_EQ(autoPlay.Scenario[6].Value, 5);
    EXPECT_EQ(fx::OppHandText(), "-- -- -- -- KC");
}

// Each kind of lay-off found when it is the only one the hand has.
TEST_F(MeldSearch, ALoneLayOffOfEachKind) {
    prefs.AceCanMeldHigh = true;
    const struct {
        const char* melds;
        const char* hand;
        const char* plan;
    } cases[] = {
        {"JH QH KH", "AH 5C", "L:AH>KH"},
        {"2S 3S 4S", "AS 9C", "L:AS>2S"},
        {"2S 3S 4S", "5S 9C", "L:5S>4S"},
        {"6C 6D 6S", "6H 2C", "L:6H>6S"},
        {"6C 6D 6S", "7H 2C", ""},
    };
    // The second card of each hand fits no meld and remains as the discard, so the lay-off is not
    // held back for want of one. In the last row 7H is next in rank to the sixes, but a set takes
    // only its own rank.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hand);
        // The melds are laid anew for each row, since a lay-off changes the meld it goes on.
        fx::SetMelds(c.melds);
        StartSearch(c.hand);
        SeekScenarioSingles();
        EXPECT_EQ(PlanText(), c.plan);
    }
}

// 9D comes first in the hand but fits only once 8D is laid. When the sweep returns to it, it is
// the last card and has to stay.
TEST_F(MeldSearch, LayOffsChainOverSweepsAndStopAtTheDiscardCard) {
    fx::SetMelds("5D 6D 7D");
    StartSearch("9D 8D 4D 3D");
    SeekScenarioSingles();
    // 4D and then 3D grow the run downward; the last card held stays for the discard.
    EXPECT_EQ(PlanText(), "L:8D>7D | L:4D>5D | L:3D>4D");
    EXPECT_EQ(fx::OppHandText(), "9D -- -- --");
}

TEST_F(MeldSearch, GinMeldsNeedTheLayOffRule) {
    fx::SetMelds("5D 6D 7D | 9C 9D 9S");
    // Both melds count as the knocker's, so nothing may be laid off until LayoffOnGin is on. The
    // first search changes nothing, which lets the second use the same hand without a new setup.
    game.KnockMeldCount = 2;
    StartSearch("8D 9H KC");
    SeekScenarioSingles();
    EXPECT_EQ(PlanText(), "");
    prefs.LayoffOnGin = true;
    SeekScenarioSingles();
    EXPECT_EQ(PlanText(), "L:8D>7D | L:9H>9S");
}

// Sets up a whole position on the opponent's fifth turn. DecisionSkill is left to each test, to be
// set before the plan is built.
class Planner : public AiTest {
protected:
    void Hand(const std::string& hand) {
        fx::SetOppHand(hand);
        fx::SetPile("9S 5D");
        SetStockTop("2C 3C 4C 5C 6C 7C 8C");
        game.TurnOwner = SeatOpponent;
        game.TurnNo = 5;
        InitScenario();
    }
};

TEST_F(Planner, PassesBySkill) {
    const std::string hand = "2H 3H 4H 4C 4D KS KD KC QC AS AD";
    const char* pass1 = "R:2H 3H 4H | S:KC KD KS | D:QC";
    const char* pass2 = "S:4C 4D 4H | S:KC KD KS | D:QC";
    const char* expected[] = {pass1, pass1, pass2, pass2, pass2, pass2};
    for (int skill = 0; skill <= 5; ++skill) {
        ResetAll();
        Hand(hand);
        game.DecisionSkill = skill;
        // Planning moves cards about while it tries melds, so the hand, melds, stock and pile are
        // compared with their state before the call.
        const auto before = game;
        EXPECT_TRUE(BuildOpponentScenario());
        EXPECT_EQ(PlanText(), expected[skill]) << "skill " << skill;
        EXPECT_EQ(fx::OppHandText(), fx::Names(fx::Cards(hand)));
        EXPECT_EQ(game.MeldCount, 0);
        EXPECT_EQ(game.OppHeld, before.OppHeld);
        EXPECT_EQ(game.StockPtr, before.StockPtr);
        EXPECT_EQ(game.DiscardTop, before.DiscardTop);
        // Step 1 carries the plan's length and the points it leaves before the discard.
        EXPECT_EQ(autoPlay.Scenario[1].Count, autoPlay.ScenarioLength);
        // Runs first leaves 4C 4D QC AS AD, 4+4+10+1+1 = 20; sets first leaves 2H 3H QC AS AD, 17.
        // From skill 2 on the plan with fewer points left wins.
        EXPECT_EQ(autoPlay.Scenario[1].Cards[3], skill <= 1 ? 20 : 17);
    }
}

TEST_F(Planner, MasterCombinationBeatsTheFixedOrders) {
    // The best split takes the low heart run and the set of eights; the fixed orders either lay the high run
    // (losing the set of eights) or lay sets first (keeping 6H 7H).
    const std::string hand = "5H 6H 7H 8H 8C 8D 5C 5D QS QC QD";
    const char* runFirst = "R:6H 7H 8H | S:5C 5D 5H | S:QC QD QS | D:8C";
    const char* setsFirst = "S:5C 5D 5H | S:8C 8D 8H | S:QC QD QS | D:7H";
    const char* master = "R:5H 6H 7H | S:8C 8D 8H | S:QC QD QS | D:5C";
    const char* expected[] = {runFirst, runFirst, setsFirst, setsFirst, setsFirst, master};
    // Points left before the discard: 8C 8D make 16, 6H 7H make 13, 5C 5D make 10. Only skill 5
    // reaches the last split.
    const int kept[] = {16, 16, 13, 13, 13, 10};
    for (int skill = 0; skill <= 5; ++skill) {
        ResetAll();
        Hand(hand);
        fx::SetPile("9S 2C");
        game.DecisionSkill = skill;
        EXPECT_TRUE(BuildOpponentScenario());
        EXPECT_EQ(PlanText(), expected[skill]) << "skill " << skill;
        EXPECT_EQ(autoPlay.Scenario[1].Cards[3], kept[skill]) << "skill " << skill;
        EXPECT_EQ(fx::OppHandText(), fx::Names(fx::Cards(hand)));
        EXPECT_EQ(game.MeldCount, 0);
    }
}

TEST_F(Planner, NoKnockableHandKeepsThePlainDiscard) {
    Hand("2H 3H 4H 9C 9D KS QD JC 8S 7D 6C");
    game.DecisionSkill = 3;
    BuildOpponentScenario();
    // Beyond the heart run 69 points remain, and 59 after throwing a ten-point card, so no melds
    // are planned and the discard at index 3 is the whole plan.
    EXPECT_EQ(autoPlay.ScenarioLength, 3);
    EXPECT_EQ(autoPlay.Scenario[3].Kind, stepDiscard);
    EXPECT_EQ(autoPlay.Scenario[3].Cards[1], autoPlay.Scenario[3].Cards[2]);
}

TEST_F(Planner, GinPlanGoesOutWhenAllCardsMeld) {
    prefs.DoubleGin = true;
    game.TookDiscard = 0;
    Hand("2H 3H 4H 5H 9C 9D 9S 9H JD QD KD");
    game.DecisionSkill = 0;
    BuildOpponentScenario();
    // The run search works down from 5H and takes 5-4-3, so 2H is left over and comes back as a
    // lay-off. All eleven cards are then gone and the plan ends without a discard.
    EXPECT_EQ(PlanText(), "R:JD QD KD | R:3H 4H 5H | S:9C 9D 9S 9H | L:2H>3H | G");
    // A later plan that also goes gin replaces the earlier one.
    game.DecisionSkill = 3;
    BuildOpponentScenario();
    EXPECT_EQ(PlanText(), "S:9C 9D 9S 9H | R:JD QD KD | R:3H 4H 5H | L:2H>3H | G");
}

TEST_F(Planner, LayingOffAfterThePlayersKnock) {
    fx::SetMelds("5D 6D 7D | 9C 9D 9S");
    game.Knocker = SeatPlayer;
    game.TookDiscard = 0;
    Hand("8D KH 2C KC JS 4H 7S TH QS 3D");
    fx::SetMelds("5D 6D 7D | 9C 9D 9S");
    game.DecisionSkill = 3;
    BuildOpponentScenario();
    // 3D cannot follow, as 4D is neither on the table nor in the hand. No discard step is planned
    // after the player's knock.
    EXPECT_EQ(PlanText(), "L:8D>7D");
    EXPECT_EQ(game.MeldCount, 2);
    EXPECT_EQ(game.MeldTable[1].Count, 3);
}

class MasterCombos : public AiTest {
protected:
    std::string Combos() {
        std::string out;
        for (int k = 1; k <= oppnent.MeldComboCount; ++k) {
            const auto& c = oppnent.MeldCombos[k];
            out += "(" + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]) + ")";
        }
        return out;
    }
    void Seek(const std::string& hand) {
        fx::SetOppHand(hand);
        InitMeldabilityTest(5, 800);
        SeekMeldCombos();
    }
};

TEST_F(MasterCombos, CandidatesAndCombinations) {
    Seek("4H 5H 6H 7H KC");
    EXPECT_EQ(oppnent.CandidateCount, 2);
    // A combination lists up to three candidate numbers, with 0 for an unused place. These two
    // runs share 5H and 6H, so each stands alone.
    EXPECT_EQ(Combos(), "(1,0,0)(2,0,0)");
    EXPECT_EQ(oppnent.MeldCandidates[2].Card1, fx::Card("5H"));

    Seek("9C 9D 9S 2H 3H 4H");
    EXPECT_EQ(oppnent.MeldCandidates[1].Kind, 1);
    EXPECT_EQ(oppnent.MeldCandidates[2].Kind, 2);
    // Kind 1 is a run and 2 a set. A candidate is paired with later ones it shares no card with,
    // and is listed alone only when it has no such partner; here that is 2.
    EXPECT_EQ(Combos(), "(1,2,0)(2,0,0)");

    Seek("5C 5D 5S 5H");
    EXPECT_EQ(Combos(), "(1,0,0)(2,0,0)(3,0,0)(4,0,0)");

    // A run and a set that share the nine of clubs.
    Seek("7C 8C 9C 9D 9S");
    EXPECT_EQ(oppnent.CandidateCount, 2);
    EXPECT_EQ(Combos(), "(1,0,0)(2,0,0)");

    Seek("2C 3C 4C 7H 8H 9H KC KD KS");
    EXPECT_EQ(Combos(), "(1,2,0)(1,3,0)(2,3,0)(3,0,0)(1,2,3)");

    Seek("2C 5D 9H");
    // With no candidates there is still one combination, an empty one, so the count is 1 and not
    // 0.
    EXPECT_EQ(Combos(), "(0,0,0)");
    EXPECT_EQ(oppnent.MeldComboCount, 1);
}

TEST_F(MasterCombos, AceHighRunNeedsTheRule) {
    Seek("QS KS AS");
    EXPECT_EQ(oppnent.CandidateCount, 0);
    prefs.AceCanMeldHigh = true;
    Seek("QS KS AS");
    EXPECT_EQ(oppnent.CandidateCount, 1);
    EXPECT_EQ(oppnent.MeldCandidates[1].Card1, fx::Card("QS"));
    EXPECT_EQ(oppnent.MeldCandidates[1].Card3, fx::Card("AS"));
}

TEST_F(MasterCombos, EveryRunStartInEverySuitIsACandidate) {
    // Each start from the ace to the queen (the queen only with the ace high), alone in its row.
    const std::string values = "A23456789TJQKA";
    const std::string suits = "CDSH";
    prefs.AceCanMeldHigh = true;
    for (char suit : suits) {
        // The ace stands at both ends of values, so the starts run from A23 to QKA and no run
        // wraps round through the king and two.
        for (size_t start = 0; start + 3 <= values.size(); ++start) {
            std::string hand;
            // The braces make a two-character string of rank and suit; parentheses would take the
            // first character as a repeat count.
            for (size_t k = start; k < start + 3; ++k) hand += std::string{values[k], suit} + " ";
            Seek(hand);
            const std::string label = hand;
            ASSERT_EQ(oppnent.CandidateCount, 1) << label;
            EXPECT_EQ(oppnent.MeldCandidates[1].Kind, 1) << label;
            EXPECT_EQ(oppnent.MeldCandidates[1].Card1, fx::Card(std::string{values[start], suit})) << label;
        }
    }
}

TEST_F(MasterCombos, ProcessLaysTheCombinationThenLayOffs) {
    Seek("2C 3C 4C 5C 7H 8H 9H KC KD KS 6D");
    // Candidates: 2C-4C, 3C-5C, 7H-9H, the kings; (1,3,4) lays three melds and 5C goes on the clubs.
    int triple = 0;
    for (int k = 1; k <= oppnent.MeldComboCount; ++k)
        if (oppnent.MeldCombos[k][1] == 1 && oppnent.MeldCombos[k][2] == 3 && oppnent.MeldCombos[k][3] == 4)
            triple = k;
    // Combinations are numbered from 1, so 0 means the wanted one was not found and there is
    // nothing to process.
    ASSERT_NE(triple, 0);
    InitMeldabilityTest(5, 800);
    InitScenario();
    ProcessOKCombo(triple);
    EXPECT_EQ(PlanText(), "R:2C 3C 4C | R:7H 8H 9H | S:KC KD KS | L:5C>4C");
    EXPECT_EQ(oppnent.ComboCandidate, 0);
}

TEST_F(MasterCombos, CollisionTest) {
    Seek("4H 5H 6H 7H 9C 9D 9S");
    EXPECT_TRUE(CandidateCollide(1, 2));
    EXPECT_FALSE(CandidateCollide(1, 3));
    // Candidate 0 is the unused place in a combination and collides with nothing.
    EXPECT_FALSE(CandidateCollide(2, 0));
}

TEST_F(Planner, NeverRethrowsTheTakenCardToGoOut) {
    // Everything but the taken 7H melds: going out would throw 7H straight back.
    for (int skill : {2, 5}) {
        ResetAll();
        prefs.NoRediscard = true;
        Hand("8C 8D 8S 8H 9C 9D 9S KC KD KS 7H.2");
        // The taken card is recorded as 7H.1 while the hand holds 7H.2; the plan must still not
        // throw it.
        game.TakenDiscard = fx::Card("7H.1");
        game.DecisionSkill = skill;
        BuildOpponentScenario();
        const ScenarioStep& last = autoPlay.Scenario[autoPlay.ScenarioLength];
        ASSERT_EQ(last.Kind, stepDiscard) << skill;
        EXPECT_NE(fx::Name(last.Cards[1]), "7H.2") << skill;
        // Every plan that melds lays 8H off and leaves only 7H: the plain discard stays.
        EXPECT_EQ(autoPlay.ScenarioLength, 3) << skill;
    }
}
