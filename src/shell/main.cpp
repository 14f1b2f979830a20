// Program entry of Tavoline.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;  // not built yet: the main window
    window.setWindowTitle(QStringLiteral("Rev Orari by Velmorand Games"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
