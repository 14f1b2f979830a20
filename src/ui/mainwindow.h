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

#include "table/tablesurface.h"
#include "ui/mainwindowstate.h"

class MainForm : public QMainWindow, public TableSurface {
    Q_OBJECT

public:
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    // Restores the window from minimised or hidden and brings it to the front.
    void RestoreAndRaise() override;
    // The resize handler for the window's size and state as they are now, unless it has handled them already: the
    // sleep and the wake change the state while the window is hidden, where no change reaches the handler.
    // The resize handler for the window's size and state now. layOut false: only what it does while the program
    // changes the window itself; fromEvents: a change of state waits for the size the window system sends after it.
    void HandleWindowChange(bool layOut = true, bool fromEvents = false);
    void EnableMenus() override;
    void DisableMenus() override;
    void StartMenusEnabled(bool enabled) override;
    void CheckGameMenu() override;
    void ShowToolbar() override;
    void CheckSoundButts() override;
    void CheckToolBarDisplay() override;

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
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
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
    void CheckWindowLater(int ms);
    void ScreenMayHaveChanged();
};

// The main window while one exists, else nullptr.
MainForm* MainWindow();
// The main window's menu bar; nullptr without a main window.
QMenuBar* MainMenuBar();
