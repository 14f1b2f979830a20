#include "game/ai/bestdeadwood.h"

#include <algorithm>
#include <array>
#include <bit>

#include "prefs/prefs.h"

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
    void Add(CardMask m) {
        const int low = std::countr_zero(m);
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
            const int top = rules.AceHigh ? 14 : 13;
            for (int a = 0; a + 2 < top; ++a) {
                if (!(ext >> a & 1u)) continue;
                CardMask m = 0;
                for (int b = a; b < top && (ext >> b & 1u); ++b) {
                    if (b == 13 && a == 0) break;  // the ace at both ends
                    m |= CardMask{1} << (13 * s + (b == 13 ? 0 : b));
                    if (b - a >= 2) out.Add(m);
                }
            }
        }
    }
    if (!rules.RunsOnly) {
        for (int v = 0; v < 13; ++v) {
            CardMask all = 0;
            int n = 0;
            for (int s = 0; s < 4; ++s) {
                const CardMask bit = CardMask{1} << (13 * s + v);
                if (hand & bit) {
                    all |= bit;
                    ++n;
                }
            }
            if (n < 3) continue;
            out.Add(all);
            if (n == 4)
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
    if (rest == 0) return 0;
    const int low = std::countr_zero(rest);
    const CardMask bit = CardMask{1} << low;
    int best = Weight(low, free) + Search(melds, rest & ~bit, free);
    for (int i = 0; i < melds.count[static_cast<size_t>(low)] && best > 0; ++i) {
        const CardMask m = melds.byLow[static_cast<size_t>(low)][static_cast<size_t>(i)];
        if ((m & rest) == m) best = std::min(best, Search(melds, rest & ~m, free));
    }
    return best;
}

// Least (loose points - highest loose card) over the arrangements that leave at least one card loose.
void SearchDiscard(const HandMelds& melds, CardMask rest, CardMask free, int loose, int highest, int& best) {
    if (rest == 0) {
        if (highest >= 0) best = std::min(best, loose - highest);
        return;
    }
    // Loose points less the highest never fall as cards are added: no arrangement below can do better.
    if (highest >= 0 && loose - highest >= best) return;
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
    for (int low = 0; low < kCards; ++low) {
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
    int best = Loose(hand_ & ~free_);
    SearchDiscard(melds, hand_, free_, 0, -1, best);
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
