// `retriever`: fetches one file of its list from the download area; "+" before the name opens it afterwards.
#include <QApplication>

#include "shell/fonter.h"

#include "retriever/retriever.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    InstallFontSubstitutions();
    RetrieverForm window;
    if (!window.Form_Load(app.arguments().mid(1).join(QLatin1Char(' ')))) return 0;
    QObject::connect(&window, &RetrieverForm::ended, &app, [](int code) { QCoreApplication::exit(code); });
    window.show();
    return app.exec();
}
