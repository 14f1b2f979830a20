#include "game/ai/bestdeadwood.h"

#include <algorithm>
#include <array>
#include <bit>

#include "prefs/prefsstate.h"

namespace {

constexpr int kCards = 52;

constexpr std::array<int, kCards> kPoints = [] {
    std::array<int, kCards> p{};
    for (int b = 0; b < kCards; ++b) p[static_cast<size_t>(b)] = b % 13 + 1 > 10 ? 10 : b % 13 + 1;
    return p;
}();

// The melds of one hand, listed by their lowest card.
struct HandMelds {
    std::array<std::array<CardMask, 32>, kCards> byLow;  // only the first count[low] of a row are read
    std::array<std::uint8_t, kCards> count{};
    CardMask lows = 0;  // the cards some meld is listed under
    void Add(CardMask m) {
        const int low = std::countr_zero(m);
        lows |= CardMask{1} << low;
        auto& n = count[static_cast<size_t>(low)];
        if (n < byLow[0].size()) byLow[static_cast<size_t>(low)][n++] = m;
    }
};

void FindMelds(CardMask hand, const MeldRules& rules, HandMelds& out) {
    if (!rules.SetsOnly) {
        for (int s = 0; s < 4; ++s) {
            const unsigned row = static_cast<unsigned>(hand >> (13 * s)) & 0x1FFFu;
            // Positions 0..12 are A..K; position 13 is the ace above the king.
            const unsigned ext = rules.AceHigh ? row | ((row & 1u) << 13) : row;
            // The positions three cards in a row start from, lowest first.
            for (unsigned starts = ext & ext >> 1 & ext >> 2; starts != 0; starts &= starts - 1) {
                const int a = std::countr_zero(starts);
                int top = a + std::countr_one(ext >> a);  // one past the last card in a row from a
                if (a == 0 && top > 13) top = 13;         // the ace at both ends
                const CardMask base = CardMask{1} << (13 * s);
                CardMask m = base << a | base << (a + 1);
                for (int b = a + 2; b < top; ++b) {
                    m |= base << (b == 13 ? 0 : b);
                    out.Add(m);
                }
            }
        }
    }
    if (!rules.RunsOnly) {
        const auto rowOf = [&](int s) { return static_cast<unsigned>(hand >> (13 * s)) & 0x1FFFu; };
        const unsigned r0 = rowOf(0), r1 = rowOf(1), r2 = rowOf(2), r3 = rowOf(3);
        const unsigned four = r0 & r1 & r2 & r3;
        // The values held in three suits or more, lowest first.
        for (unsigned three = (r0 & r1 & (r2 | r3)) | (r2 & r3 & (r0 | r1)); three != 0; three &= three - 1) {
            const int v = std::countr_zero(three);
            CardMask all = 0;
            for (int s = 0; s < 4; ++s) all |= hand & CardMask{1} << (13 * s + v);
            out.Add(all);
            if (four >> v & 1u)
                for (int s = 0; s < 4; ++s) out.Add(all & ~(CardMask{1} << (13 * s + v)));
        }
    }
}

int Loose(CardMask m) {
    int pts = 0;
    while (m) {
        pts += kPoints[static_cast<size_t>(std::countr_zero(m))];
        m &= m - 1;
    }
    return pts;
}

// Points of a loose card; a free card counts none.
int Weight(int bit, CardMask free) { return free >> bit & 1 ? 0 : kPoints[static_cast<size_t>(bit)]; }

int Search(const HandMelds& melds, CardMask rest, CardMask free) {
    // The lowest cards no meld is listed under are loose whatever follows: they are counted in one go.
    int loose = 0;
    for (; rest != 0 && !(melds.lows & rest & -rest); rest &= rest - 1) loose += Weight(std::countr_zero(rest), free);
    if (rest == 0) return loose;
    const int low = std::countr_zero(rest);
    const CardMask bit = CardMask{1} << low;
    int best = Weight(low, free) + Search(melds, rest & ~bit, free);
    for (int i = 0; i < melds.count[static_cast<size_t>(low)] && best > 0; ++i) {
        const CardMask m = melds.byLow[static_cast<size_t>(low)][static_cast<size_t>(i)];
        if ((m & rest) == m) best = std::min(best, Search(melds, rest & ~m, free));
    }
    return loose + best;
}

// Least (loose points - highest loose card) over the arrangements that leave at least one card loose.
void SearchDiscard(const HandMelds& melds, CardMask rest, CardMask free, int loose, int highest, int& best) {
    for (;;) {
        if (rest == 0) {
            if (highest >= 0) best = std::min(best, loose - highest);
            return;
        }
        // Loose points less the highest never fall as cards are added: no arrangement below can do better.
        if (highest >= 0 && loose - highest >= best) return;
        const CardMask bit = rest & -rest;
        if (melds.lows & bit) break;
        // No meld is listed under the lowest card: it is loose, and the search goes on with the rest.
        const int p = Weight(std::countr_zero(rest), free);
        loose += p;
        highest = std::max(highest, p);
        rest &= ~bit;
    }
    const int low = std::countr_zero(rest);
    const CardMask bit = CardMask{1} << low;
    const int p = Weight(low, free);
    SearchDiscard(melds, rest & ~bit, free, loose + p, std::max(highest, p), best);
    for (int i = 0; i < melds.count[static_cast<size_t>(low)]; ++i) {
        const CardMask m = melds.byLow[static_cast<size_t>(low)][static_cast<size_t>(i)];
        if ((m & rest) == m) SearchDiscard(melds, rest & ~m, free, loose, highest, best);
    }
}

}  // namespace

