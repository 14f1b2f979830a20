#pragma once
// The main window's boxes and controls that the table draws on, places and shows. The main window fills them (it
// is a TableSurface); the table reaches them through TableBoxes(), never through the window's own header.
#include <QIcon>
#include <QList>

#include <array>

class QFrame;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class FileListBox;
class PictureBox;

struct TableSurface {
    // The window itself (its place, size, state, font and caption).
    QMainWindow* Window = nullptr;

    // The window's own client area: a picture box under every other control (the table effect is drawn here).
    PictureBox* Surface = nullptr;

    // Controls, in the window's order.
    QToolBar* Toolbar = nullptr;  // a child of the surface, so the table's offsets place the boxes beside it
    QList<QIcon> ToolbarImages;   // the toolbar's pictures; a button's "Image" is 1-based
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
    FileListBox* flbFileList = nullptr;  // hidden, off the window's left edge
    QTimer* Timer1 = nullptr;  // 400 ms: the status-bar tip
    PictureBox* MeldArea = nullptr;
    PictureBox* PlayerArea = nullptr;
    PictureBox* DiscardArea = nullptr;
    PictureBox* OpponentArea = nullptr;
    PictureBox* Table = nullptr;  // the mat under the stock, the pile and the melds
    QFrame* Line1 = nullptr;
    std::array<QLabel*, 2> Label1{};
    // The table's popup menu, built by the menus; nullptr until then.
    QMenu* menuPopup = nullptr;

    // Restores the window from minimised or hidden and brings it to the front.
    virtual void RestoreAndRaise() = 0;

    // The window's menus and toolbar as the table, the preferences and the shell switch them: each is the
    // window's procedure of that name (ui/menus.h, ui/toolbar.h).
    virtual void EnableMenus() = 0;
    virtual void DisableMenus() = 0;
    virtual void StartMenusEnabled(bool enabled) = 0;
    virtual void CheckGameMenu() = 0;
    virtual void ShowToolbar() = 0;
    virtual void CheckSoundButts() = 0;
    virtual void CheckToolBarDisplay() = 0;

protected:
    ~TableSurface() = default;
};

// The main window's table surface while a window exists, else nullptr.
TableSurface* TableBoxes();
// A card floats: the floating card is shown (a card in flight or being dragged).
bool CardFloats();
