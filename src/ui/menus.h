#pragma once
// Menu state and commands other modules use, until the menus are built.

struct MenusState {
    bool MenuBusy = false;  // a menu was opened while the program was busy: menu commands refuse
};
extern MenusState menus;

// Opens the maker's home page in the browser; says so when it cannot.
void ClickmenuHomePage();
// The Admin menu's "Create Diagnostic File".
void menudiag_Click();
// The Help menu's plain e-mail to the maker.
void clickmenuemailVelmorand();
