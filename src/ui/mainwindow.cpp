#include "ui/mainwindow.h"

#include <QMenuBar>

#include "platform/picturebox.h"

namespace {
MainForm* current = nullptr;
}

MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {
    // not built yet: the table, menus, toolbar and status bar; the start-up sequence
    setWindowTitle(QStringLiteral("Rev Orari by Velmorand Games"));
    resize(800, 600);
    picFloatCard = new PictureBox(this);
    picFloatCard->setObjectName(QStringLiteral("picFloatCard"));
    picFloatCard->hide();
    current = this;
}

MainForm::~MainForm() {
    if (current == this) current = nullptr;
}

void MainForm::RestoreAndRaise() {
    if (isMinimized() || isHidden()) showNormal();
    raise();
    activateWindow();
}

MainForm* MainWindow() { return current; }

QMenuBar* MainMenuBar() { return current ? current->menuBar() : nullptr; }
