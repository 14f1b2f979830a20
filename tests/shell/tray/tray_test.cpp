// Sleep, wake and the tray on an X server of the test's own with a real system tray (trayer): the program starts as
// Main starts it, goes to sleep by its Exit command, its close box or a silent start, and wakes by a click on its
// icon in the tray, by the tray menu or by a second start of the real program.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "desk.h"
#include "game/backups.h"
#include "game/ai/autoplaystate.h"
#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboard.h"
#include "game/session.h"
#include "game/sessionstate.h"
#include "game/moves/tableinputstate.h"
#include "media/musicstate.h"
#include "online/linkstate.h"
#include "platform/desktopwindows.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/monochrome.h"
#include "shell/pointers.h"
#include "shell/selectors.h"
#include "shell/startup.h"
#include "shell/tray.h"
#include "support/childprogram.h"
#include "support/fixtures.h"
#include "support/standins.h"
#include "table/cards/carddispstate.h"
#include "table/cards/meldmat.h"
#include "table/layoutstate.h"
#include "table/statusbarstate.h"
#include "ui/mainwindow.h"
#include "ui/mainwindowstate.h"
#include "ui/menus.h"
#include "ui/menutree.h"

namespace {
QString Q(const char* s) { return QString::fromUtf8(s); }

bool Until(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        PassEvents(10);
    }
    return true;
}

class Desk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desk::Running()) << "no X server of the test's own";
        ASSERT_TRUE(desk::StartTray()) << "the tray did not come up";
        ClearUnhandledErrors();
        shots = qEnvironmentVariable("TAVOLINE_TEST_SHOTS");
        if (!shots.isEmpty()) QDir().mkpath(shots);
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            if (onBox) onBox(r);
            if (answer) return answer;
            // The first start's welcome is skipped: the tutorial it offers is tested on its own.
            return r.captions.value(1) == QStringLiteral("Tutorial") ? 1 : r.defaultButton;
        });
        // The first start's "Rename" opens the selection form: left without a choice.
        SetModalResponder([](QDialog&) {});
    }
    void TearDown() override {
        RemoveTrayIcon();
        window.reset();
        CloseMutex();
        SetMsClock(nullptr);
        SetMessageResponder({});
        SetModalResponder({});
        EXPECT_TRUE(UnhandledErrors().empty()) << UnhandledErrors().front().location.toStdString();
    }

    // Start-up as Main runs it (a silent start with "/S"), until it has completed.
    void Launch(bool silent = false) {
        layout.screenWidth = 1280;
        layout.screenHeight = 1024;
        IniWrite(Q("Player"), Q("Resolution"), 768, -9999);
        shell.SilentStart = silent;
        SetMsClock([this] { return clock += 25; });
        SetFileLocations();
        ASSERT_FALSE(AppAlreadyRunning()) << "the one running copy listens for a second start";
        window = std::make_unique<MainForm>();
        QObject::connect(window->Timer2, &QTimer::timeout, window.get(), [] { Timer2_Timer(); });
        Form_Load();
        ASSERT_TRUE(Until([] { return shell.StartupComplete || shell.ProgramEnded; }, 60000));
        // Timer2's tick goes on after the completion: the silent start's sleep, or nothing.
        PassEvents(10);
        SetMsClock(nullptr);
        ASSERT_FALSE(shell.ProgramEnded);
    }

    // The Deal button pressed as a person presses it, until the player's turn waits.
    void Deal() {
        ASSERT_TRUE(game.StartButtonArmed) << game.PlayStatus << " " << game.RoundIdle << " " << boxes.size() << (boxes.empty() ? std::string() : boxes[0].title.toStdString());
        SetMsClock([this] { return clock += 25; });
        const QPointF at(statusbar.ButtonsLeft + 3 * (statusbar.ButtonSize + 2), 3 + statusbar.ButtonSize / 2.0);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, window->picStatusBar->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(window->picStatusBar, &e);
        }
        ASSERT_TRUE(Until([] { return !game.StartButtonArmed && !game.DealAnimating && game.PlayerSlots > 0; }));
        SetMsClock(nullptr);
        ASSERT_FALSE(fx::PlayerHandText().empty());
    }

    // The icon's window as the tray embedded it, and a click on it through the X server.
    QWidget* IconWidget() const {
        for (QWidget* w : QApplication::allWidgets())
            if (w->inherits("QSystemTrayIconSys") && w->isVisible()) return w;
        return nullptr;
    }
    QRect IconPlace() const {
        QWidget* w = IconWidget();
        return w ? DesktopWindowPlace(static_cast<quint32>(w->winId())) : QRect();
    }
    // Embedded in the tray at the foot of the screen.
    bool IconInTray() const {
        const QRect place = IconPlace();
        return place.isValid() && place.width() > 0 && place.top() >= 1024 - 40 && place.bottom() < 1024;
    }
    // The X server delivers the click once the tray has mapped the icon; a click that reached nothing (the tray
    // still placing its icons) is given again.
    void ClickIcon(int button, int clicks = 1) {
        ASSERT_TRUE(Until([this] { return IconInTray() && DesktopWindowShown(quint32(IconWidget()->winId())); }))
            << "the icon is not in the tray";
        const qsizetype before = tray.notices.size();
        for (int attempt = 0; attempt < 3 && tray.notices.size() == before; ++attempt) {
            const QPoint c = IconPlace().center();
            QProcess xdotool;
            xdotool.start(Q("xdotool"), {Q("mousemove"), Q("--sync"), QString::number(c.x()),
                                         QString::number(c.y()), Q("click"), Q("--repeat"), QString::number(clicks),
                                         Q("--delay"), Q("80"), QString::number(button)});
            ASSERT_TRUE(Until([&] { return xdotool.state() == QProcess::NotRunning; }));
            ASSERT_EQ(xdotool.exitCode(), 0);
            Until([&] { return tray.notices.size() > before; }, 2000);
        }
        ASSERT_GT(tray.notices.size(), before) << "the click did not reach the icon";
    }

    // A second start of the real program, which hands over to this one and ends.
    void SecondStart() {
        fx::ChildProgram second;
        ASSERT_TRUE(second.Start(Q(TAVOLINE_EXE)));
        EXPECT_TRUE(second.EndsInOrder(0, testenv::Deadline(4 * testenv::kStartMs)));
    }

    bool Awake() const { return window->isVisible() && !window->isMinimized(); }
    bool Asleep() const { return window->isHidden() && window->isMinimized(); }
    void Shot(const char* name) {
        if (shots.isEmpty()) return;
        PassEvents(300);  // what was just shown is painted
        desk::SaveScreen(shots + QLatin1Char('/') + Q(name) + Q(".png"));
    }
    bool Asked(const char* title) const {
        for (const MessageRequest& r : boxes)
            if (r.title == Q(title)) return true;
        return false;
    }

    std::unique_ptr<MainForm> window;
    std::vector<MessageRequest> boxes;
    std::function<void(const MessageRequest&)> onBox;
    int answer = 0;  // 0: the default button
    qint64 clock = 0;
    QString shots;
};

