#include "ai_support.h"

#include <algorithm>
#include <vector>

#include "game/cardctrl.h"
#include "shell/random.h"

using namespace aitest;

// The computer may use what it has seen: its own hand, the pile, the melds and the cards the player took from
// the pile. Where the other cards lie, between the stock and the player's hand, must not change any decision.

namespace {

// A small generator of positions, independent of the game's generator.
struct Positions {
    unsigned long long state;
    explicit Positions(unsigned long long seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    int Next(int n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<unsigned long long>(n));
    }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[Next(i + 1)]);
    }
};

struct Position {
    std::vector<int> opp;     // the computer's hand (codes with tags)
    std::vector<int> player;  // the player's hand
    std::vector<int> pile;    // bottom first
    std::vector<int> stock;   // top first
    int turn = 1;
    int round = 1;
    int oppScore = 0;
    int playerScore = 0;
};

Position MakePosition(Positions& gen, int oppCards) {
    std::vector<int> ids;
    for (int id = 1; id <= 52; ++id) ids.push_back(id);
    gen.Shuffle(ids);
    Position p;
    size_t at = 0;
    for (int i = 0; i < oppCards; ++i) p.opp.push_back(ids[at++] * 10 + (gen.Next(4) == 0 ? 2 : 0));
    const int shown = gen.Next(4);
    for (int i = 0; i < 10; ++i) p.player.push_back(ids[at++] * 10 + (i < shown ? 2 : 0));
    const int pileCards = 1 + gen.Next(18);
    for (int i = 0; i < pileCards; ++i) p.pile.push_back(ids[at++] * 10 + 1);
    while (at < ids.size()) p.stock.push_back(ids[at++] * 10);
    // Short stocks too, down to a single card.
    const int keep = 1 + gen.Next(static_cast<int>(p.stock.size()));
    p.stock.resize(keep);
    p.turn = 1 + gen.Next(20);
    p.round = 1 + gen.Next(4);
    p.oppScore = gen.Next(100);
    p.playerScore = gen.Next(100);
    return p;
}

// The same position with the unseen cards (the player's unshown cards and the stock) dealt out again; with
// keepTop the next stock card stays where it is (the computer sees it once it draws it).
Position Reshuffled(const Position& p, Positions& gen, bool keepTop = false) {
    Position q = p;
    const size_t first = keepTop ? 1 : 0;
    std::vector<int> unseen;
    for (int c : p.player)
        if (c % 10 == 0) unseen.push_back(c);
    for (size_t i = first; i < p.stock.size(); ++i) unseen.push_back(p.stock[i]);
    gen.Shuffle(unseen);
    size_t at = 0;
    for (int& c : q.player)
        if (c % 10 == 0) c = unseen[at++];
    for (size_t i = first; i < q.stock.size(); ++i) q.stock[i] = unseen[at++];
    return q;
}

std::string Join(const std::vector<int>& codes) { return fx::Names(codes); }

void Load(const Position& p, int skill) {
    ResetAll();
    game.DecisionSkill = skill;
    game.TurnOwner = SeatOpponent;
    game.PlayStatus = 5;
    game.TurnNo = p.turn;
    game.RoundNo = p.round;
    game.OppGameScore = p.oppScore;
    game.PlayerGameScore = p.playerScore;
    fx::SetOppHand(Join(p.opp));
    fx::SetPlayerHand(Join(p.player));
    fx::SetPile(Join(p.pile));
    SetStockTop(Join(p.stock));
    // The same draws for both positions at the random levels.
    ResetRandom();
    SetSeedClock([] { return 4321.5; });
}

std::string Decide(const Position& p, int skill) {
    Load(p, skill);
    std::string out = ShouldWeTakeDiscard(true) ? "take" : "stock";
    Load(p, skill);
    out += " / " + std::to_string(SelectOppDiscard()) + " " + fx::Name(game.OppHand[oppnent.DiscardSlot]);
    return out;
}

std::string Plan(const Position& p, int skill) {
    Load(p, skill);
    InitScenario();
    BuildOpponentScenario();
    RationalizeScenario();
    CheckScenario();
    return PlanText();
}

// One whole turn of the computer: what it threw, laid down and kept.
std::string Turn(const Position& p, int skill) {
    Load(p, skill);
    prefs.OpponentSkill = skill;
    game.UpcardOffer = 999;
    game.TookDiscard = 0;
    OpponentsTurn();
    std::string out = fx::PileText() + " / " + fx::MeldsText() + " / " + std::to_string(game.Knocker) + " / ";
    std::vector<int> kept;
    for (int i = 1; i <= game.OppSlots; ++i)
        if (game.OppHand[i] != EmptySlot) kept.push_back(game.OppHand[i]);
    std::sort(kept.begin(), kept.end());
    return out + fx::Names(kept);
}

}  // namespace

class Fairness : public AiTest {
protected:
    void TearDown() override { SetSeedClock(nullptr); }
};

TEST_F(Fairness, TakeAndDiscardIgnoreWhereTheUnseenCardsLie) {
    Positions gen(17);
    for (int n = 0; n < 150; ++n) {
        const Position p = MakePosition(gen, 10);
        const Position q = Reshuffled(p, gen);
        for (int skill = 0; skill <= 5; ++skill)
            ASSERT_EQ(Decide(p, skill), Decide(q, skill)) << "position " << n << " skill " << skill;
    }
}

TEST_F(Fairness, PlanIgnoresWhereTheUnseenCardsLie) {
    Positions gen(29);
    for (int n = 0; n < 100; ++n) {
        const Position p = MakePosition(gen, 11);
        const Position q = Reshuffled(p, gen);
        for (int skill = 0; skill <= 5; ++skill)
            ASSERT_EQ(Plan(p, skill), Plan(q, skill)) << "position " << n << " skill " << skill;
    }
}

TEST_F(Fairness, WholeTurnIgnoresWhereTheUnseenCardsLie) {
    Positions gen(41);
    for (int n = 0; n < 80; ++n) {
        Position p = MakePosition(gen, 10);
        if (p.stock.size() < 3) continue;  // a late discard would void the round
        p.turn = 2 + n % 14;
        const Position q = Reshuffled(p, gen, true);
        for (int skill = 0; skill <= 5; ++skill)
            ASSERT_EQ(Turn(p, skill), Turn(q, skill)) << "position " << n << " skill " << skill;
    }
}
