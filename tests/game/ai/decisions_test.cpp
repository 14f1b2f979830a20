/*
 * Pins down the computer player's choices and the plan it builds: taking the top discard, holding
 * back a knock, storing and tidying plan steps, and reading the peer's move items. The tests write
 * a position into shared globals (game, prefs, autoPlay, oppnent), call one function and read the
 * outcome from its return value or the same globals, so state has to be set before the call. In a
 * plan, slots 1 and 2 describe the start, melds and discard follow from slot 3, and ScenarioLength
 * is the last slot in use.
 */
#include "ai_support.h"

#include "platform/errors.h"
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

using namespace aitest;

// ---- Take decision ----

class TakeDecision : public AiTest {
protected:
    // Sets level, turn, hand and pile before asking, since the decision reads them from game.
    // Statistics and upcard state are not touched here, so a test that depends on them sets them
    // first.
    bool Take(int skill, const std::string& hand, const std::string& pile, int turn = 3) {
        game.DecisionSkill = skill;
        game.TurnNo = turn;
        fx::SetOppHand(hand);
        fx::SetPile(pile);
        return ShouldWeTakeDiscard(true);
    }
};

// 7H completes 5H 6H 7H and leaves loose cards to throw. 4H would also extend that run, but there
// all ten cards already lie in melds, so no weak card is left to give up.
TEST_F(TakeDecision, CompletingDiscardIsTakenAtEveryLevel) {
    for (int skill = 0; skill <= 5; ++skill) {
        EXPECT_TRUE(Take(skill, "5H 6H 9C KD 2S 3D 8S JC TD 4C", "7H")) << skill;
        // Every card of the hand is strong: the weakest is worth more than 500.
        EXPECT_FALSE(Take(skill, "5H 6H 7H 5C 5D 5S 9C 9D 9S 9H", "4H")) << skill;
    }
}

TEST_F(TakeDecision, LowCardForAHighLooseCardFromExpertUp) {
    // The weakest card is a loose king; the top card is a loose two.
    const char* hand = "KS 5H 6H 7H 9C 9D 9S 2D 3D 4D";
    // Skill runs from 0 (Carefree) through 1 Novice, 2 Standard, 3 Expert and 4 Champion to 5
    // (Master), so "skill >= 3" means Expert and above.
    for (int skill = 0; skill <= 5; ++skill) EXPECT_EQ(Take(skill, hand, "2C"), skill >= 3) << skill;
    // A loose four is not low enough.
    for (int skill = 0; skill <= 5; ++skill) EXPECT_FALSE(Take(skill, hand, "4C")) << skill;
}

TEST_F(TakeDecision, DrawAfterScrubbingTheMeldsFromChampionUp) {
    // 5C and 7H touch the top 5H outside the melds (worth 400 after scrubbing), the weakest card is loose.
    const char* hand = "5C 7H 9C 9D 9S JD QD KD 2S 8C";
    for (int skill = 0; skill <= 5; ++skill) EXPECT_EQ(Take(skill, hand, "5H"), skill >= 4) << skill;
    // The same draw on a nine: not from turn 5 on.
    const char* high = "9C JH 2C 2D 2S JD QD KD 4S 6C";
    // 9H touches 9C by rank and JH with a gap of one, the same shape as the 5H draw above; only
    // the turn differs between these two calls.
    EXPECT_TRUE(Take(4, high, "9H", 4));
    EXPECT_FALSE(Take(4, high, "9H", 5));
}

