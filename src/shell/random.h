#pragma once
// The one pseudo-random generator of the program (shuffle, the computer's choices, music and phrase choice).
// After ResetRandom() and SeedRandom(v) the draws depend on v alone, the same on every machine and compiler.
#include <cstdint>
#include <functional>

#include "shell/randomstate.h"

namespace random_detail {
inline std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// xoshiro256** (inline: the searches draw thousands of times a round)
inline std::uint64_t Next(RandomState& r) {
    const std::uint64_t result = Rotl(r.s[1] * 5, 7) * 9;
    const std::uint64_t t = r.s[1] << 17;
    r.s[2] ^= r.s[0];
    r.s[3] ^= r.s[1];
    r.s[1] ^= r.s[2];
    r.s[0] ^= r.s[3];
    r.s[2] ^= t;
    r.s[3] = Rotl(r.s[3], 45);
    return result;
}
}  // namespace random_detail

// Back to the fixed starting state.
void ResetRandom();
// Mixes a 64-bit value into the current state (after a reset: the sequence depends on the value alone).
void SeedRandom(std::uint64_t value);
// The same for a floating-point value (its exact bit pattern; -0.0 counts as 0.0).
void SeedRandom(double value);
// The next draw r, 0 <= r < 1, with 53 random bits.
inline double Rnd() { return static_cast<double>(random_detail::Next(randomState) >> 11) * 0x1.0p-53; }

// The clock fresh seeds come from: seconds since midnight with their fraction. Tests replace it (empty: the real
// clock back).
using SeedClock = std::function<double()>;
SeedClock SetSeedClock(SeedClock clock);
// The seed clock held at the number TAVOLINE_SEED_CLOCK names (seconds since midnight), read once at the start
// of the program, so that a test's runs of the real program deal and decide alike; unset or not a number in
// 0..86400: the real clock. True when it was fixed.
bool FixSeedClockFromEnvironment();
// The seed clock's reading now.
double SeedClockNow();
// Seeds the generator from that clock (the computer's random choices).
void RandomizeFromClock();
