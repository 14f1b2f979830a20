#pragma once
// The state of the module of chatlines.h, apart from its procedures.
#include "platform/checked.h"

struct ChatLinesState {
    // The wording last given for each slot (a topic's number; 111 shares slot 11), 0 none yet.
    Checked<int, 0, 60> LastSpeechCode;
};
extern ChatLinesState chatLines;
