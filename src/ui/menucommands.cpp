#include "ui/menucommands.h"

#include <QToolBar>

#include "platform/errors.h"
#include "shell/busygate.h"
#include "shell/notbuilt.h"
#include "shell/selectors.h"
#include "table/layout.h"
#include "ui/mainwindow.h"
#include "ui/menutree.h"
#include "ui/toolbarstate.h"

// The View menu's Hide/Show Toolbar: hides or shows the bar for the run (the preference stays), and lays the
// table out for the room it now takes.
void clickmenuEnableToolbar() {
    Guard("Menus:clickmenuEnableToolbar", [] {
        MainForm* form = MainWindow();
        if (!form) return;
        if (MenuCaption(QStringLiteral("menuenabletoolbar")) != QLatin1String("Hide &Toolbar")) {
            form->Toolbar->show();
            toolbar.ToolbarRebuild = true;
        } else {
            form->Toolbar->hide();
        }
        ClearDisplay(selAlternative);
        CheckResizeOK();
        AdjustTableLayout();
        RedrawDisplay();
    });
}

// not built yet: each command records its call; those that carry the busy guard refuse first.

void ClickmenuPlayerChange() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuPlayerChange"));
}

void clickmenuchangename() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("clickmenuchangename"));
}

void ClickmenuSaveScoreboard() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuSaveScoreboard"));
}

void ClickmenuClearScoreboard() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuClearScoreboard"));
}

void ClickmenuScoreRounds() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuScoreRounds"));
}

void ClickmenuScoreboard() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuScoreboard"));
}

void ClickmenuLeague() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuLeague"));
}

void ClickmenuHallOfFame() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuHallOfFame"));
}

void ClickmenuShowDistribution() {
    if (MenuCommandRefused()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuShowDistribution"));
}

void clickmenuchangeskill() { NoteNotBuilt(QStringLiteral("clickmenuchangeskill")); }
void clickmenuspeechtrain() { NoteNotBuilt(QStringLiteral("clickmenuspeechtrain")); }
void ClickMenuUpdate() { NoteNotBuilt(QStringLiteral("ClickMenuUpdate")); }
