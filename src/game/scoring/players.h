#pragma once
// The player in force.
#include <QString>

#include <functional>

#include "game/scoring/playersstate.h"
#include "game/scoring/skillnames.h"


// Switches to another player: 100 the player PresetPlayerName names.
void ChangePlayers(int mode);

// The player and skill selection form, in the use its caller set: while an automatic session starts, the
// automatic player's skill (AutoPlayerSkill, -1 after Cancel) with "Quickly" and "Quietly".
void ShowSwitchForm();
// Tests choose in the form's place; empty gives the form back.
using SwitchFormStandIn = std::function<void()>;
void SetSwitchFormStandIn(SwitchFormStandIn standIn);
