#pragma once
// The wordings of the game's spoken lines: one topic (what is to be said) gives one of its wordings, varied at
// random in standard speech mode without the same wording twice in a row, a fixed short one in any other mode,
// with the emphasis marks of the engine in force. The caller speaks it or keeps it for a box to speak.
#include <QString>

#include "media/chatlinesstate.h"

// A wording of the topic, always with one blank added at its end (a topic without wordings gives the blank
// alone); empties the points text the caller set for it.
QString GetRandomText(int topic);
// The wording's number for a slot with count varied wordings: 1 to count, never the one given last (standard
// mode), or 0 (any other mode).
int GetRandomSpeechCode(int slot, int count);
// Mode 1 a greeting by the hour of the local time ("Good morning "), any other a farewell; ends in a blank.
QString TimeOfDay(int mode);
