#include "ai_support.h"

#include <set>

#include "game/cardctrl.h"
#include "shell/random.h"
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

using namespace aitest;

namespace {

// Deals every card not named in the position: ten to the player (unshown), the rest to the stock.
void DealRest(const std::set<int>& known) {
    std::vector<int> rest;
    for (int id = 1; id <= 52; ++id)
        if (!known.count(id)) rest.push_back(id * 10);
    std::string player;
    for (int i = 0; i < 10 && i < static_cast<int>(rest.size()); ++i) player += fx::Name(rest[i]) + " ";
    fx::SetPlayerHand(player);
    std::string stock;
    for (size_t i = 10; i < rest.size(); ++i) stock += fx::Name(rest[i]) + " ";
    SetStockTop(stock);
}

std::set<int> Ids(const std::string& text) {
    std::set<int> ids;
    for (int c : fx::Cards(text)) ids.insert(c / 10);
    return ids;
}

// A position: the computer's hand, the pile (bottom first), the table melds; the rest is dealt unseen.
void Position(const std::string& hand, const std::string& pile, const std::string& melds = "") {
    fx::SetOppHand(hand);
    fx::SetPile(pile);
    if (!melds.empty()) fx::SetMelds(melds);
    std::set<int> known = Ids(hand);
    for (int id : Ids(pile)) known.insert(id);
    std::string meldCards = melds;
    for (char& ch : meldCards)
        if (ch == '|') ch = ' ';
    for (int id : Ids(meldCards)) known.insert(id);
    DealRest(known);
    game.TurnOwner = SeatOpponent;
}

std::string Chosen() { return fx::Name(game.OppHand[oppnent.DiscardSlot]); }

const char* kKingsHand = "KC KD 2S 5H 8D 3C TS AH 6C 9H 7S";

}  // namespace

class DiscardChoice : public AiTest {};

TEST_F(DiscardChoice, ExpertKeepsAPairAndThrowsTheHighLooseCard) {
    game.DecisionSkill = 3;
    Position(kKingsHand, "4D", "TC JC QC | TD JD QD");
    EXPECT_EQ(SelectOppDiscard(), 10);
    EXPECT_EQ(Chosen(), "TS");
    EXPECT_EQ(game.HandSwap[1], 3002);
    EXPECT_EQ(game.HandSwap[2], 3002);
    EXPECT_EQ(game.HandSwap[8], 14);
    EXPECT_FALSE(oppnent.DiscardDanger);
    EXPECT_EQ(game.OppStats[statMiddleBandCards], 2);
    EXPECT_EQ(game.OppStats[statOtherCards], 8);
    EXPECT_EQ(game.OppStats[statLastOtherSlot], 11);
    EXPECT_EQ(game.OppStats[statEmptySlots], 0);
}

TEST_F(DiscardChoice, MasterTestsAPairAgainstTheUnseenCards) {
    game.DecisionSkill = 5;
    Position(kKingsHand, "4D", "TC JC QC | TD JD QD");
    SelectOppDiscard();
    EXPECT_EQ(game.HandSwap[1], 3652);
    EXPECT_EQ(game.HandSwap[2], 3652);
    EXPECT_EQ(Chosen(), "TS");

    // With one of the other kings on the pile the pair is worth little: both kings go to the tie-break alone.
    ResetAll();
    game.DecisionSkill = 5;
    Position(kKingsHand, "KS", "TC JC QC | TD JD QD");
    SelectOppDiscard();
    EXPECT_EQ(game.HandSwap[1], 2);
    EXPECT_EQ(game.HandSwap[2], 2);
    EXPECT_EQ(oppnent.DiscardSlot, 2);  // equal scores: the higher slot
}

TEST_F(DiscardChoice, MasterDropsALatePairOfHighCards) {
    game.DecisionSkill = 5;
    game.TurnNo = 9;
    Position(kKingsHand, "4D", "TC JC QC | TD JD QD");
    SelectOppDiscard();
    EXPECT_EQ(game.HandSwap[1], 2);
    EXPECT_EQ(game.HandSwap[2], 3652);
    EXPECT_EQ(Chosen(), "KC");
}

