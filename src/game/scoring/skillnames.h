#pragma once
// The skill names of the computer opponent, indexed by OpponentSkill (0..5).
#include <QString>

inline const QString SkillNames[6] = {QStringLiteral("Carefree"), QStringLiteral("Novice"), QStringLiteral("Standard"),
                                      QStringLiteral("Expert"),   QStringLiteral("Champion"), QStringLiteral("Master")};
