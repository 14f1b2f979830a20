#pragma once
// The state of the module of hints.h, apart from its procedures.
#include <QString>

#include "game/ai/autoplaystate.h"

// What the hint's words are made of, read from the game when the hint is constructed; the words themselves are
// put together only when read (the deadwood counter constructs its meld lines on every count).
struct HintWording {
    bool hint = false;            // 800: the hint's wording; 803: the meld lines
    ScenarioSteps plan;           // the preferred plan, steps 1..length
    int length = 0;
    bool continues = false;       // the turn goes on after the draw of drawnCard
    int drawnCard = 0;
    int opening = 0;              // 1 "You could...", 2 gin off, 3 knock
    Checked<int, 0, 25> pileCard; // the pile card of each take-the-discard step
    bool newCardToo = false;      // the discard may also be the new card
    bool worded = false;
    QString text;
};

struct HintsState {
    HintWording Wording;      // the hint (800) or the assumed melds (803): read with HintText()
    int HintTargetCard = 0;   // the hand card the hint points at, 0 none
    bool HintContinues = false;  // the last plan ended with the draw from the stock; the turn goes on
};
extern HintsState hints;
