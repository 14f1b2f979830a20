#include "ui/toolbar.h"

#include <QAction>
#include <QToolBar>

#include "shell/notbuilt.h"
#include "ui/mainwindow.h"

ToolbarState toolbar;

void CheckToolBarDisplay() {
    // not built yet
}

int ToolbarButtonCount() {
    MainForm* form = MainWindow();
    return form && form->Toolbar ? static_cast<int>(form->Toolbar->actions().size()) : 0;
}

QAction* ToolbarButton(int index) {
    if (index < 1 || index > ToolbarButtonCount()) return nullptr;
    return MainWindow()->Toolbar->actions().at(index - 1);
}

// not built yet: the button rules come with the toolbar
void CheckOnlineButtons() { NoteNotBuilt(QStringLiteral("CheckOnlineButtons")); }
void CheckStartToolButtons(bool enabled) {
    NoteNotBuilt(QStringLiteral("CheckStartToolButtons (%1)").arg(enabled ? QStringLiteral("True") : QStringLiteral("False")));
}
