// The main window's controls, its tutorial bar, its timers and voices, and its close.
#include <QCloseEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "game/endroundstate.h"
#include "game/scoring/playersstate.h"
#include "media/music.h"
#include "media/voice.h"
#include "platform/filelistbox.h"
#include "shell/entrystate.h"
#include "windowfixture.h"

namespace {
using MainWindowTest = WindowTest;
}

TEST_F(MainWindowTest, HoldsEveryControlByNameInItsFirstState) {
    MainForm fresh;
    EXPECT_TRUE(fresh.isHidden());  // start-up shows it
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Rev Orari by Velmorand Games"));
    EXPECT_EQ(MainWindow(), &fresh);
    // The icon at every size the package installs, each drawn for its size rather than scaled from one.
    const QList<QSize> sizes = fresh.windowIcon().availableSizes();
    for (int n : {16, 22, 24, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(n, n))) << n;
    struct Control {
        const char* name;
        bool hidden;
        bool enabled;
    } controls[] = {
        {"DeckBox", true, false}, {"Table", true, false},       {"MeldArea", true, true},
        {"PlayerArea", true, true}, {"DiscardArea", true, true}, {"OpponentArea", true, true},
        {"picRules", true, true},  {"picScoresheet", true, true}, {"picTip", true, true},
        {"picFloatCard", true, true}, {"picStatusBar", false, true}, {"picBanner_0", false, true},
        {"picBanner_1", false, true}, {"Command1_0", true, true}, {"Command1_1", true, true},
        {"Command1_2", true, true},   {"Label1_0", true, true},     {"Label1_1", true, true},
        {"Line1", true, true},        {"Toolbar", true, true},      {"flbFileList", true, true},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* w = fresh.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->isHidden(), c.hidden);
        EXPECT_EQ(w->isEnabled(), c.enabled);
    }
    EXPECT_EQ(fresh.Command1[0]->text(), QStringLiteral("Help"));
    EXPECT_EQ(fresh.Command1[2]->text(), QStringLiteral("Next >>"));
    EXPECT_EQ(fresh.flbFileList->Pattern, QStringLiteral("*.tvs"));
    EXPECT_LT(fresh.flbFileList->geometry().right(), 0);  // off the window's left edge
    struct Timer {
        QTimer* timer;
        int interval;
    } timers[] = {{fresh.Timer1, 400}, {fresh.Timer2, 400}, {fresh.MouseTimer, 100}, {fresh.MusicTimer, 1000}};
    for (const Timer& t : timers) {
        EXPECT_FALSE(t.timer->isActive());
        EXPECT_EQ(t.timer->interval(), t.interval);
    }
}

TEST_F(MainWindowTest, TutorialButtonsActOnlyWhileTheTutorialWaits) {
    for (auto* b : window->Command1) {
        b->show();
        b->setEnabled(true);
    }
    // Not waiting: nothing, Help included.
    QTest::mouseClick(window->Command1[0], Qt::LeftButton);
    QTest::mouseClick(window->Command1[2], Qt::LeftButton);
    EXPECT_TRUE(help.shown.isEmpty());
    EXPECT_TRUE(window->Command1[2]->isEnabled());

    // Help opens topic 3333 and the tutorial keeps waiting.
    autoPlay.TutorialNext = true;
    QTest::mouseClick(window->Command1[0], Qt::LeftButton);
    EXPECT_EQ(help.shown, QStringList{"3333"});
    EXPECT_TRUE(autoPlay.TutorialNext);

    // A plain Next advances one step.
    QTest::mouseClick(window->Command1[2], Qt::LeftButton);
    EXPECT_FALSE(autoPlay.TutorialNext);
    EXPECT_FALSE(autoPlay.TutorialButtonPressed);
    EXPECT_FALSE(window->Command1[2]->isEnabled());
    EXPECT_EQ(window->Label1[0]->text(), QStringLiteral("Tutorial is advancing ..."));
    EXPECT_TRUE(window->Label1[1]->text().isEmpty());

    // Next with a modifier fast-forwards.
    for (Qt::KeyboardModifier mod : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        autoPlay = {};
        autoPlay.TutorialNext = true;
        window->Command1[2]->setEnabled(true);
        QTest::mouseClick(window->Command1[2], Qt::LeftButton, mod);
        EXPECT_TRUE(autoPlay.TutorialButtonPressed);
        EXPECT_FALSE(message.ShiftClick);
    }

    // Stop ends the session without touching the labels, and Next stays off.
    autoPlay.TutorialNext = true;
    window->Command1[2]->setEnabled(true);
    window->Label1[0]->setText(QStringLiteral("Step 4"));
    QTest::mouseClick(window->Command1[1], Qt::LeftButton);
    EXPECT_EQ(statusbar.apButtons, QList<int>{31});
    EXPECT_FALSE(autoPlay.TutorialNext);
    EXPECT_FALSE(window->Command1[2]->isEnabled());
    EXPECT_EQ(window->Label1[0]->text(), QStringLiteral("Step 4"));
}

