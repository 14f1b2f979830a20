#pragma once
#include <QList>
// Menu items whose visibility the preferences set, and the Game menu refresh.

struct MenusState {
    bool menusaferestore = false;   // restore the pre-safe-mode preferences
    bool menuTerminate = false;     // "Ter&minate"
    bool menuReturnTurn = true;     // "Undo &Previous Turn"
    bool menuenabletoolbar = true;  // "Hide &Toolbar"
    bool MenuBusy = false;          // a menu was opened while the program was busy: menu commands refuse
    QList<int> configured;          // ConfigStartPage at each ClickmenuConfigure
    int rulesToggles = 0;           // calls of ClickmenuRulesBonuses
};
extern MenusState menus;

void CheckGameMenu();
// Restarts the round in play with the same deck: play status 1, redeal count 0, a new deal.
void DoRoundRestart();
// The toolbar's height in pixels while it is docked at the top and shown; else 0.
int ToolBarTopOffset();
// The toolbar's width when docked at the left and visible, else 0.
int ToolBarLeftOffset();

// Preferences menu: restore the copy taken before safe mode, and reset the player's preferences to defaults.
void clickmenuSafeRestore();
void ClickMenuResetReg();

// Opens the maker's home page in the browser; says so when it cannot.
void ClickmenuHomePage();
// The Admin menu's "Create Diagnostic File".
void menudiag_Click();
// The Help menu's plain e-mail to the maker.
void clickmenuemailVelmorand();

// Opens the preferences window at its start page.
void ClickmenuConfigure();
// Opens the preferences window at a page: ConfigStartPage, the page's tree node, then ClickmenuConfigure.
void ConfigureAtPage(int page);
// Flips the rules panel between the rules and the score parameters.
void ClickmenuRulesBonuses();

// The game commands of the status bar's buttons (the menus' own forms come with the menu commands).
// 0 undoes the whole turn, any other value the last action.
void ClickmenuPlayerUndo(int steps);
void ClickmenuHint();
void ClickmenuAssist();
