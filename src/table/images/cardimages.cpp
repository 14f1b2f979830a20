#include "table/images/cardimages.h"

#include "prefs/cardsize.h"
#include "table/layout.h"

CardImagesState cardimages;

bool LoadCards(int size) {
    // not built yet: no images are built; the size and the flags follow the load.
    if (cardimages.missingLayouts.contains(size)) return false;
    const int index = size == 58 ? 1 : size == 72 ? 2 : size == 90 ? 3 : size == 112 ? 4 : 0;
    if (index == 0) return false;
    layout.CardSize = size;
    layout.CardWidth = size - 1;
    layout.CardHeight = size * 96 / 72;
    if (cardimages.ReloadCardImages) return false;
    CheckmenuCards(index);
    SetCardLimits();
    if (!cardimages.StartupCardLoad) SaveCardSize();
    return true;
}

double GetSysColors() {
    // not built yet: a true-colour desktop
    return 16777216.0;
}

void ShowColors() {
    // not built yet
}