TEST_F(MainWindowTest, TheTipTimerShowsTheHighlightedButtonsTipOnce) {
    struct Case {
        int hilited;
        bool noTips;
        int shown;
    } cases[] = {{3, false, 1}, {3, true, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        statusbar = {};
        statusbar.HilitedButton = c.hilited;
        prefs.NoTips = c.noTips;
        window->Timer1->start(1);
        QTRY_VERIFY(!window->Timer1->isActive());
        EXPECT_EQ(statusbar.descsShown, c.shown);
    }
    prefs.NoTips = false;
}

TEST_F(MainWindowTest, TheMusicTimerFollowsThePieceToItsEnd) {
    music.MusicLength = 200000;
    prefs.MusicEnabled = true;
    prefs.MusicPlayMethod = 2;
    prefs.MusicFile = QStringLiteral("/music/a.mid");  // alone in no folder: each switch starts it again
    int position = 0;
    SetMusicPositionSource([&] { return position; });
    window->MusicTimer->setInterval(65000);
    struct Tick {
        int position;
        bool floats;
        int interval;
        int switches;
    } ticks[] = {
        {65000, false, 65000, 0},   // 135 s left: unchanged
        {135000, false, 65000, 0},  // exactly 65 s left: unchanged
        {135001, false, 64999, 0},  // below: re-armed to the remainder
        {199999, false, 64999, 1},  // 1 ms left: the next piece by the play method
        {200000, true, 150, 1},     // ended while a card floats: waits 150 ms
        {200000, false, 150, 2},
    };
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.position);
        music.NowPlaying = QStringLiteral("/music/a.mid");
        position = t.position;
        floatCard.Visible = t.floats;
        window->MusicTimer_Timer();
        EXPECT_EQ(window->MusicTimer->interval(), t.interval);
        EXPECT_EQ(music.starts, t.switches);
    }
    SetMusicPositionSource(nullptr);
    // No piece playing: the timer stops itself.
    window->MusicTimer->start();
    music.NowPlaying.clear();
    window->MusicTimer_Timer();
    EXPECT_FALSE(window->MusicTimer->isActive());
}

TEST_F(MainWindowTest, ThePointerTimerIsTheWindowsOwn) {
    prefs.StandardPointers = false;
    SetMousePointer(97);
    EXPECT_TRUE(window->MouseTimer->isActive());
    EXPECT_TRUE(MouseTimerRunning());
    StopMouseTimer();
    EXPECT_FALSE(window->MouseTimer->isActive());
    prefs.StandardPointers = true;
    window->MouseTimer->start();
    SetMousePointer(96);
    EXPECT_FALSE(window->MouseTimer->isActive());
    prefs.StandardPointers = false;
}

// The pointer timer only runs while it has something to watch, so a window waiting for the player never wakes.
TEST_F(MainWindowTest, ThePointerTimerStopsOnceThePointerRestsAwayFromTheFrame) {
    prefs.StandardPointers = false;
    const QRect frame = window->frameGeometry();
    const auto tickWithPointerAt = [](QPoint p) {
        QCursor::setPos(p);
        MouseTimer_Timer();
    };
    SetMousePointer(90);
    ASSERT_TRUE(window->MouseTimer->isActive());
    tickWithPointerAt(frame.center());  // inside, nothing pending
    EXPECT_EQ(pointers.CurrentPointer, 1);
    EXPECT_FALSE(window->MouseTimer->isActive());
    // Crossing the window's edge starts it; on the sizing frame it keeps watching.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.get(), &leave);
    ASSERT_TRUE(window->MouseTimer->isActive());
    tickWithPointerAt(QPoint(frame.left(), frame.center().y()));
    EXPECT_EQ(pointers.CurrentPointer, 0);
    EXPECT_TRUE(pointers.PointerPending);
    EXPECT_TRUE(window->MouseTimer->isActive());
    tickWithPointerAt(QPoint(frame.left() - 20, frame.center().y()));
    EXPECT_EQ(pointers.CurrentPointer, -1);
    EXPECT_FALSE(window->MouseTimer->isActive());
    // Back inside: the pending pointer is put back, then the timer rests again.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(window->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(window->MouseTimer->isActive());
    tickWithPointerAt(frame.center());
    EXPECT_FALSE(pointers.PointerPending);
    EXPECT_EQ(pointers.appKind, 99);
    EXPECT_FALSE(window->MouseTimer->isActive());
    // With the system's pointers nothing is watched.
    prefs.StandardPointers = true;
    QApplication::sendEvent(window.get(), &leave);
    EXPECT_FALSE(window->MouseTimer->isActive());
    prefs.StandardPointers = false;
}

TEST_F(MainWindowTest, BothVoicesShareTheSpeakingFlag) {
    SpeechVoice narrator, opponent;
    window->AssignVoices(&narrator, &opponent);
    emit narrator.StartStream(1, 0);
    EXPECT_TRUE(speech.Sapi5Speaking);
    emit opponent.StartStream(2, 0);
    emit opponent.EndStream(2, 10);  // ends it although the narrator still speaks
    EXPECT_FALSE(speech.Sapi5Speaking);
    emit narrator.EndStream(1, 10);
    EXPECT_FALSE(speech.Sapi5Speaking);
    window->AssignVoices(nullptr, nullptr);
}

TEST_F(MainWindowTest, CloseIsRefusedWhileTheComputerPlaysOffline) {
    struct Case {
        const char* why;
        int playStatus;
        bool online;
        bool gameOverPrompt;
        bool closes;
    } cases[] = {
        {"opponent's turn", 5, false, false, false},
        {"game over question", 2, false, true, false},
        {"opponent's turn online", 5, true, false, true},
        {"player's turn", 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        shell.EndingProgram = false;
        shell.ProgramEnded = false;
        players.PlayerName = "Player";  // a close that went ahead left the shutdown marker
        game.PlayStatus = c.playStatus;
        onlineLink.OnlineGame = c.online;
        endround.GameOverPrompt = c.gameOverPrompt;
        QCloseEvent e;
        QApplication::sendEvent(window.get(), &e);
        EXPECT_EQ(e.isAccepted(), c.closes);
        EXPECT_EQ(shell.ProgramEnded, c.closes);
    }
    endround.GameOverPrompt = false;
    shell.EndingProgram = false;
    shell.ProgramEnded = false;
}