MeldRules CurrentMeldRules() {
    return MeldRules{prefs.AceCanMeldHigh, prefs.RunMeldsOnly, prefs.SameRankMeldsOnly};
}

int BestDeadwood(CardMask hand, const MeldRules& rules) {
    HandMelds melds;
    FindMelds(hand, rules, melds);
    return Search(melds, hand, 0);
}

int BestDeadwoodAfterDiscard(CardMask hand, const MeldRules& rules) {
    if (hand == 0) return 0;
    HandMelds melds;
    FindMelds(hand, rules, melds);
    int best = Loose(hand);
    SearchDiscard(melds, hand, 0, 0, -1, best);
    return best;
}

void HandMeldList::Load(CardMask hand, const MeldRules& rules, CardMask free) {
    hand_ = hand;
    free_ = free;
    count_ = 0;
    complete_ = true;
    HandMelds melds;
    FindMelds(hand, rules, melds);
    for (CardMask lows = melds.lows; lows != 0; lows &= lows - 1) {
        const int low = std::countr_zero(lows);
        const int n = melds.count[static_cast<size_t>(low)];
        if (n == static_cast<int>(melds.byLow[0].size())) complete_ = false;  // the row may have dropped some
        for (int i = 0; i < n; ++i) {
            if (count_ == static_cast<int>(melds_.size())) {
                complete_ = false;
                return;
            }
            melds_[static_cast<size_t>(count_++)] = melds.byLow[static_cast<size_t>(low)][static_cast<size_t>(i)];
        }
    }
}

int HandMeldList::Figure(bool every, const CardMask* cores, int coreCount, bool afterDiscard) const {
    HandMelds melds;
    CardMask allowed = 0;
    for (int i = 0; i < count_; ++i) {
        const CardMask m = melds_[static_cast<size_t>(i)];
        if (!every) {
            bool holds = false;
            for (int c = 0; c < coreCount && !holds; ++c) holds = (m & cores[c]) == cores[c];
            if (!holds) continue;
        }
        melds.Add(m);
        allowed |= m;
    }
    // Cards no counted meld can take stay loose whatever the arrangement.
    const CardMask fixed = hand_ & ~allowed & ~free_;
    const CardMask rest = hand_ & allowed;
    const int least = Loose(fixed) + Search(melds, rest, free_);
    if (!afterDiscard || least == 0) return least;
    // The cards outside every meld are loose in every arrangement: the search starts with them.
    int best = Loose(hand_ & ~free_);
    const CardMask outside = hand_ & ~allowed;
    int highest = -1;
    for (CardMask m = outside; m != 0; m &= m - 1) highest = std::max(highest, Weight(std::countr_zero(m), free_));
    SearchDiscard(melds, rest, free_, Loose(fixed), highest, best);
    return best;
}

int HandMeldList::Least(bool afterDiscard) const {
    if (!complete_) return 0;
    return Figure(true, nullptr, 0, afterDiscard);
}

int HandMeldList::LeastWith(const CardMask* cores, int coreCount, bool afterDiscard) const {
    if (!complete_) return 0;
    return Figure(false, cores, coreCount, afterDiscard);
}
