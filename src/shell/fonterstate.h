#pragma once
// The state of the module of fonter.h, apart from its procedures.
#include <QString>
#include <QStringList>

class QComboBox;

struct FonterState {
    double DefaultFontSize = 8.25;  // point size of the message box's text when it does not follow the status bar
};
extern FonterState fonter;
