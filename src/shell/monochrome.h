#pragma once
// Grey-out and the windows of linked programs.
#include <QtGlobal>

#include "shell/monochromestate.h"

// The window of the sibling program just started; 0 when none is found.
qint64 LinkedProgActive();
// Whether the linked program's window shows.
bool LinkedWindowVisible();
