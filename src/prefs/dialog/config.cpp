#include "prefs/dialog/config.h"

ConfigState config;

void SetConfigSelector() {
    // not built yet
}
