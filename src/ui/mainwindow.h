#pragma once
// The main window: the game's one visible window and the shared drawing surface. It holds the table's picture
// boxes, the status bar, the scoresheet, the rules panel, the banners, the tip box, the floating card, the
// toolbar, the timers and the tutorial's under-bar. Other modules reach the controls by name and change them
// directly; the window holds no game logic. Every event of a control reaches one handler of the window named
// after the control and the event; the handler decides whether the event may act now and hands it on.
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QVariant>

#include <array>

class QLabel;
class QAction;
class QFrame;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class FileListBox;
class PictureBox;
class SpeechVoice;

// The routing state of the table's mouse events, and the window's own state for the player's hand.
struct MainFormState {
    bool MouseDownSeen = false;    // a press on a table box or the status bar since the last stock release
    bool PilePressActive = false;  // a left press on the stock or the pile is forwarded and not yet released
    bool DragMoveRunning = false;  // a forwarded drag move runs: moves and releases meanwhile are queued
    int QueuedMouseEvent = 0;      // 0 none, 1 a move, 2 a release
    int QueuedMouseButton = 0, QueuedMouseShift = 0, QueuedMouseX = 0, QueuedMouseY = 0;
    qint32 DragMoveCount = 0;      // moves with a button held since the last accepted press
    qint32 QueuedMoveCount = 0;    // DragMoveCount of the move queued last
    bool QueueWriting = false;     // the queue is being written
    bool QuickPeekShowing = false; // the opponent's hand is shown while the left button is held on it
    int PlayerPressButton = 0;     // the button of the last press on the hand
    bool PlayerUpRunning = false;  // the hand's release runs: the hand's events are dropped
    int popupsShown = 0;           // times the table's popup menu opened
    // The window's size and state the resize handling saw last, and whether a change waits for it.
    int HandledWidth = -1, HandledHeight = -1, HandledState = -1;
    bool ResizePending = false;
};
extern MainFormState mainForm;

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
    // The two speech voices (0 the narrator, 1 the opponent), set by the speech set-up through AssignVoices.
    SpeechVoice* TTS5a = nullptr;
    SpeechVoice* TTS5b = nullptr;
    void AssignVoices(SpeechVoice* a, SpeechVoice* b);

    // The one way to show the table's popup menu (after PreparemenuPopup).
    void DoPopupMenu();

    // The table boxes.
    void DeckBox_DblClick();
    void DeckBox_MouseDown(int button, int shift, double x, double y);
    void DeckBox_MouseMove(int button, int shift, double x, double y);
    void DeckBox_MouseUp(int button, int shift, double x, double y);
    void DiscardArea_DblClick();
    void DiscardArea_MouseDown(int button, int shift, double x, double y);
    void DiscardArea_MouseMove(int button, int shift, double x, double y);
    void DiscardArea_MouseUp(int button, int shift, double x, double y);
    void MeldArea_DblClick();
    void MeldArea_MouseDown(int button, int shift, double x, double y);
    void MeldArea_MouseMove(int button, int shift, double x, double y);
    void MeldArea_MouseUp(int button, int shift, double x, double y);
    void PlayerArea_DblClick();
    void PlayerArea_MouseDown(int button, int shift, double x, double y);
    void PlayerArea_MouseMove(int button, int shift, double x, double y);
    void PlayerArea_MouseUp(int button, int shift, double x, double y);
    void OpponentArea_MouseDown(int button, int shift, double x, double y);
    void OpponentArea_MouseMove(int button, int shift, double x, double y);
    void OpponentArea_MouseUp(int button, int shift, double x, double y);
    void Table_DblClick();
    void Table_MouseDown(int button, int shift, double x, double y);
    void Table_MouseMove(int button, int shift, double x, double y);
    void Table_MouseUp(int button, int shift, double x, double y);

    // The other surfaces: the window's background, the banners, the rules panel, the scoresheet, the status bar.
    void Form_MouseMove(int button, int shift, double x, double y);
    void Form_MouseUp(int button, int shift, double x, double y);
    void picBanner_MouseMove(int index, int button, int shift, double x, double y);
    void picBanner_MouseUp(int index, int button, int shift, double x, double y);
    void picRules_MouseMove(int button, int shift, double x, double y);
    void picRules_MouseUp(int button, int shift, double x, double y);
    void picScoresheet_MouseMove(int button, int shift, double x, double y);
    void picScoresheet_MouseUp(int button, int shift, double x, double y);
    void picStatusBar_DblClick();
    void picStatusBar_MouseDown(int button, int shift, double x, double y);
    void picStatusBar_MouseMove(int button, int shift, double x, double y);
    void picStatusBar_MouseUp(int button, int shift, double x, double y);

    // The toolbar: a click on a button, a double-click on the bar, the pointer's moves and releases over it (in
    // the bar's pixels).
    void Toolbar_ButtonClick(QAction* button);
    void Toolbar_DblClick();
    void Toolbar_MouseMove(int button, int shift, double x, double y);
    void Toolbar_MouseUp(int button, int shift, double x, double y);

    // The tutorial bar.
    void Command1_MouseDown(int index, int button, int shift, double x, double y);
    void Command1_Click(int index);

    // The timers and the voices' stream events.
    void Timer1_Timer();
    void MusicTimer_Timer();
    void TTS5a_StartStream(int streamNumber, const QVariant& streamPosition);
    void TTS5a_EndStream(int streamNumber, const QVariant& streamPosition);
    void TTS5b_StartStream(int streamNumber, const QVariant& streamPosition);
    void TTS5b_EndStream(int streamNumber, const QVariant& streamPosition);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlayerAreaDblClick();
    void PlayerAreaMouseDown(int button, int shift, double x, double y);
    void PlayerAreaMouseMove(int button, int shift, double x, double y);
    void PlayerAreaMouseUp(int button, int shift, double x, double y);
    void ConnectControls();
    void WindowChanged();
    void HandleWindowChange();
};

// The main window while one exists, else nullptr.
MainForm* MainWindow();
// The main window's menu bar; nullptr without a main window.
QMenuBar* MainMenuBar();
// A card floats: the floating card is shown (a card in flight or being dragged).
bool CardFloats();
