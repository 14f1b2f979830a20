/*
 * Answers the layout's questions about window sizes and turns Qt's mouse buttons and modifiers
 * into bit codes. The screen size comes first and ignores the fixed setting; caption and menu
 * heights depend on it, and the borders are constants.
 */
#include "platform/metrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

namespace {
// test hook: UseFixedMetrics
int forced = -1;  // -1 the platform decides, 0 real values, 1 fixed values

// A forced choice wins over the platform's name.
bool Fixed() {
    if (forced >= 0) return forced == 1;
    return QGuiApplication::platformName() == QStringLiteral("offscreen");
}
}  // namespace

void UseFixedMetrics(bool fixed) { forced = fixed ? 1 : 0; }

int SystemMetric(int index) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (index) {
        case SM_CXSCREEN: return screen ? screen->geometry().width() : 1024;
        case SM_CYSCREEN: return screen ? screen->geometry().height() : 768;
        default: break;
    }
    // Without a QApplication there is no widget style to ask and no menu bar can be made, so the
    // fixed values serve.
    const bool fixed = Fixed() || !qobject_cast<QApplication*>(QCoreApplication::instance());
    switch (index) {
        case SM_CYCAPTION: return fixed ? 19 : QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        case SM_CYMENU: {
            if (fixed) return 19;
            // Measured once on a temporary menu bar with one entry; a later change of style does
            // not alter the kept height.
            static const int height = [] {
                QMenuBar bar;
                bar.addMenu(QStringLiteral("&Game"));
                return bar.sizeHint().height();
            }();
            return height;
        }
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return 3;
        case SM_CXFRAME:
        case SM_CYFRAME: return 4;
        default: return 0;
    }
}

// Buttons held together add up: left and middle give 1 | 4 = 5.
int MouseButtonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= vbLeftButton;
    if (buttons & Qt::RightButton) code |= vbRightButton;
    if (buttons & Qt::MiddleButton) code |= vbMiddleButton;
    return code;
}

int ShiftCode(Qt::KeyboardModifiers modifiers) {
    int code = 0;
    if (modifiers & Qt::ShiftModifier) code |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) code |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) code |= vbAltMask;
    return code;
}