TEST_F(Desk, ASilentStartSleepsInTheTrayAndAClickOnTheIconWakesIt) {
    Launch(true);
    ASSERT_TRUE(Until([this] { return Asleep(); }));
    EXPECT_TRUE(tray.InTray);
    ASSERT_NE(TrayIcon(), nullptr);
    EXPECT_TRUE(TrayIcon()->isVisible());
    EXPECT_EQ(TrayIcon()->toolTip(), Q("Rev Orari (Sleeping)"));
    EXPECT_FALSE(TrayIcon()->icon().isNull()) << "the program's icon";
    EXPECT_FALSE(Asked("Exit and Sleep")) << "a silent start sleeps without a question";
    ASSERT_TRUE(Until([this] { return IconInTray(); }));
    EXPECT_TRUE(SkipsTaskbar(window.get()));
    Shot("tray-sleeping");

    ClickIcon(1);
    ASSERT_TRUE(Until([this] { return Awake(); }));
    EXPECT_FALSE(shell.SilentStart);
    EXPECT_LT(window->x(), 1280) << "the window came back on screen";
    EXPECT_GE(window->x(), 0);
    EXPECT_FALSE(tray.InTray);
    EXPECT_TRUE(Until([] { return !TrayIcon()->isVisible(); }));
    EXPECT_FALSE(SkipsTaskbar(window.get()));
    EXPECT_EQ(tray.Tip, Q("Rev Orari"));
    EXPECT_EQ(tray.notices, QList<int>{514});
}

