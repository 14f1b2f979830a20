#include "prefs/dialog/selector.h"

bool SelectorShowing() {
    return false;  // not built yet: the file selector form
}