TEST_F(DiscardChoice, ChampionGappedCardsAndTheHighCardLimitByMargin) {
    // Eleven cards: the gapped 9H and JH join the middle band at Champion (not at Expert), and late in the
    // round the high cards lose their protection by the game margin.
    const char* hand = "KC KD 2S 5H 8D 3C TS AH JH 9H 7S";
    struct Case {
        int skill, turn, margin;
        int kc, kd, jh, nineH;
        const char* thrown;
    } cases[] = {
        {3, 4, 0, 3002, 3002, 4, 6, "JH"},
        {4, 4, 0, 3352, 3352, 3104, 3106, "TS"},
        {4, 7, 10, 2, 3352, 4, 3106, "KC"},
        {4, 7, 45, 3352, 3352, 4, 3106, "JH"},
    };
    for (const auto& c : cases) {
        ResetAll();
        game.DecisionSkill = c.skill;
        game.TurnNo = c.turn;
        Position(hand, "4D", "TC JC QC | TD JD QD");
        game.OppGameScore = 50 + c.margin;
        game.PlayerGameScore = 50;
        SelectOppDiscard();
        const std::string label = "skill " + std::to_string(c.skill) + " turn " + std::to_string(c.turn);
        EXPECT_EQ(game.HandSwap[1], c.kc) << label;
        EXPECT_EQ(game.HandSwap[2], c.kd) << label;
        EXPECT_EQ(game.HandSwap[9], c.jh) << label;
        EXPECT_EQ(game.HandSwap[10], c.nineH) << label;
        EXPECT_EQ(Chosen(), c.thrown) << label;
    }
}

TEST_F(DiscardChoice, NeighboursAreRecheckedAgainstTheUnseenCards) {
    // The other fives and sixes lie in table melds, so only the hearts count.
    struct Case {
        int skill;
        const char* pile;
        int fiveH, sixH;
        const char* thrown;
    } cases[] = {
        // 4H and 7H seen on the pile: the pair of neighbours can no longer become a run, and the pile shows
        // the player throwing around them.
        {4, "4H 7H", -2000 + 10, -2000 + 9, "6H"},
        // Both still unseen: kept with the hand worth (Champion) or the unseen worth (Master).
        {4, "2C 9S", 3300 + 10, 3300 + 9, "9D"},
        {5, "2C 9S", 3700 + 10, 3700 + 9, "9D"},
    };
    for (const auto& c : cases) {
        ResetAll();
        game.DecisionSkill = c.skill;
        Position("5H 6H KC 9D 2S", c.pile, "5C 5D 5S | 6C 6D 6S");
        SelectOppDiscard();
        EXPECT_EQ(game.HandSwap[1], c.fiveH) << c.skill << " " << c.pile;
        EXPECT_EQ(game.HandSwap[2], c.sixH) << c.skill << " " << c.pile;
        EXPECT_EQ(Chosen(), c.thrown) << c.skill << " " << c.pile;
    }
}

TEST_F(DiscardChoice, PileMemoryDepthByLevel) {
    const char* pile = "2C 3D 4S 5C 6D 7S 8C 9D TS JC QD KS AC 2D 3S 4C 5D 6S 7C 8D";
    struct Case {
        int skill;
        int top;
        int first;
    } cases[] = {{3, 20, 7}, {4, 20, 4}, {5, 20, 1}};
    for (const auto& c : cases) {
        ResetAll();
        game.DecisionSkill = c.skill;
        Position("KH QH 9H", pile);
        SelectOppDiscard();
        const auto cards = fx::Cards(pile);
        for (int p = 1; p <= 20; ++p) {
            const int entry = oppnent.CardGrid[SuitOf(cards[p - 1])][ValueOf(cards[p - 1])];
            EXPECT_EQ(entry != 0, p >= c.first) << "skill " << c.skill << " position " << p;
        }
    }
    ResetAll();
    game.DecisionSkill = 3;
    Position("KH QH 9H", "2C 3D 4S 5C 6D 7S 8C 9D TS JC");
    SelectOppDiscard();
    EXPECT_EQ(GridAt("2C"), 1);
}

