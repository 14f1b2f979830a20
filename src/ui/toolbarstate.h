#pragma once
// The state of the module of toolbar.h, apart from its procedures.
#include <QString>
#include <QStringList>

class QAction;

struct ToolbarState {
    bool ToolbarRebuild = false;     // the toolbar's saved layout is restored before the next table layout
    bool ToolbarRecovering = false;  // RecoverBar runs: SaveBar saves nothing
};
extern ToolbarState toolbar;
