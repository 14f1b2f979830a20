#pragma once
// The main window.
#include <QMainWindow>

class QMenuBar;
class PictureBox;

class MainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    // Restores the window from minimised or hidden and brings it to the front.
    void RestoreAndRaise();

    // The floating card: the flying card of the animation and the fitted custom card back.
    PictureBox* picFloatCard = nullptr;
};

// The main window while one exists, else nullptr.
MainForm* MainWindow();
// The main window's menu bar; nullptr without a main window.
QMenuBar* MainMenuBar();
