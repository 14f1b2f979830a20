// The exact best-deadwood search against a plain brute force, and the player's deadwood count against both.
#include "game/ai/bestdeadwood.h"

#include "game/ai/autoplaystate.h"
#include "game/ai/hintsstate.h"
#include "game/ai/oppnentstate.h"
#include "game/ai/playerside.h"
#include "game/gamestate.h"
#include "game/undostate.h"
#include "prefs/prefsstate.h"
#include "support/fixtures.h"
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

namespace {

// ---- A brute force that knows nothing of the search: every subset holding the lowest card is tried as a meld.

bool ValidMeld(const std::vector<int>& ids, const MeldRules& rules) {
    // Besides ruling out short melds, this guards the reads of ids[0] below.
    if (ids.size() < 3) return false;
    // Ids run from 1 to 52 in blocks of thirteen per suit: id 13 is value 13 of suit 0, and id 14
    // is value 1 of suit 1.
    auto suit = [](int id) { return (id - 1) / 13; };
    auto value = [](int id) { return (id - 1) % 13 + 1; };
    bool sameValue = true, sameSuit = true;
    for (int id : ids) {
        sameValue = sameValue && value(id) == value(ids[0]);
        sameSuit = sameSuit && suit(id) == suit(ids[0]);
    }
    // Different cards of one value cannot share a suit, so a group of equal values is a set or
    // nothing and never needs the run test.
    if (sameValue) return !rules.RunsOnly;
    if (!sameSuit || rules.SetsOnly) return false;
    // The Ace is tried as 1 and, where the rules allow, as 14. Queen, King, Ace fails as 1 12 13
    // but passes as 12 13 14; King, Ace, Two fails both ways, so runs do not go round the corner.
    for (const bool aceHigh : {false, true}) {
        if (aceHigh && !rules.AceHigh) continue;
        std::vector<int> v;
        for (int id : ids) v.push_back(aceHigh && value(id) == 1 ? 14 : value(id));
        std::sort(v.begin(), v.end());
        bool run = true;
        for (size_t i = 1; i < v.size(); ++i) run = run && v[i] == v[i - 1] + 1;
        if (run) return true;
    }
    return false;
}

// An Ace counts 1 and the court cards are capped: id 13 has value 13 and counts 10.
int CardPoints(int id) { return std::min((id - 1) % 13 + 1, 10); }

int BruteBest(std::vector<int> cards, const MeldRules& rules) {
    // The first card is either loose or in exactly one meld with some of the others. Trying both
    // and recursing on what is left covers every way to split the hand, and the empty hand ends
    // the recursion at 0.
    if (cards.empty()) return 0;
    const int first = cards[0];
    std::vector<int> rest(cards.begin() + 1, cards.end());
    int best = CardPoints(first) + BruteBest(rest, rules);
    const unsigned n = static_cast<unsigned>(rest.size());
    // Each bit of pick stands for one card of rest. With three cards left, pick 5 (binary 101)
    // puts the first and third into the meld and leaves the second.
    for (unsigned pick = 1; pick < (1u << n); ++pick) {
        // The first card is already in the meld, so at least two more are needed to make three.
        if (std::popcount(pick) < 2) continue;
        std::vector<int> meld{first}, left;
        for (unsigned i = 0; i < n; ++i) ((pick >> i & 1u) ? meld : left).push_back(rest[i]);
        if (ValidMeld(meld, rules)) best = std::min(best, BruteBest(left, rules));
    }
    return best;
}

int BruteBestAfterDiscard(const std::vector<int>& cards, const MeldRules& rules) {
    // Higher than any real total, since eleven cards count at most 110; the first discard tried
    // replaces it.
    int best = 999;
    for (size_t d = 0; d < cards.size(); ++d) {
        std::vector<int> left = cards;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(d));
        best = std::min(best, BruteBest(left, rules));
    }
    return best;
}

CardMask MaskOf(const std::vector<int>& ids) {
    CardMask m = 0;
    for (int id : ids) m |= CardBit(id);
    return m;
}