TEST_F(TakeDecision, LastLooseCardLateInTheRound) {
    // The last discard choice left one other card (the king in slot 7) and nothing in the middle band.
    const char* hand = "2S 5D 6D 7D 9C 9S KS 9D 3H 4H";
    // No discard choice runs in this test, so the statistics it would leave behind are written by
    // hand. Slot 7 is 1-based and must match the place of KS in the hand.
    game.OppStats[statOtherCards] = 1;
    game.OppStats[statMiddleBandCards] = 0;
    game.OppStats[statLastOtherSlot] = 7;
    // The king counts 10 and the ace 1, so the gain is 9, above the limit of 8. The next two lines
    // change one condition each: a turn too early, then a level too low.
    EXPECT_TRUE(Take(4, hand, "AC", 16));
    EXPECT_FALSE(Take(4, hand, "AC", 15));
    EXPECT_FALSE(Take(3, hand, "AC", 16));
    EXPECT_FALSE(Take(4, hand, "2C", 16));  // 10 - 2 is not above 8
}

TEST_F(TakeDecision, ClaimedUpcard) {
    game.TurnOwner = SeatOpponent;
    game.UpcardOfferState = -1;
    EXPECT_TRUE(Take(0, "KS QD 9C", "2H"));
    EXPECT_EQ(game.UpcardOfferState, 0);
    // The accepted claim above reset the state to 0. It has to be -1 again before a further try,
    // or the refusal would say nothing about the preference.
    game.UpcardOfferState = -1;
    prefs.NoStartChoice = true;
    EXPECT_FALSE(Take(0, "KS QD 9C", "2H"));
    game.UpcardOfferState = -1;
    prefs.NoStartChoice = false;
    // Called directly because Take passes true every time; the pile still holds 2H from the last
    // Take.
    fx::SetOppHand("KS QD 9C");
    EXPECT_FALSE(ShouldWeTakeDiscard(false));
}

TEST_F(TakeDecision, Scrubbing) {
    // A run of five keeps its two highest cards; four of a kind goes whole.
    fx::SetOppHand("4H 5H 6H 7H 8H KC KD KS KH 2C 3C");
    // Fills the card grid that both scrubbing calls then clear in place, so it must come first.
    InitMeldabilityTest(5, 800);
    // Of 4H to 8H the three lowest are zeroed, and 7H and 8H stay as cards that can still be built
    // on. KH survives this pass because it belongs to no run.
    ScrubRuns();
    EXPECT_EQ(GridAt("4H"), 0);
    EXPECT_EQ(GridAt("6H"), 0);
    EXPECT_NE(GridAt("7H"), 0);
    EXPECT_NE(GridAt("8H"), 0);
    EXPECT_NE(GridAt("KH"), 0);
    ScrubSameKinds();
    EXPECT_EQ(GridAt("KC"), 0);
    EXPECT_EQ(GridAt("KH"), 0);
    EXPECT_NE(GridAt("2C"), 0);
    EXPECT_NE(GridAt("7H"), 0);
}

// ---- Knock decision ----

class KnockDecision : public AiTest {
protected:
    // A plan: a new run, then the discard of card 1 (card 2 the choice), with kept cards and danger flag.
    void Plan(int pointsBefore, const std::string& discard, const std::string& choice, int cardsLeft, bool danger) {
        // Must come first: it resets the plan and puts ScenarioLength back to 2, which the next
        // line then raises to cover run and discard.
        InitScenario();
        autoPlay.ScenarioLength = 4;
        autoPlay.Scenario[1].Count = 4;
        // Points in hand before the discard. The points kept are this figure less the discard: 16
        // with KS thrown keeps 16 - 10 = 6, and 10 keeps 0, which is gin.
        autoPlay.Scenario[1].Cards[3] = pointsBefore;
        auto& run = autoPlay.Scenario[3];
        run.Kind = stepNewRun;
        run.Count = 3;
        auto& d = autoPlay.Scenario[4];
        d.Kind = stepDiscard;
        d.Count = 1;
        d.Cards[1] = fx::Card(discard);
        d.Cards[2] = fx::Card(choice);
        d.Cards[3] = cardsLeft;
        d.Cards[4] = danger ? -1 : 0;
    }
    // CheckScenario withdraws a knock by blanking the meld step in slot 3, so the step's kind
    // tells whether the plan was held back.
    bool HeldBack() { return autoPlay.Scenario[3].Kind == stepEmpty; }
};