TEST_F(DiscardChoice, RememberedPileMakesCardsSafe) {
    game.DecisionSkill = 3;
    // 5H matches the pile's 5C 5S 6H 3H (class 2); 9S only touches the pile's 9C (worth 350).
    Position("5H 9S KD 2C JS", "5C 5S 6H 3H 9C");
    SelectOppDiscard();
    EXPECT_EQ(game.HandSwap[1], -3000 + 10);
    EXPECT_EQ(game.HandSwap[2], -2000 + 6);
    EXPECT_EQ(game.HandSwap[3], 2);
    EXPECT_EQ(Chosen(), "5H");
    // Novice and Standard do not look at the pile.
    ResetAll();
    game.DecisionSkill = 2;
    Position("5H 9S KD 2C JS", "5C 5S 6H 3H 9C");
    SelectOppDiscard();
    EXPECT_GT(game.HandSwap[1], 0);
    EXPECT_GT(game.HandSwap[2], 0);
}

TEST_F(DiscardChoice, NoviceSkipsTheMiddleBandEveryFourthTurn) {
    game.DecisionSkill = 1;
    game.RoundNo = 1;
    game.TurnNo = 3;
    Position("5H 5C 9S KD 2C", "4D");
    SelectOppDiscard();
    EXPECT_EQ(game.OppStats[statMiddleBandCards], 0);
    game.TurnNo = 4;
    SelectOppDiscard();
    EXPECT_EQ(game.OppStats[statMiddleBandCards], 2);
    EXPECT_GE(game.HandSwap[1], 3001);
    EXPECT_LE(game.HandSwap[1], 3014);
}

TEST_F(DiscardChoice, DangerWhenEveryCardWouldHelpThePlayer) {
    game.DecisionSkill = 4;
    game.TurnNo = 12;
    fx::SetPlayerHand("5C.2 5D.2 7C.2 8C.2 9C.2 9D.2 AS AD AC 2H");
    fx::SetOppHand("5H 6C 9S");
    fx::SetPile("KH");
    SetStockTop("3D 4D");
    game.TurnOwner = SeatOpponent;
    SelectOppDiscard();
    EXPECT_EQ(game.HandSwap[1], 2500 + 10);
    EXPECT_EQ(game.HandSwap[2], 2675 + 9);
    EXPECT_EQ(game.HandSwap[3], 2500 + 6);
    EXPECT_EQ(Chosen(), "9S");
    EXPECT_TRUE(oppnent.DiscardDanger);
}

TEST_F(DiscardChoice, MasterHoldsBackACardThatCompletesTheGuessedHand) {
    game.DecisionSkill = 5;
    Position("5H 9S KD 2C JS", "4D");
    const auto guess = fx::Cards("3H 4H 6H 7H");
    autoPlay.GuessCount = 4;
    for (int i = 0; i < 4; ++i) autoPlay.GuessedPlayerCards[i + 1] = guess[i];
    SelectOppDiscard();
    EXPECT_EQ(game.HandSwap[1], 1000 + 700 + 10);
    // Outside its own turn (and without automatic play) the guess is not used.
    game.TurnOwner = SeatPlayer;
    SelectOppDiscard();
    EXPECT_LT(game.HandSwap[1], 1000);
}

TEST_F(DiscardChoice, CarefreeIsRandomButNeverRethrowsTheTakenCard) {
    game.DecisionSkill = 0;
    prefs.NoRediscard = true;
    fx::SetOppHand("5H 9S KD 2C.2 JS 3D 4C 8H TC 6S QH");
    game.TakenDiscard = fx::Card("2C.1");
    std::set<int> chosen;
    for (int round = 0; round < 200; ++round) {
        SetSeedClock([round] { return 1000.0 + round * 0.37; });
        EXPECT_EQ(SelectOppDiscard(), 0);
        EXPECT_NE(oppnent.DiscardSlot, 4);
        chosen.insert(oppnent.DiscardSlot);
    }
    EXPECT_GE(chosen.size(), 5u);
    SetSeedClock(nullptr);
}

