#include "ai_support.h"

#include "game/cardctrl.h"
#include "game/scoring/scoresheet.h"
#include "shell/random.h"
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

using namespace aitest;

// Whole rounds: the test plays a plain player (draw from the stock, throw the highest card), the computer plays
// its own turns, until the computer knocks or the stock runs low. Every card stays in exactly one place.

namespace {

void Deal(int seed, bool opponentStarts) {
    ResetRandom();
    SeedRandom(static_cast<std::uint64_t>(seed) * 7919u);
    std::vector<int> ids;
    for (int id = 1; id <= 52; ++id) ids.push_back(id);
    for (int i = 51; i > 0; --i) std::swap(ids[i], ids[static_cast<int>(Rnd() * (i + 1))]);
    for (int p = 1; p <= 52; ++p) game.Deck[p] = ids[p - 1] * 10;
    game.StockSize = 52;
    for (int i = 1; i <= 10; ++i) {
        game.PlayerHand[i] = game.Deck[2 * i - 1];
        game.OppHand[i] = game.Deck[2 * i];
    }
    game.PlayerSlots = game.PlayerHeld = game.OppSlots = game.OppHeld = 10;
    game.PlayerGaps = game.OppGaps = 0;
    game.DiscardPile[1] = game.Deck[21];
    game.DiscardTop = 1;
    game.Upcard = game.DiscardPile[1];
    game.StockPtr = 22;
    game.TurnNo = 1;
    game.KnockLevel = 10;
    game.UpcardOffer = opponentStarts ? 0 : 999;
    game.TookDiscard = 0;
}

// The player's turn: the stock card in, the highest-point card out.
void PlayerTurn() {
    game.PlayerHand[++game.PlayerSlots] = game.Deck[game.StockPtr++];
    game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
    int worst = 0;
    for (int i = 1; i <= game.PlayerSlots; ++i)
        if (game.PlayerHand[i] != EmptySlot &&
            (worst == 0 || GetCardPoints(game.PlayerHand[i]) > GetCardPoints(game.PlayerHand[worst])))
            worst = i;
    game.DiscardPile[++game.DiscardTop] = game.PlayerHand[worst] / 10 * 10;
    game.PlayerHand[worst] = EmptySlot;
    game.PlayerGaps += 1;
    game.PlayerHeld = game.PlayerSlots - game.PlayerGaps;
    game.TurnNo += 1;
    game.TookDiscard = 0;
    game.PlayStatus = 5;
}

// Every meld on the table is a set of one value or a run of one suit in sequence, with its record's fields right.
std::string MeldsCheck() {
    std::string why;
    for (int m = 1; m <= game.MeldCount; ++m) {
        const MeldRecord& r = game.MeldTable[m];
        std::vector<int> cards;
        for (int k = 1; k <= r.Count; ++k) cards.push_back(r.Cards[k]);
        const std::string name = fx::Names(cards);
        if (r.Count < 3) why += name + ": short; ";
        if (r.Kind == MeldSet && prefs.RunMeldsOnly) why += name + ": set under runs only; ";
        if (r.Kind != MeldSet && prefs.SameRankMeldsOnly) why += name + ": run under sets only; ";
        if (r.Kind == MeldRun && !prefs.AceCanMeldHigh && ValueOf(r.Cards[1]) == 1) why += name + ": high ace; ";
        if (r.Kind == MeldSet) {
            for (int c : cards)
                if (ValueOf(c) != r.Low) why += name + ": mixed set; ";
            if (r.Count > 4) why += name + ": long set; ";
            continue;
        }
        // A run, highest first; an ace counts 14 in a kind-5 run.
        auto value = [&](int c) { return ValueOf(c) == 1 && r.Kind == MeldRun ? 14 : ValueOf(c); };
        for (size_t k = 0; k < cards.size(); ++k) {
            if (SuitOf(cards[k]) != r.Suit) why += name + ": mixed suit; ";
            if (k > 0 && value(cards[k]) != value(cards[k - 1]) - 1) why += name + ": gap; ";
        }
        if (value(cards.front()) != r.High || value(cards.back()) != r.Low) why += name + ": ends; ";
    }
    return why;
}

}  // namespace

class WholeRound : public AiTest {};

TEST_F(WholeRound, EveryLevelPlaysToAKnockOrTheEndOfTheStock) {
    for (int skill = 0; skill <= 5; ++skill) {
        int knocks = 0;
        for (int seed = 1; seed <= 40; ++seed) {
            ResetAll();
            SetSeedClock([seed] { return 100.0 + seed; });
            prefs.OpponentSkill = skill;
            // The rule options in turn: aces high, runs only, sets only; Double Gin now and then.
            prefs.AceCanMeldHigh = seed % 4 == 1;
            prefs.RunMeldsOnly = seed % 4 == 2;
            prefs.SameRankMeldsOnly = seed % 4 == 3;
            prefs.DoubleGin = seed % 5 == 0;
            AnswerBoxes(3);  // "No" to the declined up-card
            const bool opponentStarts = seed % 2 == 0;
            Deal(seed, opponentStarts);
            if (!opponentStarts) PlayerTurn();
            for (int turn = 0; turn < 40; ++turn) {
                OpponentsTurn();
                ASSERT_EQ(CardPlaces(), "") << "skill " << skill << " seed " << seed << " turn " << turn;
                ASSERT_EQ(MeldsCheck(), "") << "skill " << skill << " seed " << seed << " turn " << turn;
                if (game.OppDiscarded) break;  // the round was voided and dealt again
                if (game.Knocker == SeatOpponent) {
                    EXPECT_EQ(game.PlayStatus, 3);
                    if (game.OppHeld == 0) {
                        EXPECT_EQ(game.KnockMeldCount, game.MeldCount);
                    }
                    EXPECT_LE(PointsInOpponentHand(), game.KnockLevel);
                    ++knocks;
                    break;
                }
                ASSERT_EQ(game.PlayStatus, 2) << "skill " << skill << " seed " << seed;
                ASSERT_EQ(game.OppHeld, 10);
                ASSERT_EQ(game.MeldCount, 0);
                if (game.StockPtr > 50) break;
                PlayerTurn();
            }
        }
        // Against a player who never melds, every level but the random one knocks in most rounds.
        EXPECT_GT(knocks, skill == 0 ? 0 : 25) << "skill " << skill;
    }
    SetSeedClock(nullptr);
}