// Random hands: plain deals, and hands built from runs and sets with a few loose cards.
std::vector<int> RandomHand(std::mt19937& rng, int size, bool meldRich) {
    std::vector<int> pack(52);
    for (int i = 0; i < 52; ++i) pack[static_cast<size_t>(i)] = i + 1;
    std::shuffle(pack.begin(), pack.end(), rng);
    if (!meldRich) return {pack.begin(), pack.begin() + size};
    std::vector<bool> used(53, false);
    std::vector<int> hand;
    // Drops repeated cards and anything beyond size, so the generators below may overlap or
    // overshoot without spoiling the hand.
    auto add = [&](int id) {
        if (static_cast<int>(hand.size()) < size && !used[static_cast<size_t>(id)]) {
            used[static_cast<size_t>(id)] = true;
            hand.push_back(id);
        }
    };
    // Stopping two short of size leaves room for loose cards. A long run may still fill that room,
    // so the pack supplies between none and two.
    while (static_cast<int>(hand.size()) < size - 2) {
        if (rng() % 2) {
            const int s = static_cast<int>(rng() % 4), start = static_cast<int>(rng() % 13), len = 3 + static_cast<int>(rng() % 4);
            // The run wraps past the King: start 11 and length 4 give Queen, King, Ace, Two. Hands
            // therefore also hold sequences that count only with a high Ace, or only in part.
            for (int k = 0; k < len; ++k) add(13 * s + (start + k) % 13 + 1);
        } else {
            // Each suit of the value joins with a chance of three in four, so full sets, sets of
            // three and mere pairs all occur.
            const int v = static_cast<int>(rng() % 13);
            for (int s = 0; s < 4; ++s)
                if (rng() % 4) add(13 * s + v + 1);
        }
    }
    // The pack is already shuffled, so walking it from the front adds random cards until the hand
    // is full.
    for (int id : pack) add(id);
    std::shuffle(hand.begin(), hand.end(), rng);
    return hand;
}

std::vector<int> Ids(const std::string& text) {
    std::vector<int> out;
    for (int code : fx::Cards(text)) out.push_back(code / 10);
    return out;
}

std::string HandText(const std::vector<int>& ids) {
    std::vector<int> codes;
    for (int id : ids) codes.push_back(id * 10);
    return fx::Names(codes);
}

}  // namespace

TEST(BestDeadwood, MatchesTheBruteForceUnderEveryRule) {
    // The plain rules come first, then each of the three flags raised alone.
    const MeldRules ruleSets[] = {{false, false, false}, {true, false, false}, {false, true, false},
                                  {false, false, true}};
    // A fixed seed repeats the same number sequence on every run, so a failing hand can be met
    // again with the same standard library.
    std::mt19937 rng(20261217);
    for (const MeldRules& rules : ruleSets) {
        for (int k = 0; k < 600; ++k) {
            // Size alternates with k while every third hand is a plain deal, so both sizes meet
            // both kinds of hand: k = 0 is a plain ten, k = 3 a plain eleven.
            const int size = k % 2 ? 11 : 10;
            const std::vector<int> hand = RandomHand(rng, size, k % 3 != 0);
            SCOPED_TRACE(HandText(hand));
            EXPECT_EQ(BestDeadwood(MaskOf(hand), rules), BruteBest(hand, rules));
            if (size == 11) {
                EXPECT_EQ(BestDeadwoodAfterDiscard(MaskOf(hand), rules), BruteBestAfterDiscard(hand, rules));
            }
        }
    }
}

namespace {

// The brute force again, weighing only the melds that hold one of the cores (all melds with no list), a free
// card loose at no points.
int BruteFloor(std::vector<int> cards, const MeldRules& rules, const std::vector<CardMask>* cores, CardMask free) {
    if (cards.empty()) return 0;
    const int first = cards[0];
    std::vector<int> rest(cards.begin() + 1, cards.end());
    // A free card costs nothing when left loose, yet it can still be used in a meld below.
    int best = (free & CardBit(first) ? 0 : CardPoints(first)) + BruteFloor(rest, rules, cores, free);
    const unsigned n = static_cast<unsigned>(rest.size());
    for (unsigned pick = 1; pick < (1u << n); ++pick) {
        if (std::popcount(pick) < 2) continue;
        std::vector<int> meld{first}, left;
        for (unsigned i = 0; i < n; ++i) ((pick >> i & 1u) ? meld : left).push_back(rest[i]);
        if (!ValidMeld(meld, rules)) continue;
        const CardMask m = MaskOf(meld);
        // No list at all admits every meld, while an empty list admits none, because the loop then
        // finds no core to hold. In that case the result is simply the points of all cards that
        // are not free.
        bool holds = cores == nullptr;
        for (size_t c = 0; cores != nullptr && c < cores->size() && !holds; ++c)
            holds = (m & (*cores)[c]) == (*cores)[c];
        if (holds) best = std::min(best, BruteFloor(left, rules, cores, free));
    }
    return best;
}

int BruteFloorAfterDiscard(const std::vector<int>& cards, const MeldRules& rules, const std::vector<CardMask>* cores,
                           CardMask free) {
    // A hand that already comes to 0 stays at 0 without a forced discard. Nine cards in three
    // melds of three would otherwise have to break one of them and could leave two cards over.
    if (BruteFloor(cards, rules, cores, free) == 0) return 0;
    int best = 999;
    for (size_t d = 0; d < cards.size(); ++d) {
        std::vector<int> left = cards;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(d));
        best = std::min(best, BruteFloor(left, rules, cores, free));
    }
    return best;
}

}  // namespace