TEST_F(KnockDecision, HoldBackTable) {
    game.TurnOwner = SeatOpponent;
    struct Case {
        int skill, turn, before;
        const char* discard;
        int left;
        bool danger;
        int score;
        bool held;
    } cases[] = {
        {4, 7, 16, "KS", 2, false, 0, true},    // two cards worth 6 kept at turn 7
        {5, 8, 16, "KS", 2, false, 0, true},
        {3, 7, 16, "KS", 2, false, 0, false},   // Expert always knocks
        {2, 7, 16, "KS", 2, false, 0, false},
        {4, 6, 16, "KS", 2, false, 0, false},   // too early
        {4, 9, 16, "KS", 2, false, 0, false},   // too late
        {4, 7, 16, "KS", 3, false, 0, false},   // three cards kept
        {4, 7, 16, "KS", 1, false, 0, false},   // one card kept
        {4, 7, 12, "KS", 2, false, 0, false},   // two points kept: not above 2
        {5, 7, 13, "KS", 2, false, 0, true},    // Master holds back with three points kept
        {4, 7, 10, "KS", 2, false, 0, false},   // gin
        {4, 7, 16, "KS", 2, true, 0, false},    // danger card at turn 7
        {4, 8, 16, "KS", 2, true, 0, true},     // danger card at turn 8 with 6 points kept
        {4, 8, 15, "KS", 2, true, 0, false},    // danger card, 5 points kept
        {4, 7, 16, "KS", 2, false, 86, false},  // running score above 85
        {4, 7, 16, "KS", 2, false, 85, true},
    };
    for (const auto& c : cases) {
        // CheckScenario rewrites the plan and the cases change level, turn and score, so each case
        // starts afresh; the turn owner has to be set again afterwards.
        ResetAll();
        game.TurnOwner = SeatOpponent;
        game.DecisionSkill = c.skill;
        game.TurnNo = c.turn;
        // With the opponent on turn, this is the total that MyRunTotal returns. 85 still allows
        // holding back, 86 does not.
        game.OppGameScore = c.score;
        Plan(c.before, c.discard, "4D", c.left, c.danger);
        CheckScenario();
        const bool expectHeld = c.held;
        EXPECT_EQ(HeldBack(), expectHeld) << c.skill << " " << c.turn << " " << c.before << " " << c.left;
        // A held plan no longer melds, so the discard switches from KS, thrown to go with the
        // meld, to the choice kept in Cards[2].
        if (expectHeld) EXPECT_EQ(fx::Name(autoPlay.Scenario[4].Cards[1]), "4D");
        else EXPECT_EQ(fx::Name(autoPlay.Scenario[4].Cards[1]), "KS");
    }
}

TEST_F(KnockDecision, MasterKnocksWithTwoPointsAndNobodyAfterAKnock) {
    game.DecisionSkill = 5;
    game.TurnNo = 7;
    Plan(12, "KS", "4D", 2, false);
    CheckScenario();
    EXPECT_FALSE(HeldBack());
    game.DecisionSkill = 4;
    // 13 - 10 keeps three points, above the limit of 2 the table shows for this level, so the
    // points alone do not rule out holding back; the knock already made is the condition added
    // here.
    Plan(12 + 1, "KS", "4D", 2, false);
    game.Knocker = SeatPlayer;
    CheckScenario();
    EXPECT_FALSE(HeldBack());
}

// The turn owner decides whose side "my" means. The margin is own score less the other's: 75 - 40
// = 35, and -35 seen from the other seat.
TEST_F(KnockDecision, ScoreHelpers) {
    game.PlayerGameScore = 40;
    game.OppGameScore = 75;
    game.TurnOwner = SeatOpponent;
    EXPECT_EQ(MyRunTotal(), 75);
    EXPECT_EQ(MyGameMargin(), 35);
    game.TurnOwner = SeatPlayer;
    EXPECT_EQ(MyRunTotal(), 40);
    EXPECT_EQ(MyGameMargin(), -35);
}