TEST_F(Desk, ExitSleepsWithTheGameSavedAndWakesAtTheSameTurnWithTheSameCards) {
    Launch();
    Deal();
    prefs.ExitMode = 1;
    prefs.AutoRestore = true;
    const std::string hand = fx::PlayerHandText(), opp = fx::OppHandText();
    const int turn = game.TurnNo, round = game.RoundNo, status = game.PlayStatus;
    const QString backup = BackupPath(bkPlayer, players.PlayerName, 0, 0, 0);
    KillFile(backup);
    KillFile(ScoreboardPath(players.PlayerName));

    ClickmenuQuit();
    EXPECT_TRUE(Asked("Exit and Sleep"));
    ASSERT_TRUE(Until([this] { return Asleep(); }));
    EXPECT_TRUE(TrayIcon()->isVisible());
    EXPECT_EQ(TrayIcon()->toolTip(), Q("Rev Orari (Sleeping)"));
    EXPECT_TRUE(FileExists(backup)) << "the game in play is saved";
    EXPECT_TRUE(FileExists(ScoreboardPath(players.PlayerName))) << "the scoreboard is saved";
    EXPECT_FALSE(shell.ProgramEnded);

    SecondStart();
    ASSERT_TRUE(Until([this] { return Awake(); }));
    EXPECT_TRUE(Until([] { return !TrayIcon()->isVisible(); }));
    EXPECT_FALSE(tray.InTray);
    EXPECT_EQ(fx::PlayerHandText(), hand);
    EXPECT_EQ(fx::OppHandText(), opp);
    EXPECT_EQ(game.TurnNo, turn);
    EXPECT_EQ(game.RoundNo, round);
    EXPECT_EQ(game.PlayStatus, status);

    // The close box sleeps too; a double-click on the icon wakes the program once (the first click wakes it, and
    // the icon goes with the wake).
    boxes.clear();
    window->close();
    EXPECT_TRUE(Asked("Exit and Sleep"));
    ASSERT_TRUE(Until([this] { return Asleep(); }));
    const int removed = tray.iconsRemoved;
    tray.notices.clear();
    ClickIcon(1, 2);
    ASSERT_TRUE(Until([this] { return Awake(); }));
    PassEvents(300);
    ASSERT_FALSE(tray.notices.isEmpty());
    EXPECT_EQ(tray.notices.front(), 514);
    EXPECT_EQ(tray.iconsRemoved, removed + 1);
    EXPECT_TRUE(Awake());
    EXPECT_EQ(fx::PlayerHandText(), hand);
    EXPECT_EQ(game.TurnNo, turn);
}

// Minimising by MinState: the tip, the taskbar button, the icon, the toolbar; and the way back of each.
TEST_F(Desk, MinimisingFollowsMinState) {
    Launch();
    window->Toolbar->show();
    for (int minState : {0, 1, 2}) {
        SCOPED_TRACE(minState);
        prefs.MinState = minState;
        tray.Tip = kTrayTitle;
        window->showMinimized();
        ASSERT_TRUE(Until([] { return tray.Tip.endsWith(Q("(Minimized)")); }));
        EXPECT_EQ(tray.Tip, Q("Rev Orari (Minimized)"));
        EXPECT_EQ(tray.InTray, minState == 1);
        EXPECT_EQ(TrayIcon()->isVisible(), minState == 1);
        EXPECT_EQ(SkipsTaskbar(window.get()), minState != 0);
        EXPECT_EQ(window->Toolbar->isHidden(), minState == 1);
        if (minState == 1) {
            EXPECT_EQ(TrayIcon()->toolTip(), Q("Rev Orari (Minimized)"));
            ClickIcon(1);
        } else if (minState == 0) {
            window->showNormal();  // as the taskbar button gives it back
        } else {
            SecondStart();
        }
        ASSERT_TRUE(Until([this] { return Awake(); }));
        ASSERT_TRUE(Until([] { return mainForm.HandledState == 0; })) << "the resize handler saw the window back";
        EXPECT_TRUE(Until([] { return !TrayIcon()->isVisible(); }));
        EXPECT_FALSE(tray.InTray);
        EXPECT_FALSE(SkipsTaskbar(window.get()));
        EXPECT_FALSE(window->Toolbar->isHidden()) << "the toolbar the tray hid is back";
    }
    // A toolbar already hidden stays hidden.
    prefs.MinState = 1;
    window->Toolbar->hide();
    window->showMinimized();
    ASSERT_TRUE(Until([] { return tray.InTray; }));
    RestoreFromTray();
    EXPECT_TRUE(Until([this] { return Awake(); }));
    EXPECT_TRUE(window->Toolbar->isHidden());
    // The sleeping tip stays on a later minimise until the next restore from the tray.
    tray.Tip = kTrayTitle + kTipSleeping;
    window->showMinimized();
    ASSERT_TRUE(Until([] { return tray.InTray; }));
    EXPECT_EQ(TrayIcon()->toolTip(), Q("Rev Orari (Sleeping)"));
    RestoreFromTray();
    EXPECT_EQ(tray.Tip, Q("Rev Orari"));
}

