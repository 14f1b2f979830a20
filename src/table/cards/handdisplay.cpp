#include "table/cards/handdisplay.h"

void SetSlices() {
    // not built yet
}

void SetPlayerStagger(int) {
    // not built yet
}
