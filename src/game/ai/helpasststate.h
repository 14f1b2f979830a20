#pragma once
// The state of the module of helpasst.h, apart from its procedures.
#include <QStringList>

// The program's help: a topic number (-1 the index) or a page name.
struct HelpState {
    QStringList shown;           // topics asked for, in order
    bool CanDoHtmlHelp = false;  // the help pages are in place
};
extern HelpState help;
