#pragma once
// Grey-out and the windows of linked programs.
#include <QtGlobal>

struct MonochromeState {
    bool WindowGreyed = false;  // the main window is greyed out
};
extern MonochromeState monochrome;  // not built yet: the grey-out

// The window of the sibling program just started; 0 when none is found.
qint64 LinkedProgActive();
// Whether the linked program's window shows.
bool LinkedWindowVisible();
