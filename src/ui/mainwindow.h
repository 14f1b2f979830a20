#pragma once
// The main window: the game's one visible window and the shared drawing surface. It holds the table's picture
// boxes, the status bar, the scoresheet, the rules panel, the banners, the tip box, the floating card, the
// toolbar, the timers and the tutorial's under-bar. Other modules reach the controls by name and change them
// directly; the window holds no game logic.
#include <QMainWindow>

#include <array>

class QLabel;
class QFrame;
class QPushButton;
class QTimer;
class QToolBar;
class PictureBox;

class MainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    // Restores the window from minimised or hidden and brings it to the front.
    void RestoreAndRaise();

    // The window's own client area: a picture box under every other control (the table effect is drawn here).
    PictureBox* Surface = nullptr;

    // Controls, in the window's order.
    QToolBar* Toolbar = nullptr;  // a child of the surface, so the table's offsets place the boxes beside it
    QTimer* Timer2 = nullptr;     // start-up's second half (1 ms once start-up arms it)
    QTimer* MouseTimer = nullptr;  // 100 ms: the pointer timer
    std::array<QPushButton*, 3> Command1{};  // the tutorial bar's "Help", "Stop", "Next >>"
    PictureBox* picTip = nullptr;
    PictureBox* picStatusBar = nullptr;
    PictureBox* picFloatCard = nullptr;
    PictureBox* DeckBox = nullptr;  // the stock
    std::array<PictureBox*, 2> picBanner{};  // 0 top left, 1 top right
    QTimer* MusicTimer = nullptr;  // 1000 ms
    PictureBox* picRules = nullptr;
    PictureBox* picScoresheet = nullptr;
    QTimer* Timer1 = nullptr;  // 400 ms: the status-bar tip
    PictureBox* MeldArea = nullptr;
    PictureBox* PlayerArea = nullptr;
    PictureBox* DiscardArea = nullptr;
    PictureBox* OpponentArea = nullptr;
    PictureBox* Table = nullptr;  // the mat under the stock, the pile and the melds
    QFrame* Line1 = nullptr;
    std::array<QLabel*, 2> Label1{};
};

// The main window while one exists, else nullptr.
MainForm* MainWindow();
// The main window's menu bar; nullptr without a main window.
QMenuBar* MainMenuBar();
