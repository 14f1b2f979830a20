#pragma once
// Menu state other modules test, until the menus are built.

struct MenusState {
    bool MenuBusy = false;  // a menu was opened while the program was busy: menu commands refuse
};
extern MenusState menus;  // not built yet: the menus