TEST_F(DiscardChoice, NoviceAndStandardAreRepeatableFromTheClock) {
    for (int skill : {1, 2}) {
        game.DecisionSkill = skill;
        Position("5H 9S KD 2C JS 3D 4C 8H TC 6S QH", "AD");
        std::vector<int> first, second;
        for (int pass = 0; pass < 2; ++pass) {
            for (int round = 0; round < 20; ++round) {
                ResetRandom();
                SetSeedClock([round] { return 500.0 + round; });
                SelectOppDiscard();
                (pass == 0 ? first : second).push_back(oppnent.DiscardSlot);
            }
        }
        EXPECT_EQ(first, second);
        EXPECT_GE(std::set<int>(first.begin(), first.end()).size(), 2u);
    }
    SetSeedClock(nullptr);
}

TEST_F(DiscardChoice, GapsAndWithheldSlotsAreNeverCountedWhereverTheyLie) {
    // Hands of 1 to 20 slots; every third slot from a moving first one is a gap, withheld or blank.
    const auto names = fx::Cards("5H 9S KD 2C JS 3D 4C 8H TC 6S QH 7D AS 9C 2H 4S 6C 8S TD KH");
    const int marks[] = {EmptySlot, kWithheldCard, 0};
    game.DecisionSkill = 3;
    for (int size = 1; size <= 20; ++size) {
        for (int first = 1; first <= size; ++first) {
            std::string hand;
            for (int i = 0; i < size; ++i) hand += fx::Name(names[static_cast<size_t>(i)]) + " ";
            fx::SetOppHand(hand);
            int gaps = 0;
            for (int i = first; i <= size; i += 3) game.OppHand[i] = marks[gaps++ % 3];
            game.OppGaps = gaps;
            game.OppHeld = size - gaps;
            if (gaps == size) continue;
            const std::string label = std::to_string(size) + " slots from " + std::to_string(first);
            EXPECT_EQ(SelectOppDiscard(), size - gaps - 1) << label;
            EXPECT_EQ(game.OppStats[statEmptySlots], gaps) << label;
            const bool gapChosen = oppnent.DiscardSlot >= first && (oppnent.DiscardSlot - first) % 3 == 0;
            EXPECT_FALSE(gapChosen) << label;
        }
    }
}

TEST_F(DiscardChoice, HighestCardAndTheDiscardStep) {
    fx::SetOppHand("5H KD 2C.2 KS JS");
    game.TakenDiscard = fx::Card("2C.1");
    EXPECT_EQ(HighestOpponentCard(), 2);
    fx::SetOppHand("-- 2C.2");
    EXPECT_EQ(HighestOpponentCard(), 2);  // the taken card when it is the only one
    fx::SetOppHand("-- --");
    EXPECT_EQ(HighestOpponentCard(), 0);
    // The taken card is passed over whatever its tag digit; of equal points the first slot is chosen; a
    // withheld card is no choice.
    fx::SetOppHand("5H KD.2 KS TC");
    game.TakenDiscard = fx::Card("KD.1");
    EXPECT_EQ(HighestOpponentCard(), 3);
    game.OppHand[3] = kWithheldCard;
    EXPECT_EQ(HighestOpponentCard(), 4);
    game.TakenDiscard = 0;
    EXPECT_EQ(HighestOpponentCard(), 2);
    game.TakenDiscard = fx::Card("2C.1");

    game.DecisionSkill = 3;
    Position("5H 9S KD 2C JS 3D", "AD");
    InitScenario();
    SeekScenarioDiscard();
    EXPECT_EQ(autoPlay.ScenarioLength, 3);
    EXPECT_EQ(autoPlay.Scenario[3].Cards[1], autoPlay.Scenario[3].Cards[2]);
    EXPECT_EQ(autoPlay.Scenario[3].Cards[3], 5);
    // After a meld step the plan throws the highest card, keeping the choice in Cards[2].
    InitScenario();
    autoPlay.ScenarioLength = 3;
    autoPlay.Scenario[3].Kind = stepNewSet;
    SeekScenarioDiscard();
    EXPECT_EQ(fx::Name(autoPlay.Scenario[4].Cards[1]), "KD");
    EXPECT_NE(autoPlay.Scenario[4].Cards[2], 0);
}
