#pragma once
// The state of the module of rulespanel.h, apart from its procedures.
#include <QStringList>

#include "platform/canvas.h"

struct RulesPanelState {
    QList<CanvasItem> Panel;  // what was composed last, for the tests of the rules
};
extern RulesPanelState rulesPanel;
