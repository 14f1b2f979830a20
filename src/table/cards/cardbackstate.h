#pragma once
// The state of the module of cardback.h, apart from its procedures.
struct CardBackState {
    int BackOffMaxX = 0;  // picture pixels trimmed off horizontally; 0 when at most one
    int BackOffMaxY = 0;  // the same vertically
    int BackScale = 1;    // trimmed size / card size, rounded half to even
};
extern CardBackState cardBack;