// ---- Scenario store ----

class ScenarioStore : public AiTest {};

TEST_F(ScenarioStore, EmptyPlan) {
    InitScenario();
    EXPECT_EQ(autoPlay.ScenarioLength, 2);
    EXPECT_EQ(LiveScenarioCount(), 0);
    EXPECT_TRUE(ValidScenario());
}

TEST_F(ScenarioStore, RediscardOfTheTakenCard) {
    fx::SetPile("3C 9H 5D");
    InitScenario();
    autoPlay.ScenarioLength = 3;
    autoPlay.Scenario[1].Kind = stepTakeDiscard;
    // A pile position counted from the bottom, not a card code: 2 in "3C 9H 5D" is 9H.
    autoPlay.Scenario[1].Cards[1] = 2;
    autoPlay.Scenario[3].Kind = stepDiscard;
    // The tag digit differs from the card on the pile, yet it counts as the same card: the match
    // goes by suit and rank.
    autoPlay.Scenario[3].Cards[1] = fx::Card("9H.2");
    prefs.NoRediscard = true;
    EXPECT_FALSE(ValidScenario());
    prefs.NoRediscard = false;
    EXPECT_TRUE(ValidScenario());
    prefs.NoRediscard = true;
    autoPlay.Scenario[3].Cards[1] = fx::Card("9D");
    EXPECT_TRUE(ValidScenario());
    // Only the discard in slot 3 counts; the take recorded in slot 1 does not.
    EXPECT_EQ(LiveScenarioCount(), 1);
}

TEST_F(ScenarioStore, HoldAndRecover) {
    fx::SetOppHand("5H KD 2C -- JS");
    fx::SetPile("3C 9H 5D");
    game.TakenPileIndex = 3;
    game.TakenDiscard = 52;
    for (int k = 0; k <= 5; ++k) game.OppStats[k] = 10 + k;
    InitScenario();
    autoPlay.ScenarioLength = 4;
    auto& big = autoPlay.Scenario[3];
    big.Kind = stepNewRun;
    big.Count = 5;
    big.Suit = 4;
    for (int k = 1; k <= 5; ++k) big.Cards[k] = 300 + k * 10;
    // Lies beyond Count, so holding the plan must not copy it; the stored step shows 0 there.
    big.Cards[6] = 777;
    big.Value = 40;
    autoPlay.Scenario[4].Kind = stepDiscard;
    autoPlay.Scenario[4].Cards[1] = fx::Card("KD");
    HoldPreferredScenario();
    // Holding also notes the points of the hand: 5 + 10 + 2 + 10 = 27, with the gap adding
    // nothing.
    EXPECT_EQ(autoPlay.PreferredScenario[1].Cards[3], 5 + 10 + 2 + 10);
    EXPECT_EQ(autoPlay.PreferredScenario[1].Cards[5], 2);
    EXPECT_EQ(autoPlay.PreferredScenario[3].Cards[6], 0);

    // Plan, pile figures and statistics are all overwritten, so the values checked below can only
    // come from the held copy.
    InitScenario();
    autoPlay.Scenario[3].Kind = stepNewSet;
    game.TakenPileIndex = 0;
    game.DiscardTop = 1;
    game.TakenDiscard = 0;
    game.OppStats.Fill(0);
    RecoverPreferredScenario();
    EXPECT_EQ(autoPlay.ScenarioLength, 4);
    EXPECT_EQ(autoPlay.Scenario[1].Count, 4);
    EXPECT_EQ(game.TakenPileIndex, 3);
    EXPECT_EQ(game.DiscardTop, 3);
    EXPECT_EQ(game.TakenDiscard, 52);
    EXPECT_EQ(game.OppStats[5], 15);
    EXPECT_EQ(autoPlay.Scenario[3].Kind, stepNewRun);
    EXPECT_EQ(autoPlay.Scenario[3].Cards[5], 350);
    EXPECT_EQ(autoPlay.Scenario[3].Value, 40);

    HoldFinalScenario();
    EXPECT_EQ(autoPlay.FinalScenario[1].Count, 4);
    EXPECT_EQ(autoPlay.FinalScenario[1].Cards[1], 3);
    EXPECT_EQ(autoPlay.FinalScenario[3].Cards[5], 350);
}

