#pragma once
// The least deadwood of a hand by an exact search over card bitmasks: every way of splitting the hand into
// melds and loose cards is weighed. Card identity n (1..52) is bit n - 1.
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