// Exit by ExitMode: 0 ends (and takes away an icon a minimise left), 1 sleeps in the tray, 2 out of sight.
TEST_F(Desk, EveryExitMode) {
    Launch();
    prefs.ExitMode = 2;
    ClickmenuQuit();
    EXPECT_TRUE(Asked("Exit and Sleep"));
    ASSERT_TRUE(Until([this] { return Asleep(); }));
    EXPECT_FALSE(tray.InTray);
    EXPECT_FALSE(TrayIcon()->isVisible());
    EXPECT_TRUE(SkipsTaskbar(window.get()));
    SecondStart();
    ASSERT_TRUE(Until([this] { return Awake(); }));
    EXPECT_FALSE(SkipsTaskbar(window.get()));

    // "No" keeps the program awake.
    boxes.clear();
    prefs.ExitMode = 1;
    answer = 2;
    ClickmenuQuit();
    EXPECT_TRUE(Asked("Exit and Sleep"));
    EXPECT_TRUE(Awake());
    EXPECT_FALSE(tray.InTray);
    answer = 0;

    // ExitMode 0: no sleep question; an icon left by a minimise goes.
    prefs.ExitMode = 0;
    prefs.MinState = 1;
    window->showMinimized();
    ASSERT_TRUE(Until([] { return TrayIcon()->isVisible(); }));
    boxes.clear();
    EXPECT_FALSE(SleepExit());
    EXPECT_FALSE(TrayIcon()->isVisible());
    EXPECT_FALSE(tray.InTray);
    EXPECT_TRUE(boxes.empty());
    RestoreFromTray();
    ClickmenuQuit();
    EXPECT_FALSE(Asked("Exit and Sleep"));
    EXPECT_TRUE(shell.ProgramEnded);
    EXPECT_FALSE(TrayIcon()->isVisible());
}

TEST_F(Desk, TheTrayMenuRestoresAndTerminates) {
    Launch();
    prefs.ExitMode = 1;
    prefs.NoRUSure = true;
    ClickmenuQuit();
    ASSERT_TRUE(Until([this] { return Asleep(); }));
    QMenu* menu = MenuOf(Q("mPopupSys"));
    ASSERT_NE(menu, nullptr);
    ClickIcon(3);
    ASSERT_TRUE(Until([menu] { return menu->isVisible(); }));
    Shot("tray-menu");
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{Q("&Restore"), Q("&Terminate")}));
    EXPECT_EQ(tray.notices, QList<int>{517});
    menu->hide();
    MenuItem(Q("mPopRestore"))->trigger();
    ASSERT_TRUE(Until([this] { return Awake(); }));

    ClickmenuQuit();
    ASSERT_TRUE(Until([this] { return Asleep(); }));
    // The tray's Terminate takes the icon away first, saves without a question and asks for no confirmation.
    prefs.NoRUSure = false;
    prefs.AutoRestore = false;
    boxes.clear();
    MenuItem(Q("mPopExit"))->trigger();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(TrayIcon()->isVisible());
    EXPECT_TRUE(shell.ProgramEnded);
    EXPECT_EQ(prefs.ExitMode, 1);
}

