#pragma once
// What the tests' player knows of gin: the melds a hand can make, its best partition into melds and deadwood,
// the discard that leaves the least deadwood, and whether a card extends a meld on the table.
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "game/cardcodes.h"
#include "game/gamestate.h"

namespace gin {

using Hand = std::vector<int>;  // card codes

inline std::vector<Hand> CandidateMelds(const Hand& hand) {
    std::vector<Hand> out;
    for (int v = 1; v <= 13; ++v) {
        Hand same;
        for (int c : hand)
            if (ValueOf(c) == v) same.push_back(c);
        if (same.size() >= 3) out.push_back(same);
        if (same.size() == 4)
            for (int skip = 0; skip < 4; ++skip) {
                Hand three;
                for (int i = 0; i < 4; ++i)
                    if (i != skip) three.push_back(same[i]);
                out.push_back(three);
            }
    }
    for (int s = 1; s <= 4; ++s) {
        int bySuit[14] = {};
        for (int c : hand)
            if (SuitOf(c) == s) bySuit[ValueOf(c)] = c;
        for (int lo = 1; lo <= 11; ++lo)
            for (int hi = lo + 2; hi <= 13; ++hi) {
                Hand run;
                for (int v = lo; v <= hi && bySuit[v]; ++v) run.push_back(bySuit[v]);
                if (static_cast<int>(run.size()) == hi - lo + 1) out.push_back(run);
            }
    }
    return out;
}

inline int Points(const Hand& cards) {
    int p = 0;
    for (int c : cards) p += GetCardPoints(c);
    return p;
}

struct Partition {
    std::vector<Hand> melds;
    Hand loose;
    int deadwood = 0;
};

inline Partition BestPartition(const Hand& hand) {
    const std::vector<Hand> candidates = CandidateMelds(hand);
    Partition best{{}, hand, Points(hand)};
    std::vector<Hand> chosen;
    const std::function<void(size_t, std::set<int>&)> search = [&](size_t from, std::set<int>& used) {
        Hand loose;
        for (int c : hand)
            if (!used.count(c)) loose.push_back(c);
        if (Points(loose) < best.deadwood) best = {chosen, loose, Points(loose)};
        for (size_t i = from; i < candidates.size(); ++i) {
            const Hand& m = candidates[i];
            if (std::any_of(m.begin(), m.end(), [&](int c) { return used.count(c) > 0; })) continue;
            for (int c : m) used.insert(c);
            chosen.push_back(m);
            search(i + 1, used);
            chosen.pop_back();
            for (int c : m) used.erase(c);
        }
    };
    std::set<int> used;
    search(0, used);
    return best;
}

inline Hand Without(Hand h, int card) {
    h.erase(std::find(h.begin(), h.end(), card));
    return h;
}

// The discard that leaves the least deadwood (the higher card on a tie), never the card just taken.
inline int BestDiscard(const Hand& hand, int keep, int* deadwood) {
    int best = 0, least = 1 << 20;
    for (int c : hand) {
        if (c == keep) continue;
        const int d = BestPartition(Without(hand, c)).deadwood;
        if (d < least || (d == least && GetCardPoints(c) > GetCardPoints(best))) {
            least = d;
            best = c;
        }
    }
    if (deadwood) *deadwood = least;
    return best;
}

// Whether a card extends a meld on the table.
inline bool Extends(const MeldRecord& m, int card) {
    if (m.Count < 3) return false;
    if (m.Kind == 3) return ValueOf(card) == m.High;
    if (SuitOf(card) != m.Suit) return false;
    return ValueOf(card) == m.Low - 1 || ValueOf(card) == m.High + 1;
}

}  // namespace gin
