#pragma once
// The player's preferences: one global per stored value, named as the value. Booleans are bool here and -1/0 in
// the store; colours are 32-bit values (red + 256 * green + 65536 * blue, or a system colour index with the top
// bit set). The member initialisers are the read defaults; the file names whose default lies in the program
// folder start empty and take their default path from ReadOptions (see DefaultPrefs()).
#include <QString>

#include <cstdint>

#include "prefs/prefsstate.h"

// The read defaults of every preference, the program-folder paths included.
PrefsState DefaultPrefs();

// The skill names, indices 0..5.
inline constexpr int MinOpponentSkill = 0;
inline constexpr int MaxOpponentSkill = 5;
inline constexpr int MinAnimationRate = 1;
inline constexpr int MaxAnimationRate = 8;
