#pragma once
// Pictures of an open dialog for looking at it: with TAVOLINE_TEST_SHOTS=folder, the screen as a person sees it
// (under Xvfb with QT_QPA_PLATFORM=xcb and a window manager, the dialog's frame included), else the dialog alone.
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

inline void ShotOf(QWidget& dialog, const QString& name) {
    const QString folder = qEnvironmentVariable("TAVOLINE_TEST_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        if (QWidget* main = dialog.parentWidget(); main && !main->isVisible()) main->show();
        if (QTest::qWaitForWindowExposed(&dialog)) QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    } else {
        dialog.grab().save(file);
    }
}
