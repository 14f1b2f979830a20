#include "ui/toolbar.h"

ToolbarState toolbar;

void CheckToolBarDisplay() {
    // not built yet
}
