#pragma once
// The scoring types, the same numbers in the preferences, files and packets, and the type the options name.
enum ScoringTypes : int { stStandard = 0, stHollywood = 1, stSeries = 2 };

// The scoring type the options name: Hollywood before Series.
constexpr int ScoringTypeOf(bool hollywood, bool series) {
    if (hollywood) return stHollywood;
    if (series) return stSeries;
    return stStandard;
}
