#include "shell/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
std::vector<double> FirstDraws(double seed, int n) {
    ResetRandom();
    SeedRandom(seed);
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(Rnd());
    return out;
}
}  // namespace

// Saved games, tournament codes and online peers rely on these exact draws: a change here moves every deal.
TEST(Random, FirstDrawsArePinned) {
    struct Case {
        double seed;
        std::uint64_t bits[3];
    };
    const Case cases[] = {
        {0.0, {6432167370885482ULL, 6357974494786652ULL, 1016110531045378ULL}},
        {21.0, {2113027306667148ULL, 6015052295124626ULL, 3530489457849420ULL}},
        {1234567.0, {3149618153075151ULL, 8640514065502274ULL, 8756047297467229ULL}},
        {9876543210.0, {7597114173324183ULL, 6416940195360074ULL, 3844970090940390ULL}},
    };
    for (const Case& c : cases) {
        const auto d = FirstDraws(c.seed, 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "seed " << c.seed << " draw " << i);
            EXPECT_EQ(static_cast<std::uint64_t>(d[i] * 0x1.0p53), c.bits[i]);
        }
    }
}

TEST(Random, DrawsDependOnTheSeedAloneAfterAReset) {
    const auto a = FirstDraws(777.0, 50);
    // Draws and seeds in between do not matter once the generator is reset.
    SeedRandom(12.0);
    Rnd();
    EXPECT_EQ(FirstDraws(777.0, 50), a);
    EXPECT_NE(FirstDraws(778.0, 50), a);
    EXPECT_EQ(FirstDraws(-0.0, 5), FirstDraws(0.0, 5));
}

TEST(Random, SeedingWithoutResetMixesIntoTheState) {
    ResetRandom();
    SeedRandom(5.0);
    SeedRandom(5.0);
    const double twice = Rnd();
    EXPECT_NE(twice, FirstDraws(5.0, 1)[0]);
}

TEST(Random, DrawsLieInTheHalfOpenUnitInterval) {
    ResetRandom();
    SeedRandom(std::uint64_t{42});
    double lo = 1.0, hi = 0.0, sum = 0.0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double r = Rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        sum += r;
    }
    EXPECT_LT(lo, 0.001);
    EXPECT_GT(hi, 0.999);
    EXPECT_NEAR(sum / n, 0.5, 0.01);
}