// ---- Tidying a plan ----

class Rationalize : public AiTest {
protected:
    // Writes one step with cards from index 1 and Target 0 when none is given. The plan length
    // only grows, so steps can be added without setting it.
    void Step(int i, int kind, const std::string& cards, const std::string& target = "", int value = 0) {
        auto& s = autoPlay.Scenario[i];
        s.Kind = kind;
        const auto codes = fx::Cards(cards);
        s.Count = static_cast<int>(codes.size());
        for (int k = 0; k < s.Count; ++k) s.Cards[k + 1] = codes[k];
        s.Target = target.empty() ? 0 : fx::Card(target);
        s.Value = value;
        if (i > autoPlay.ScenarioLength) autoPlay.ScenarioLength = i;
    }
    void SetUp() override {
        AiTest::SetUp();
        InitScenario();
    }
};

// 7H and 3H fit the two ends of the run, so their values join it: 15 + 7 + 3 = 25. 8H aims at 7H,
// itself a lay-off, and stays a step of its own with its 8 points.
TEST_F(Rationalize, LayOffsFoldIntoTheNewRun) {
    Step(3, stepNewRun, "4H 5H 6H", "", 15);
    Step(4, stepLayOff, "7H", "6H", 7);
    Step(5, stepLayOff, "3H", "4H", 3);
    Step(6, stepLayOff, "8H", "7H", 8);
    RationalizeScenario();
    EXPECT_EQ(PlanText(), "R:3H 4H 5H 6H 7H | L:8H>7H");
    EXPECT_EQ(autoPlay.Scenario[3].Value, 25);
}

TEST_F(Rationalize, SetsInTheSecondPassAndAces) {
    prefs.AceCanMeldHigh = true;
    Step(3, stepNewSet, "8C 8D 8S", "", 24);
    Step(4, stepNewRun, "2S 3S 4S", "", 9);
    Step(5, stepNewRun, "JD QD KD", "", 30);
    Step(6, stepLayOff, "8H", "8S", 8);
    // Aimed at 2S, this ace goes to the low end and turns the step into a low run, while AD aimed
    // at KD goes on top. 9D is in none of the new melds, so 9C stays a lay-off.
    Step(7, stepLayOff, "AS", "2S", 1);
    Step(8, stepLayOff, "AD", "KD", 11);
    Step(9, stepLayOff, "9C", "9D", 9);  // on a meld already on the table
    RationalizeScenario();
    EXPECT_EQ(PlanText(), "S:8C 8D 8S 8H | R:AS 2S 3S 4S | R:JD QD KD AD | L:9C>9D");
    EXPECT_EQ(autoPlay.Scenario[4].Kind, stepNewLowRun);
}

// TH aims at the card the step before it lays down, so both merge under the first target, worth 9
// + 10 = 19. Splitting gives TH its target 9H back and returns the first step to 9.
TEST_F(Rationalize, ChainedLayOffsBecomeOneStep) {
    Step(3, stepLayOff, "9H", "8H", 9);
    Step(4, stepLayOff, "TH", "9H", 10);
    RationalizeScenario();
    EXPECT_EQ(PlanText(), "L:9H TH>8H");
    EXPECT_EQ(autoPlay.Scenario[3].Value, 19);
    // The executor splits them again, in order.
    ReExpandSingletons();
    EXPECT_EQ(PlanText(), "L:9H>8H | L:TH>9H");
    EXPECT_EQ(autoPlay.Scenario[3].Value, 9);
}

