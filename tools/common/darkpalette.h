#pragma once
// The look tools' dark desktop palette: what a dark desktop gives the program (disabled text dimmed).
#include <QApplication>
#include <QColor>
#include <QPalette>

inline void SetDarkDesktopPalette() {
    QPalette dark;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
        dark.setColor(role, QColor(40, 40, 44));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(role, QColor(235, 235, 235));
        dark.setColor(QPalette::Disabled, role, QColor(120, 120, 124));
    }
    QApplication::setPalette(dark);
}
