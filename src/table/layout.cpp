#include "table/layout.h"

#include <QWidget>

#include "ui/mainwindow.h"

TableLayoutState tableLayout;

int TableCenter(int width, int scale) {
    // not built yet: centres over the whole main window until the table exists
    QWidget* main = MainWindow();
    if (!main || main->isMinimized()) return 0;
    const QRect frame = main->frameGeometry();
    if (scale > 1) return frame.left() * scale + (frame.width() * scale - width) / 2;
    return (frame.width() - width) / 2;
}

void RaiseMain() {
    // not built yet
    if (QWidget* main = MainWindow(); main && main->isMinimized()) main->showNormal();
}
