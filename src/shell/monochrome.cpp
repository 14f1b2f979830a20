#include "shell/monochrome.h"

MonochromeState monochrome;

qint64 LinkedProgActive() {
    return 0;  // not built yet: there are no sibling programs to look for
}

bool LinkedWindowVisible() {
    return false;  // not built yet
}
