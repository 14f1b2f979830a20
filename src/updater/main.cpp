// `updater`: the online update manager. The game starts it with its product code ("tv"); the installer starts it
// again with "RERUN" in front of the code.
#include <QApplication>

#include "shell/fonter.h"

#include "updater/onupd.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    InstallFontSubstitutions();
    OnUpd window;
    if (!window.Form_Load(app.arguments().mid(1).join(QLatin1Char(' ')))) return 0;
    QObject::connect(&window, &OnUpd::ended, &app, [](int code) { QCoreApplication::exit(code); });
    window.show();
    return app.exec();
}
