#pragma once
// The one pseudo-random generator of the program (shuffle, the computer's choices, music and phrase choice).
// After ResetRandom() and SeedRandom(v) the draws depend on v alone, the same on every machine and compiler.
#include <cstdint>

struct RandomState {
    std::uint64_t s[4];
};

extern RandomState randomState;

// Back to the fixed starting state.
void ResetRandom();
// Mixes a 64-bit value into the current state (after a reset: the sequence depends on the value alone).
void SeedRandom(std::uint64_t value);
// The same for a floating-point value (its exact bit pattern; -0.0 counts as 0.0).
void SeedRandom(double value);
// The next draw r, 0 <= r < 1, with 53 random bits.
double Rnd();
