#pragma once
// The player in force.
#include <QString>

#include "game/scoring/playersstate.h"

// The skill names of the computer opponent, indexed by OpponentSkill (0..5).
inline const QString SkillNames[6] = {QStringLiteral("Carefree"), QStringLiteral("Novice"), QStringLiteral("Standard"),
                                      QStringLiteral("Expert"),   QStringLiteral("Champion"), QStringLiteral("Master")};

// Switches to another player: 100 the player PresetPlayerName names.
void ChangePlayers(int mode);
