#pragma once
// The first numeric argument of several display, analysis and session procedures: the same three values recur,
// each procedure saying what they mean for it.

enum Selector : int {
    selNormal = 800,       // the normal case (the whole hand)
    selAlternative = 803,  // the alternative (the hand without the card being moved; the session end asked by Exit)
    selNone = 999,         // none, or forced
};