// A desktop without a tray: the sleep minimises to the taskbar, where the window stays reachable.
TEST_F(Desk, WithoutATrayTheSleepMinimisesToTheTaskbar) {
    desk::StopTray();
    ASSERT_FALSE(TrayAvailable());
    Launch(true);
    ASSERT_TRUE(Until([this] { return window->isMinimized(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(tray.InTray);
    EXPECT_FALSE(SkipsTaskbar(window.get()));
    window->showNormal();  // the taskbar button
    ASSERT_TRUE(Until([this] { return Awake() && !shell.SilentStart; }));
    EXPECT_LT(window->x(), 1280) << "the silent start's window came back on screen";

    prefs.ExitMode = 1;
    prefs.NoRUSure = true;
    music.NowPlaying = Q("piece.mid");
    ClickmenuQuit();
    ASSERT_TRUE(Until([this] { return window->isMinimized(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(tray.MusicStoppedForSleep);
    EXPECT_FALSE(TrayIcon()->isVisible());
    window->showNormal();
    ASSERT_TRUE(Until([this] { return Awake(); }));
    EXPECT_TRUE(Until([] { return !tray.MusicStoppedForSleep; })) << "the wake starts the music again";
}

// The grey-out while a switch waits for the other game's window, and its end when the program sleeps.
TEST_F(Desk, ASwitchGreysTheWindowWhileTheLinkedProgramStarts) {
    Launch();
    window->Command1[0]->setEnabled(false);
    const bool statusBarEnabled = window->picStatusBar->isEnabled();
    ASSERT_TRUE(MenuEnabled(Q("menuGame")));
    auto screenGrey = [this] {
        const QRect r(window->Table->mapToGlobal(QPoint(0, 0)), window->Table->size());
        const QImage img = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                               .toImage();
        int coloured = 0;
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7) {
                const QColor c = img.pixelColor(x, y);
                if (std::abs(c.red() - c.green()) > 8 || std::abs(c.green() - c.blue()) > 8) ++coloured;
            }
        return coloured == 0;
    };
    ASSERT_TRUE(Until([&] { return !screenGrey(); })) << "the table shows in colour";

    session.SwitchTarget = 7;
    prefs.ExitMode = 1;
    ASSERT_TRUE(SleepExit());
    EXPECT_TRUE(Asked("Switch and Sleep"));
    EXPECT_TRUE(monochrome.WindowGreyed);
    EXPECT_TRUE(tableInput.MouseInhibited);
    EXPECT_TRUE(tableInput.ActionBusy);
    EXPECT_FALSE(MenuEnabled(Q("menuGame")));
    EXPECT_FALSE(window->Toolbar->isEnabled());
    EXPECT_FALSE(window->picStatusBar->isEnabled());
    EXPECT_EQ(pointers.RequestedPointer, ptBusy);
    EXPECT_TRUE(Until(screenGrey)) << "the window is drawn grey";
    Shot("greyed");
    GoGray(true);  // asked twice, greyed once
    EXPECT_TRUE(monochrome.WindowGreyed);

    // The other game's window appears: the switch has what it waits for.
    EXPECT_EQ(LinkedProgActive(), 0);
    QWidget other;
    other.setWindowTitle(Q("Velmorand Euchre"));
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(Until([&] { return LinkedProgActive() != 0; }));
    EXPECT_EQ(monochrome.LinkedWindow, static_cast<qint64>(other.winId()));
    EXPECT_TRUE(Until(LinkedWindowVisible));
    WaitforLinkedProgram();

    ExittoTaskbar();
    EXPECT_FALSE(monochrome.WindowGreyed);
    EXPECT_FALSE(tableInput.MouseInhibited);
    EXPECT_FALSE(tableInput.ActionBusy);
    EXPECT_TRUE(MenuEnabled(Q("menuGame")));
    EXPECT_FALSE(window->Command1[0]->isEnabled()) << "a control disabled before stays disabled";
    EXPECT_EQ(window->picStatusBar->isEnabled(), statusBarEnabled);
    EXPECT_EQ(window->Table->graphicsEffect(), nullptr);
    RestoreFromTray();
    ASSERT_TRUE(Until([this] { return Awake(); }));  // the window manager shows it in its own time
    EXPECT_TRUE(Until([&] { return !screenGrey(); })) << "the colours are back";
}

TEST_F(Desk, TheLinkedProgramIsFoundByItsTitleAndTheMakersName) {
    Launch();
    session.SwitchTarget = 5;  // Hearts
    QWidget alone, first, second;
    alone.setWindowTitle(Q("Hearts"));
    alone.show();
    ASSERT_TRUE(Until([] { return !DesktopWindows().isEmpty(); }));
    PassEvents(50);
    EXPECT_EQ(LinkedProgActive(), 0) << "the maker's name is missing";
    first.setWindowTitle(Q("Velmorand Hearts (1)"));
    second.setWindowTitle(Q("Velmorand Hearts (2)"));
    first.show();
    ASSERT_TRUE(Until([] { return LinkedProgActive() != 0; }));
    second.show();
    ASSERT_TRUE(Until([&] { return LinkedProgActive() == static_cast<qint64>(second.winId()); }))
        << "the topmost of two";
    EXPECT_TRUE(monochrome.WindowSearchText.isEmpty());
}

// A switch to a game that already runs brings its window to the front and starts no second copy.
TEST_F(Desk, ASwitchToARunningGameRaisesItsWindow) {
    Launch();
    const StandInPrograms others({"velmorand-euchre"});
    QWidget euchre, above;
    euchre.setWindowTitle(Q("Velmorand Euchre"));
    above.setWindowTitle(Q("Another Program"));
    euchre.show();
    ASSERT_TRUE(Until([&] { return DesktopWindowShown(static_cast<quint32>(euchre.winId())); }));
    above.show();
    auto topmost = [] {
        const QList<DesktopWindow> all = DesktopWindows();
        return all.isEmpty() ? QString() : all.first().title;
    };
    ASSERT_TRUE(Until([&] { return topmost() == Q("Another Program"); }));
    session.SwitchTarget = 7;
    session.SwitchPlayerName = Q("Ann");
    ExeSwitch();
    EXPECT_TRUE(Until([&] { return topmost() == Q("Velmorand Euchre"); }));
    EXPECT_EQ(session.SwitchTarget, 7);
    PassEvents(200);
    EXPECT_TRUE(others.Starts().isEmpty()) << "no second copy";
    session.SwitchTarget = 0;
}

// Terminate from the tray after a silent start ends the session in full instead of sleeping again.
TEST_F(Desk, TerminateAfterASilentStartEndsTheSession) {
    Launch(true);
    ASSERT_TRUE(Until([this] { return Asleep(); }));
    MenuItem(Q("mPopExit"))->trigger();
    EXPECT_TRUE(shell.ProgramEnded);
    EXPECT_EQ(tray.calls, (QStringList{Q("SleepExit"), Q("ExittoTaskbar"), Q("SleepExit")}))
        << "the second Exit did not sleep";
    EXPECT_FALSE(TrayIcon()->isVisible());
}

// Asleep during automatic play or an online game: neither the scoreboard nor the game is written.
TEST_F(Desk, NoSaveOnASleepDuringAutomaticPlayOrOnline) {
    Launch();
    Deal();
    prefs.ExitMode = 1;
    prefs.NoRUSure = true;
    for (bool online : {false, true}) {
        SCOPED_TRACE(online);
        const QString backup = BackupPath(bkPlayer, players.PlayerName, 0, 0, 0);
        KillFile(backup);
        KillFile(ScoreboardPath(players.PlayerName));
        autoPlay.AutoPlayActive = !online;
        onlineLink.OnlineGame = online;
        ASSERT_TRUE(SleepExit());
        ExittoTaskbar();
        EXPECT_TRUE(Asleep());
        EXPECT_FALSE(FileExists(backup));
        EXPECT_FALSE(FileExists(ScoreboardPath(players.PlayerName)));
        autoPlay.AutoPlayActive = false;
        onlineLink.OnlineGame = false;
        RestoreFromTray();
        ASSERT_TRUE(Awake());
    }
}

// The meld tip on the screen, over the mat of a dealt table.
TEST_F(Desk, TheMeldTipStandsOverTheMatOnTheScreen) {
    Launch();
    Deal();
    fx::SetMelds("KH KS KD | 5C 6C 7C 8C");
    ShowAllMelds(selNormal);
    const QPointF at(carddisp.MeldSpacing + 20, carddisp.MeldRowStep + 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, window->MeldArea->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(window->MeldArea, &press);
    ASSERT_TRUE(window->picTip->isVisible());
    const QString name = DescribeCard(game.MeldTable(2).Cards(2));
    EXPECT_EQ(window->picTip->width(), window->picTip->TextWidth(QLatin1Char(' ') + name + QLatin1Char(' ')) + 4);
    EXPECT_TRUE(window->picTip->parentWidget()->rect().contains(window->picTip->geometry()));
    PassEvents(100);
    Shot("meld-tip");
    QMouseEvent release(QEvent::MouseButtonRelease, at, window->MeldArea->mapToGlobal(at), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->MeldArea, &release);
    EXPECT_FALSE(window->picTip->isVisible());
}
}  // namespace
