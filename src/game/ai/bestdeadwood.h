#pragma once
// The least deadwood of a hand by an exact search over card bitmasks: every way of splitting the hand into
// melds and loose cards is weighed. Card identity n (1..52) is bit n - 1.
#include <array>
#include <cstdint>

using CardMask = std::uint64_t;

inline constexpr CardMask CardBit(int identity) { return CardMask{1} << (identity - 1); }

// The meld rules the search follows (the preferences of the game in play by default).
struct MeldRules {
    bool AceHigh = false;   // Q K A is a run
    bool RunsOnly = false;  // no sets
    bool SetsOnly = false;  // no runs
};
MeldRules CurrentMeldRules();

// Least points left in the hand after its best melds.
int BestDeadwood(CardMask hand, const MeldRules& rules);
// Least points left after the best melds and the best discard of one loose card (or a card a meld can spare).
int BestDeadwoodAfterDiscard(CardMask hand, const MeldRules& rules);

// The melds of one hand, found once, for least-deadwood figures that count all of them or only some.
class HandMeldList {
public:
    // free: cards that count no points when loose (those that might go onto melds already on the table).
    void Load(CardMask hand, const MeldRules& rules, CardMask free = 0);
    // Least points left after the melds (afterDiscard: less the best discard, 0 when nothing need be left).
    int Least(bool afterDiscard) const;
    // The same counting only the melds that hold one of the cores (disjoint cards of the hand); 0 when the hand
    // had more melds than the list keeps.
    int LeastWith(const CardMask* cores, int coreCount, bool afterDiscard) const;

private:
    int Figure(bool every, const CardMask* cores, int coreCount, bool afterDiscard) const;
    CardMask hand_ = 0;
    CardMask free_ = 0;
    std::array<CardMask, 160> melds_{};
    int count_ = 0;
    bool complete_ = true;
};
