#pragma once
// The state of the module of monochrome.h, apart from its procedures.
#include <QString>
#include <QtGlobal>

struct MonochromeState {
    bool WindowGreyed = false;  // the main window is greyed out
    QString WindowSearchText;   // the text a window's title must hold; empty stops the search
    qint64 LinkedWindow = 0;    // the window found, 0 none
};
extern MonochromeState monochrome;
