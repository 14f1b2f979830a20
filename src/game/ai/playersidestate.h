#pragma once
// The state of the module of playerside.h, apart from its procedures.
#include "platform/checked.h"

// Role digits of the deadwood list.
inline constexpr int RoleMelded = 1;
inline constexpr int RoleDiscard = 2;
inline constexpr int RoleDeadwood = 3;

struct PlayerSideState {
    // One entry per card of the player's hand in slot order (gaps skipped): identity x 10 + role digit.
    Checked<int, 0, 15> DeadwoodList;
    int DeadwoodListCount = 0;
    bool DeadwoodCounting = false;  // a deadwood count is running
    bool DiscardToCome = false;     // the running count leaves out the discard the player still has to make
};
extern PlayerSideState playerSide;
