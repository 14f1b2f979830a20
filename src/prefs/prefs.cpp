#include "prefs/prefs.h"

#include "prefs/catalogue.h"

PrefsState prefs;

PrefsState DefaultPrefs() {
    PrefsState p;
    // The files of the program folder: their paths are known only at run time.
    for (const PrefRow& row : PrefsCatalogue()) {
        if (!row.def.programFile) continue;
        if (auto f = std::get_if<QString PrefsState::*>(&row.field)) p.**f = PrefDefault(row).Text();
    }
    return p;
}
