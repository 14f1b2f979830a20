#pragma once
#include "prefs/dialog/configstate.h"
#include "platform/checked.h"

// Fills the window's controls from the preferences in force.
void SetConfigSelector();
