#pragma once
// The Restart form: the turn of this round or the round of this game to return to.
#include <QString>

#include "game/turnfiles.h"

// Shows the form modally for the view; the choice, or "" when cancelled.
QString ExecRestartForm(const RestartView& view);