TEST_F(Rationalize, SortAndLatchOrder) {
    auto& s = autoPlay.FinalScenario[3];
    // Replaces cards and count only; Target keeps its old value, so the latch checks below set it
    // after filling.
    auto fill = [&](const std::string& cards) {
        const auto codes = fx::Cards(cards);
        s.Count = static_cast<int>(codes.size());
        for (int k = 0; k < s.Count; ++k) s.Cards[k + 1] = codes[k];
    };
    auto text = [&] {
        std::vector<int> codes;
        for (int k = 1; k <= s.Count; ++k) codes.push_back(s.Cards[k]);
        return fx::Names(codes);
    };
    fill("KH AH QH");
    SortScenarioCards(3);
    EXPECT_EQ(text(), "AH QH KH");
    prefs.AceCanMeldHigh = true;
    fill("KH AH QH");
    SortScenarioCards(3);
    EXPECT_EQ(text(), "QH KH AH");
    fill("7H 7C 7S");
    SortScenarioCards(3);
    EXPECT_EQ(text(), "7C 7S 7H");

    fill("TH 9H");
    s.Target = fx::Card("8H");
    // Cards must go down so that each fits the one before: 9H on 8H, then TH on 9H. A second call
    // leaves the right order alone, and cards of the target's own rank need no reordering.
    CheckLatchOrder(3);
    EXPECT_EQ(text(), "9H TH");
    CheckLatchOrder(3);
    EXPECT_EQ(text(), "9H TH");
    fill("8C 8D");
    s.Target = fx::Card("8H");
    CheckLatchOrder(3);
    EXPECT_EQ(text(), "8C 8D");
}

// ---- Reading the peer's move items ----

class MoveItems : public AiTest {
protected:
    // The parser takes its numbers from ItemText, so that is set first. The result is the count of
    // cards read, or -1 for a malformed meld item.
    int Read(const QString& code, const QString& numbers) {
        oppnent.ItemText = numbers;
        ParseOLCardStr(code);
        return oppnent.ItemNumbers[0];
    }
};

TEST_F(MoveItems, NumbersAndTheTrailingMeldFields) {
    EXPECT_EQ(Read("TS", "130/"), 1);
    EXPECT_EQ(oppnent.ItemNumbers[1], 130);
    EXPECT_EQ(Read("DS", ""), 0);
    // A meld item ends in three fields, target, suit and value: of seven numbers the last three
    // are 0, 999 and 28, leaving four cards.
    EXPECT_EQ(Read("MV", "70/170/300/430/0/999/28/"), 4);
    EXPECT_EQ(oppnent.ItemNumbers[4], 430);
    EXPECT_EQ(oppnent.ItemValue, 28);
    EXPECT_EQ(oppnent.ItemSuit, 999);
    EXPECT_EQ(oppnent.ItemTarget, 0);
    EXPECT_EQ(Read("MS", "140/130/1/4/"), 1);
    EXPECT_EQ(oppnent.ItemNumbers[1], 140);
    EXPECT_EQ(oppnent.ItemTarget, 130);
    EXPECT_EQ(oppnent.ItemValue, 4);
    // Reading stops at the first piece that is not a number.
    EXPECT_EQ(Read("TD", "12/ab/34/"), 1);
}

TEST_F(MoveItems, MalformedItemsAreMarkedNotReported) {
    // Taken beforehand so that only errors raised by these reads would show. Bad input from the
    // peer must show in the count alone.
    const auto before = UnhandledErrors().size();
    EXPECT_EQ(Read("MV", "70/170/300/430/50/0/999/28/"), -1);  // five cards do not fit
    EXPECT_EQ(Read("MS", "140/4/"), -1);                         // too few numbers for a lay-off
    EXPECT_EQ(Read("TS", "99999/"), 0);                          // out of range
    EXPECT_EQ(UnhandledErrors().size(), before);
}