TEST(BestDeadwood, FloorsAroundCoresWithFreeCardsMatchTheBruteForce) {
    // Unlike the first test, the last entry raises two flags together, so a high Ace is also tried
    // in combination with another rule.
    const MeldRules ruleSets[] = {{false, false, false}, {true, false, false}, {false, true, false},
                                  {true, false, true}};
    std::mt19937 rng(20261218);
    for (const MeldRules& rules : ruleSets) {
        for (int k = 0; k < 150; ++k) {
            const std::vector<int> hand = RandomHand(rng, k % 2 ? 11 : 10, k % 4 != 0);
            // Up to two disjoint three-card melds of the hand as the cores.
            std::vector<CardMask> cores;
            // Collects the cards of the cores chosen so far, which keeps the second core disjoint
            // from the first.
            CardMask taken = 0;
            for (size_t a = 0; a < hand.size(); ++a)
                for (size_t b = a + 1; b < hand.size(); ++b)
                    for (size_t c = b + 1; c < hand.size(); ++c) {
                        const CardMask m = MaskOf({hand[a], hand[b], hand[c]});
                        // The random draw comes before the meld test, so it is also spent on
                        // triples that are no meld. Reordering these conditions would change every
                        // later hand of the sequence.
                        if (cores.size() < 2 && !(m & taken) && rng() % 3 == 0 &&
                            ValidMeld({hand[a], hand[b], hand[c]}, rules)) {
                            cores.push_back(m);
                            taken |= m;
                        }
                    }
            // Only every third hand has free cards, each card with a chance of one in four; the
            // other hands check the plain points.
            CardMask free = 0;
            for (int id : hand)
                if (k % 3 == 0 && rng() % 4 == 0) free |= CardBit(id);
            SCOPED_TRACE(HandText(hand) + " cores " + std::to_string(cores.size()) + " free " + std::to_string(free));
            HandMeldList list;
            // One load serves all four questions below: with and without a discard, over all melds
            // and over those holding a core.
            list.Load(MaskOf(hand), rules, free);
            EXPECT_EQ(list.Least(false), BruteFloor(hand, rules, nullptr, free));
            EXPECT_EQ(list.Least(true), BruteFloorAfterDiscard(hand, rules, nullptr, free));
            // Without cores the count passed is 0, and the brute force gets an empty list rather
            // than a null one, so both sides must then use no meld.
            EXPECT_EQ(list.LeastWith(cores.data(), static_cast<int>(cores.size()), false),
                      BruteFloor(hand, rules, &cores, free));
            EXPECT_EQ(list.LeastWith(cores.data(), static_cast<int>(cores.size()), true),
                      BruteFloorAfterDiscard(hand, rules, &cores, free));
        }
    }
}

TEST(BestDeadwood, KnownHands) {
    const MeldRules rules;
    const auto ids = Ids;
    // The Queen of Diamonds has to stay in the run from Seven to King; the other three Queens form
    // the set.
    EXPECT_EQ(BestDeadwood(MaskOf(ids("QC 7D 8D 9D TD JD QD KD QS QH")), rules), 0);
    // Keeping both runs leaves the Four of Hearts for 4. Three Fours, Ace to Three of Clubs and
    // Five to Seven of Diamonds leave only the Three of Diamonds for 3.
    EXPECT_EQ(BestDeadwood(MaskOf(ids("AC 2C 3C 4C 3D 4D 5D 6D 7D 4H")), rules), 3);
    // With a low Ace nothing joins Queen, King and Ace: 10 + 10 + 1 + 2 = 23. The high Ace of the
    // next check makes them a run and leaves the Two.
    EXPECT_EQ(BestDeadwood(MaskOf(ids("QD KD AD 5C 6C 7C 9S 9H 9C 2H")), rules), 23);
    EXPECT_EQ(BestDeadwood(MaskOf(ids("QD KD AD 5C 6C 7C 9S 9H 9C 2H")), MeldRules{true, false, false}), 2);
    EXPECT_EQ(BestDeadwoodAfterDiscard(MaskOf(ids("QD KD AD 5C 6C 7C 9S 9H 9C 2H KS")), MeldRules{true, false, false}), 2);
    // The melds have four, four and three cards, so the discard must come from one of the fours to
    // leave 0.
    EXPECT_EQ(BestDeadwoodAfterDiscard(MaskOf(ids("5C 6C 7C 8C 9S 9H 9C 9D KS KH KD")), rules), 0);
}

