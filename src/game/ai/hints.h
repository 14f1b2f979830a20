#pragma once
// Hints: the engine's best plan for the player's turn in words, shown with "Do It" and "No Thanks", or
// carried out at once during automatic play. The same wording lists the melds the deadwood counter assumes.
#include <QString>

#include "game/ai/hintsstate.h"
#include "game/ai/autoplay.h"

// The words of the hint last constructed.
const QString& HintText();

// Plans the player's turn, shows or performs the hint; ends the round when the player must draw from an
// exhausted stock.
void DoHint();
// Rebuilds HintText and HintTargetCard from PreferredScenario: 800 the hint's wording, 803 the meld lines.
void ConstructHintText(int selector);
