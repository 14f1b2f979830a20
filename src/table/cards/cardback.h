#pragma once
// The trim state of the custom card back picture (the chosen offsets are prefs.BackOffX/Y).

#include "table/cards/cardbackstate.h"