namespace {

class PlayerDeadwood : public ::testing::Test {
protected:
    // These states are global, so whatever an earlier test left in them must be cleared before the
    // count runs.
    void SetUp() override {
        game = {};
        prefs = {};
        autoPlay = {};
        oppnent = {};
        hints = {};
        playerSide = {};
        undo = {};
    }

    // The player holds hand; the opponent ten other cards, one card on the pile, the rest in the stock.
    void Deal(const std::vector<int>& hand, std::mt19937& rng) {
        // Cleared again for every hand, since one test deals 1500 of them and an eleventh card
        // must not linger into the next.
        game = {};
        game.KnockLevel = 10;
        game.TurnOwner = SeatPlayer;
        game.TurnNo = 6;
        game.DecisionSkill = 1;
        std::vector<int> rest;
        for (int id = 1; id <= 52; ++id)
            if (std::find(hand.begin(), hand.end(), id) == hand.end()) rest.push_back(id);
        std::shuffle(rest.begin(), rest.end(), rng);
        game.PlayerSlots = game.PlayerHeld = static_cast<int>(hand.size());
        for (size_t i = 0; i < hand.size(); ++i) game.PlayerHand[static_cast<int>(i) + 1] = hand[i] * 10;
        game.OppSlots = game.OppHeld = 10;
        for (int i = 0; i < 10; ++i) game.OppHand[i + 1] = rest[static_cast<size_t>(i)] * 10;
        game.DiscardTop = 1;
        // The last digit is a mark carried beside the card number; dividing by 10 drops it.
        game.DiscardPile[1] = rest[10] * 10 + 1;
        game.StockSize = 52;
        // The first eleven cards of rest are used up by the opponent and the pile. A ten-card hand
        // leaves 42, so the stock starts at 52 - 42 + 12 = 22 and its 31 cards end at 52; an
        // eleven-card hand starts it at 23.
        game.StockPtr = 52 - static_cast<int>(rest.size()) + 12;
        for (size_t i = 11; i < rest.size(); ++i) game.Deck[game.StockPtr + static_cast<int>(i) - 11] = rest[i] * 10;
        // Eleven cards mean the player has already drawn and still has to discard; ten mean the
        // draw is yet to come.
        if (hand.size() == 11) {
            game.PlayStatus = 3;
            game.TookDiscard = 1;
        } else {
            game.PlayStatus = 2;
            game.TookDiscard = 0;
        }
    }

    // Points of the cards the count's list calls deadwood (and the discard's when it is the extra card's).
    static int ListedDeadwood() {
        int pts = 0;
        for (int i = 1; i <= playerSide.DeadwoodListCount; ++i) {
            // An entry is the card number times ten plus a role digit, so the role is split off
            // before the points are looked up.
            const int e = playerSide.DeadwoodList[i];
            if (e % 10 == RoleDeadwood) pts += GetCardPoints(e / 10 * 10);
        }
        return pts;
    }
};

}  // namespace

TEST_F(PlayerDeadwood, TheTenCardCountIsTheBest) {
    std::mt19937 rng(803);
    const std::vector<std::vector<int>> known = {Ids("QC 7D 8D 9D TD JD QD KD QS QH"),
                                                 Ids("AC 2C 3C 4C 3D 4D 5D 6D 7D 4H")};
    for (int k = 0; k < 1500; ++k) {
        // The two known hands go first, then random ones, half of them rich in melds.
        const std::vector<int> hand = k < 2 ? known[static_cast<size_t>(k)] : RandomHand(rng, 10, k % 2 == 0);
        SCOPED_TRACE(HandText(hand));
        Deal(hand, rng);
        const int best = BestDeadwood(MaskOf(hand), CurrentMeldRules());
        // Stops the test at the first wrong total, where the roles would have little to add.
        ASSERT_EQ(DeadwoodCount(803), best);
        // The roles tell the same story as the figure.
        EXPECT_EQ(ListedDeadwood(), best);
    }
}

TEST_F(PlayerDeadwood, TheElevenCardCountLeavesOutTheBestDiscard) {
    std::mt19937 rng(800);
    for (int k = 0; k < 1500; ++k) {
        const std::vector<int> hand = RandomHand(rng, 11, k % 2 == 0);
        SCOPED_TRACE(HandText(hand));
        Deal(hand, rng);
        ASSERT_EQ(DeadwoodCount(800), BestDeadwoodAfterDiscard(MaskOf(hand), CurrentMeldRules()));
    }
}
