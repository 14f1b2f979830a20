// Clearward: run by the player when the game is removed, to remove what the game made in the player's folders.
#include <QApplication>

#include "clearward/mainform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Clearward"));
    clearward::MainForm window;
    window.Form_Load();
    return window.exec() == QDialog::Accepted ? 0 : 1;
}
