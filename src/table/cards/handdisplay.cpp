#include "table/cards/handdisplay.h"

void SetPlayerStagger(int) {
    // not built yet
}
