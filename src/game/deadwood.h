#pragma once
// The deadwood analysis box for the player's hand.
#include <QString>

#include "platform/checked.h"

// The analysis text from the engine's list (entries 1..count, tag digit 1 melded, 2 discardable, 3 deadwood),
// its meld description and its deadwood value.
QString DeadwoodAnalysisText(const Checked<int, 0, 15>& list, int count, const QString& hintText, int deadwood);
void DescribeDeadwood();
