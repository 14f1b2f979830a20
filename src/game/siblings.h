#pragma once
// The maker's card games a player can switch to, by their number 1 to 8 (2 is this game).
#include <QString>

struct SiblingGame {
    const char* name;          // the game's own name, as its window title carries it after the maker's
    const char* program;       // the program file, beside this one or on the search path
    const char* extension;     // its scoreboards' file extension
    const char* announcement;  // spoken by the host when the switch begins
};

// The row of a game number; nullptr outside 1 to 8.
const SiblingGame* SiblingRow(int target);
// "Velmorand " and the game's name, as the confirmation and the menus show it; empty outside 1 to 8.
QString SiblingTitle(int target);
