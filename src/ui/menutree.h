#pragma once
// The main window's menus: the menu bar's nine menus, the table's popup menu "menuPopup" and the tray menu
// "mPopupSys". Every menu, item and separator is reached by its name; the two item arrays by
// ItemName("menuplayname", 3) and ItemName("menupref", 0). Enabled, visible and caption states live only in the
// items themselves: the procedures below write them directly (the last writer wins), and do nothing while no
// main window exists.
#include <QString>

class QAction;
class QMenu;
class MainForm;

// Builds every menu on the window (the popup becomes its menuPopup), connects the opening handlers and the item
// handlers.
void BuildMenus(MainForm& form);

// The name of one item of an item array: "menupref(3)".
QString ItemName(const char* array, int index);

// An item or separator by name; a top-level menu's name gives its entry on the menu bar. nullptr when there is
// no such item or no main window.
QAction* MenuItem(const QString& name);
// A menu by name: the nine of the bar, "menuPopup" and "mPopupSys". nullptr when there is none.
QMenu* MenuOf(const QString& name);

// Whether the menus of a main window exist (without them the procedures below do nothing).
bool MenusBuilt();
void SetMenuEnabled(const QString& name, bool on);
void SetMenuVisible(const QString& name, bool on);
void SetMenuCaption(const QString& name, const QString& caption);
// The item's state; false and "" when it does not exist.
bool MenuEnabled(const QString& name);
bool MenuVisible(const QString& name);
QString MenuCaption(const QString& name);
// The help topic that F1 opens on the item or menu; 0 none.
int MenuHelpTopic(const QString& name);
