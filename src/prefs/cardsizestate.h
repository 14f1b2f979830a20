#pragma once
// The state of the module of cardsize.h, apart from its procedures.
#include <QString>

struct CardSizeState {
    // Which size is in force; at most one set (none: the size reads as 0).
    bool CardSizeSmall = false, CardSizeStandard = true, CardSizeLarge = false, CardSizeXLarge = false;
    // Which sizes fit the window.
    bool SmallFits = true, StandardFits = true, LargeFits = true, XLargeFits = true;
    // Automatic sizing: per window size, or the largest that fits; at most one set.
    bool CardAutoSize = false, CardAutoSizeLargest = false;
    int PendingCardSize = 2;  // the size chosen in the preferences dialog
};
extern CardSizeState cardsize;
