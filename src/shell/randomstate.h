#pragma once
// The state of the module of random.h, apart from its procedures.
#include <cstdint>

struct RandomState {
    std::uint64_t s[4];
};

extern RandomState randomState;
