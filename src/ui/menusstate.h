#pragma once
// The state of the module of menus.h, apart from its procedures.
#include <QList>
#include <QString>

struct MenusState {
    // Items whose visibility the preferences set; the window's items follow them when built and when their
    // menu opens.
    bool menusaferestore = false;   // restore the pre-safe-mode preferences
    bool menuTerminate = false;     // "Ter&minate"
    bool menuReturnTurn = true;     // "Undo &Previous Turn"
    bool menuenabletoolbar = true;  // "Hide &Toolbar"
    // A top-level menu was opened while the program was busy: the guarded menu commands refuse. A snapshot,
    // written only by the openings, ClearMustWait and the few other writers.
    bool MenuBusy = false;
    // The start page of each opening of the preferences window, and the flips of the rules panel.
    QList<int> configured;          // ConfigStartPage at each opening of the preferences window
    int rulesToggles = 0;           // calls of ClickmenuRulesBonuses
};
extern MenusState menus;
