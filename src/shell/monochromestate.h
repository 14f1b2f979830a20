#pragma once
// The state of the module of monochrome.h, apart from its procedures.
#include <QtGlobal>

struct MonochromeState {
    bool WindowGreyed = false;  // the main window is greyed out
};
extern MonochromeState monochrome;  // not built yet: the grey-out
