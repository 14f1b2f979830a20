// Two copies of the game, each in a process of its own with its real main window, menus and toolbar, meet by
// Direct Host and Direct Guest and play: the Online menu's items and the online toolbar buttons before, while
// hosting, during and after the game; the status box on both sides; the online window in its direct and chat
// modes where it stands; chat lines both ways with the history of twelve; the chat window put off while a move is
// sent or replayed; lines that cannot travel, and a line to a peer that died. This test's process is the guest;
// the host is this program again (one test of it by filter), with a home of its own; the two meet at marker
// files. Each side runs as a script of steps from a timer, so a step runs inside whatever wait of the game is
// going on, as a person acts while the game waits.
// TAVOLINE_TEST_SHOTS=folder saves pictures of both sides (under Xvfb with a window manager, the screen);
// TAVOLINE_TEST_POINTS=size sets a larger font first.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "online/commform.h"
#include "online/link.h"
#include "online/linkstate.h"
#include "online/online.h"
#include "online/onlinesettingsstate.h"
#include "platform/errors.h"
#include "platform/savefile.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/entry.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/messagestate.h"
#include "shell/startup.h"
#include "support/childprogram.h"
#include "support/test_env.h"
#include "table/layoutstate.h"
#include "ui/mainwindow.h"
#include "ui/menuhandlers.h"
#include "rawpeer.h"
#include "support/freeport.h"
#include "ui/menutree.h"
#include "ui/shots.h"
#include "ui/toolbar.h"

namespace {
QString Q(const char* text) { return QString::fromUtf8(text); }

const char* kMarkersVariable = "TAVOLINE_WINDOWS_MARKERS";
const char* kHostVariable = "TAVOLINE_WINDOWS_HOST";

QString Marker(const QString& name) { return qEnvironmentVariable(kMarkersVariable) + Q("/") + name; }
void SetMarker(const QString& name, const QString& text = Q("x")) {
    EXPECT_TRUE(WriteFileWhole(Marker(name), text.toUtf8())) << name.toStdString();
}
bool HasMarker(const QString& name) { return QFile::exists(Marker(name)); }
QString ReadMarker(const QString& name) {
    QFile f(Marker(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Spins the event loop until done() holds or the time is up.
bool Pump(const std::function<bool()>& done, qint64 ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        SleepInEvents(5);
    }
    return true;
}

const QStringList kOnlineItems = {"menuonlinedirecthost", "menuonlinedirectguest", "menuOnlineSeek",
                                  "menuonlinechat",       "menuonlinestatus",      "menuOnlinePrefs",
                                  "menuolprefpanel",      "menuonlinedisconnect"};
const QStringList kOnlineButtons = {"Online Host", "Online Guest", "Online Forum", "OLAlign", "OLStat", "OLDisc"};
const QStringList kOffline = {"menuonlinedirecthost", "menuonlinedirectguest", "menuOnlineSeek", "menuonlinestatus",
                              "menuOnlinePrefs",      "menuolprefpanel",       "Online Host",    "Online Guest",
                              "Online Forum",         "OLAlign",               "OLStat"};
const QStringList kHosting = {"menuonlinestatus", "menuonlinedisconnect", "menuOnlinePrefs", "menuolprefpanel",
                              "OLAlign",          "OLStat",               "OLDisc"};
const QStringList kInGame = {"menuonlinechat", "menuonlinestatus", "menuonlinedisconnect", "OLStat", "OLDisc"};

// The side whose turn it is: the player to take, or with a card too many.
bool MyTurn() { return game.PlayStatus == psMustTake || game.PlayStatus == psHoldsExtra; }
bool InGame() {
    return onlineLink.OnlineGame && onlineLink.LinkLevel == 4 && !game.RoundIdle &&
           (MyTurn() || game.PlayStatus == psOpponentsTurn);
}
// The status box's last line for a table with nothing on its way: whose turn it is.
QString StatusLine() {
    return game.PlayStatus == psOpponentsTurn ? Q("Status: Waiting for opponent") : Q("Status: Ready");
}
// The program is free for a menu's command (a command picked while it is busy is refused with the bell).
bool Free() { return !MenuBusyRule(); }

// A picture of this side's dialog: its main window and the dialog brought to the front first (the other
// side's windows share the screen).
void Shoot(QWidget& dialog, const QString& name) {
    if (qEnvironmentVariableIsEmpty("TAVOLINE_TEST_SHOTS")) return;
    if (QWidget* main = dialog.parentWidget()) main->window()->raise();
    dialog.raise();
    dialog.activateWindow();
    ShotOf(dialog, name);
}

// One side of the game: the real window as start-up lays it out, the boxes answered and recorded, the online
// window handed to the act of the moment, and the script of steps.
class Side {
public:
    explicit Side(const QString& name) : name_(name) {}
    ~Side() {
        timer_.reset();
        window_.reset();
        CloseMutex();
    }

    void Launch() {
        if (const int points = qEnvironmentVariableIntValue("TAVOLINE_TEST_POINTS"); points > 0) {
            QFont f = QApplication::font();
            f.setPointSize(points);
            QApplication::setFont(f);
        }
        if (layout.screenWidth == 0) layout.screenWidth = 1280;
        if (layout.screenHeight == 0) layout.screenHeight = 1024;
        SetMessageResponder([this](const MessageRequest& r) { return Answer(r); });
        SetModalResponder([this](QDialog& d) {
            auto* form = qobject_cast<CommForm*>(&d);
            if (!form) return d.reject();
            ++windows[commForm.CommFormMode];
            if (onWindow) onWindow(*form);
        });
        window_ = std::make_unique<MainForm>();
        QObject::connect(window_->Timer2, &QTimer::timeout, window_.get(), [] { Timer2_Timer(); });
        Form_Load();
        ASSERT_TRUE(Pump([] { return shell.StartupComplete || shell.ProgramEnded; }));
        ASSERT_TRUE(shell.StartupComplete);
        // The whole toolbar, with the status and alignment buttons; the AutoPilot offered.
        prefs.FullToolbar = true;
        LoadToolbarButtons();
        onlineSettings.OnlineMinDialog = true;
        onlineSettings.OnlineAutoPilotEnable = true;
        SetMenuVisible(Q("menuAutopilot"), true);
    }

    // A step of the script: its act runs once, the first time ready() holds after the step before it began. An
    // act may stay inside the game's waits (the steps after it run there, as their turn comes).
    void Step(const char* what, std::function<bool()> ready, std::function<void()> act, qint64 limitMs = 90000) {
        steps_.push_back({what, std::move(ready), std::move(act), limitMs});
    }
    void Step(const char* what, std::function<void()> act) { Step(what, [] { return true; }, std::move(act)); }
    // An act run in the event loop (wherever it spins) until it returns true.
    void During(std::function<bool()> act) { watchers_.push_back(std::move(act)); }

    // Runs the script to its end; false (and the link ended, so that every wait of the game ends) when a step
    // waited too long or failed.
    bool Run() {
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(0);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
        since_.start();
        timer_->start();
        // The program's own event loop, as a person's clicks reach it.
        QEventLoop loop;
        QTimer end;
        end.setInterval(20);
        QObject::connect(&end, &QTimer::timeout, [&] {
            if (finished_ == steps_.size() || aborted_) loop.quit();
        });
        end.start();
        QTimer::singleShot(600000, &loop, [this] { Abort("the script ran too long"); });
        loop.exec();
        timer_->stop();
        return !aborted_;
    }

    // The Online menu opened and an item picked, as a person does.
    void Pick(const char* item) {
        menuonline_Click();
        QAction* a = MenuItem(Q(item));
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }
    // A pick whose command stays in the game's waits: it runs from the event loop, the script going on.
    void PickLater(const char* item) {
        QTimer::singleShot(0, [this, item] { Pick(item); });
    }
    void Press(const char* key) {
        QAction* b = ToolbarButtonByKey(Q(key));
        ASSERT_NE(b, nullptr) << key;
        b->trigger();
    }

    // The Online menu's items as the menu sets them when it opens, and the online buttons.
    void ExpectItems(const QStringList& on, const char* phase) {
        menuonline_Click();
        for (const QString& item : kOnlineItems)
            EXPECT_EQ(MenuEnabled(item), on.contains(item)) << name_.toStdString() << " " << phase << ": " << item.toStdString();
        for (const QString& key : kOnlineButtons) {
            QAction* b = ToolbarButtonByKey(key);
            ASSERT_NE(b, nullptr) << key.toStdString();
            EXPECT_EQ(b->isEnabled(), on.contains(key)) << name_.toStdString() << " " << phase << ": " << key.toStdString();
        }
    }

    // The status box, by the menu or the toolbar: what it showed (and its picture, the real box then shown).
    MessageRequest Status(bool byToolbar, const QString& shot) {
        const size_t before = boxes.size();
        if (byToolbar) Press("OLStat");
        else Pick("menuonlinestatus");
        for (size_t i = before; i < boxes.size(); ++i) {
            if (!boxes[i].title.endsWith(Q("Online Status"))) continue;
            const MessageRequest shown = boxes[i];
            if (!qEnvironmentVariableIsEmpty("TAVOLINE_TEST_SHOTS")) ShootStatus(byToolbar, shot);
            return shown;
        }
        ADD_FAILURE() << name_.toStdString() << ": no status box";
        return {};
    }
    int Told(const QString& start, size_t from = 0) const {
        int n = 0;
        for (size_t i = from; i < boxes.size(); ++i) n += boxes[i].text.startsWith(start) ? 1 : 0;
        return n;
    }

    QMainWindow& Window() { return *window_; }

    std::vector<MessageRequest> boxes;
    int windows[4] = {};  // chat windows opened, by mode
    std::function<void(CommForm&)> onWindow;
    std::function<void()> onAbort;

private:
    struct ScriptStep {
        const char* what;
        std::function<bool()> ready;
        std::function<void()> act;
        qint64 limitMs;
    };

    void Tick() {
        for (auto& w : watchers_) {
            if (!w || watching_) continue;
            watching_ = true;
            const bool done = w();
            watching_ = false;
            if (done) w = nullptr;
        }
        if (aborted_ || next_ >= steps_.size()) return;
        if (::testing::Test::HasFatalFailure()) return Abort("a check failed");
        if (HasMarker(Q("aborted-") + (name_ == Q("host") ? Q("guest") : Q("host"))))
            return Abort(std::string("the other side stopped; waiting at: ") + steps_[next_].what +
                         " (pending " + std::to_string(onlineLink.ChatPending) + ", receiving " +
                         std::to_string(onlineLink.Receiving) + ", status " + std::to_string(game.PlayStatus) + ")");
        ScriptStep& s = steps_[next_];
        if (!s.ready()) {
            if (since_.elapsed() > s.limitMs) Abort(std::string("waited too long at: ") + s.what);
            return;
        }
        ++next_;
        since_.restart();
        s.act();
        ++finished_;
    }
    void Abort(const std::string& why) {
        std::string seen;
        for (const auto& b : boxes) seen += "\n  box " + b.title.toStdString() + ": " + b.text.left(160).toStdString();
        ADD_FAILURE() << name_.toStdString() << ": " << why << seen;
        aborted_ = true;
        SetMarker(Q("aborted-") + name_);
        if (onAbort) onAbort();
        if (onlineLink.OnlineGame || onlineLink.Hosting) IPLinkDisconnect(false);
    }

    int Answer(const MessageRequest& r) {
        boxes.push_back(r);
        if (r.title.startsWith(Q("Welcome")) && r.captions.value(0) == Q("Skip")) return 1;
        if (r.title.endsWith(Q(" Guest (Direct)"))) return 2;  // OK: listen
        if (r.title.endsWith(Q(" - Guest Acceptance"))) return 3;  // Accept
        if (r.text.contains(Q("Do you want the discard?"))) {
            const qsizetype no = r.captions.indexOf(Q("No"));
            if (no >= 0) return static_cast<int>(no) + 1;
        }
        return r.defaultButton;
    }
    // The real box of the status, pictured and closed.
    void ShootStatus(bool byToolbar, const QString& shot) {
        SetMessageResponder({});
        QTimer poll;
        AnswerRealMessageBox(poll, [&](QDialog& box) { Shoot(box, shot); });
        if (byToolbar) Press("OLStat");
        else Pick("menuonlinestatus");
        SetMessageResponder([this](const MessageRequest& r) { return Answer(r); });
    }

    QString name_;
    std::unique_ptr<MainForm> window_;
    std::unique_ptr<QTimer> timer_;
    std::vector<ScriptStep> steps_;
    std::vector<std::function<bool()>> watchers_;
    size_t next_ = 0, finished_ = 0;
    bool aborted_ = false, watching_ = false;
    QElapsedTimer since_;
};

// The window stands over the main window, centred across it and 10 pixels below its middle.
// (kept on the screen).
void ExpectOverMain(QWidget& form, QMainWindow& main, const char* what) {
    const QRect m = main.frameGeometry(), f = form.frameGeometry();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int left = m.left() + (m.width() - f.width()) / 2, top = m.top() + (m.height() - f.height()) / 2 + 10;
    EXPECT_EQ(f.left(), std::clamp(left, screen.left(), std::max(screen.left(), screen.right() - f.width()))) << what;
    EXPECT_EQ(f.top(), std::clamp(top, screen.top(), std::max(screen.top(), screen.bottom() - f.height()))) << what;
    EXPECT_EQ(form.parentWidget(), &main) << what;
}

void ExpectInside(CommForm& f, std::initializer_list<QWidget*> controls, const char* who) {
    const QRect inside(QPoint(0, 0), f.size());
    for (QWidget* w : controls) {
        EXPECT_FALSE(w->isHidden()) << who << " " << w->objectName().toStdString();
        EXPECT_TRUE(inside.contains(QRect(w->mapTo(&f, QPoint(0, 0)), w->size())))
            << who << " " << w->objectName().toStdString();
    }
}

// The chat window's controls where they belong: the history above its label and the line, the buttons inside.
void ExpectChatLayout(CommForm& f, const char* who) {
    EXPECT_EQ(commForm.CommFormMode, 3) << who;
    EXPECT_EQ(f.windowTitle(), Q("Rev Orari - Online Conversation ")) << who;
    EXPECT_EQ(f.ChatStream->title(), Q("Message History")) << who;
    EXPECT_EQ(f.Buttons[cbSend]->text(), Q("Send")) << who;
    EXPECT_EQ(f.Buttons[cbCancel]->text(), Q("Hide")) << who;
    EXPECT_TRUE(f.Buttons[cbConnect]->isHidden()) << who;
    EXPECT_TRUE(f.Buttons[cbBeHost]->isHidden()) << who;
    EXPECT_TRUE(f.HostingIP->isHidden()) << who;
    ExpectInside(f, {f.ChatStream, f.HistBorder, f.conlab2, f.ConverseOut, f.Buttons[cbSend], f.Buttons[cbCancel]}, who);
    EXPECT_LT(f.HistBorder->geometry().bottom(), f.conlab2->geometry().top()) << who;
    EXPECT_LE(f.conlab2->geometry().bottom(), f.ConverseOut->geometry().top() + 2) << who;
    EXPECT_LE(f.conlab2->fontMetrics().horizontalAdvance(f.conlab2->text()), f.conlab2->width()) << who;
}

void TypeAndSend(CommForm& f, const QString& line) {
    f.ConverseOut->setFocus();
    // The test's key presses know plain letters only; other text comes as an input method gives it.
    bool plain = true;
    for (const QChar c : line) plain = plain && c.unicode() < 128;
    if (plain) QTest::keyClicks(f.ConverseOut, line);
    else f.ConverseOut->insert(line);
    QTest::mouseClick(f.Buttons[cbSend], Qt::LeftButton);
}
void Hide(CommForm& f) { QTest::mouseClick(f.Buttons[cbCancel], Qt::LeftButton); }

// The chat window asked for while a move travels: the moving side turns the AutoPilot on for its turn and asks
// while its move is sent; the other asks while the move is replayed. Each window opens only once the link is
// idle; the moving side's AutoPilot is turned off again once its window opened.
struct PutOff {
    bool mover = false, pendingSeen = false, busyAtOpening = true;
    int asked = -1;  // the windows opened before the ask
};
void AskWhileAMoveTravels(Side& side, PutOff& p, const QString& done) {
    side.Step("the chat window asked for while a move travels", [&side, &p] {
        p.mover = MyTurn();
        bool* busy = p.mover ? &onlineLink.Transmitting : &onlineLink.Receiving;
        side.onWindow = [busy, &p](CommForm& f) {
            p.busyAtOpening = *busy;
            Hide(f);
        };
        side.During([&side, &p, busy] {
            if (!*busy) return false;
            const int asked = side.windows[3];
            side.Pick("menuonlinechat");
            p.pendingSeen = onlineLink.ChatPending && side.windows[3] == asked;
            p.asked = asked;
            return true;
        });
        if (!p.mover) return;
        side.During([&side, &p] {
            if (p.asked < 0 || side.windows[3] == p.asked || !autoPlay.OnlineAutopilot) return false;
            side.Pick("menuAutopilot");  // the item waits while a move travels
            return !autoPlay.OnlineAutopilot;
        });
        side.PickLater("menuAutopilot");
    });
    side.Step("the put-off window opened",
              [&side, &p] { return p.asked >= 0 && side.windows[3] > p.asked && !autoPlay.OnlineAutopilot; },
              [&side, &p, done] {
                  EXPECT_TRUE(p.pendingSeen) << (p.mover ? "mover" : "waiting") << ": the window was not put off";
                  EXPECT_FALSE(p.busyAtOpening) << "the window opened while the move travelled";
                  EXPECT_EQ(side.windows[3], p.asked + 1);
                  EXPECT_FALSE(onlineLink.ChatPending);
                  side.onWindow = [](CommForm& f) { Hide(f); };
                  SetMarker(done);
              });
}
}  // namespace

// The host's process, started by the guest's test below; skipped when run on its own.
TEST(OnlineWindowsHost, HostsTheGuest) {
    if (qEnvironmentVariableIsEmpty(kHostVariable)) GTEST_SKIP() << "run by OnlineWindows.TwoPlayersMeetChatAndPart";
    Side host(Q("host"));
    host.Launch();
    // Beside the guest's window on a shared screen (its pictures).
    host.Window().move(470, 400);
    const int port = qEnvironmentVariableIntValue(kHostVariable);
    onlineSettings.OnlineName = Q("Hostess");
    onlineSettings.OnlineIPPort = port;
    int lines = 0;
    PutOff putOff;
    size_t boxesBefore = 0;

    host.Step("offline", [&] {
        host.ExpectItems(kOffline, "offline");
        // Waiting as host: no chat, no second connection; the status says so.
        host.Pick("menuonlinedirecthost");
        ASSERT_TRUE(onlineLink.Hosting);
        host.ExpectItems(kHosting, "hosting");
        const MessageRequest waiting = host.Status(false, Q("host-status-waiting"));
        EXPECT_EQ(waiting.title, Q("Online Status"));
        EXPECT_TRUE(waiting.text.startsWith(Q("Your online name is \"Hostess\"\r\n")));
        EXPECT_TRUE(waiting.text.endsWith(Q("\r\n\r\nOnline Status: Waiting As Host\r\n\r\nListening on port: ") +
                                          QString::number(port) + Q("\r\n\r\nStatus: Ready")))
            << waiting.text.toStdString();
        // The guest's first line opens the chat window by itself; each line is answered in it, those that come
        // while it is open drawn into it.
        host.onWindow = [&](CommForm& f) {
            ExpectChatLayout(f, "host");
            ExpectOverMain(f, host.Window(), "host chat");
            ++lines;
            for (;;) {
                const QString last = onlineLink.ChatText[onlineLink.ChatCount];
                if (onlineLink.ChatDirection[onlineLink.ChatCount] != 2 || !last.startsWith(Q("Line "))) break;
                EXPECT_EQ(commForm.LogLines.value(commForm.LogLines.size() - 1), Q("Guest: \"") + last + Q("\""));
                TypeAndSend(f, Q("Reply ") + last.mid(5, 1) + Q(" from the host"));
                if (last.startsWith(Q("Line 7"))) {
                    Shoot(f, Q("host-chat"));
                    break;
                }
                if (!Pump([&] { return onlineLink.ChatDirection[onlineLink.ChatCount] == 2; }, 30000)) break;
            }
            Hide(f);
        };
        SetMarker(Q("listening"));
    });
    host.Step("in the game", InGame, [&] {
        host.ExpectItems(kInGame, "in the game");
        const MessageRequest inGame = host.Status(true, Q("host-status-game"));
        EXPECT_EQ(inGame.title, Q("Host Online Status"));
        EXPECT_TRUE(inGame.text.contains(Q("\r\n\r\nYour guest is \"Visitor\"\r\nGuest IP Address: 127.0.0.1\r\n\r\n"
                                           "Connected on port: ") +
                                         QString::number(port) + Q("\r\nProtocol level: 4\r\n\r\n")))
            << inGame.text.toStdString();
        SetMarker(Q("host-in-game"), MyTurn() ? Q("mover") : Q("waiting"));
    });
    // Seven lines of the guest, seven answers: the twelve newest stay.
    host.Step("the chat", [&] { return HasMarker(Q("guest-chat-done")); }, [&] {
        EXPECT_GE(lines, 1);
        // The line that could not travel never came, the one with the packet marker came whole, and the long one
        // came cut to the chat's length.
        EXPECT_EQ(onlineLink.ChatCount, 12);
        EXPECT_EQ(onlineLink.ChatText[onlineLink.ChatCount - 1], Q("~K2/1%EX=OK"));
        EXPECT_TRUE(onlineLink.ChatText[onlineLink.ChatCount].startsWith(Q("Long ")));
        EXPECT_EQ(onlineLink.ChatText[onlineLink.ChatCount].size(), kMaxChatText);
        QStringList history;
        for (int i = 1; i <= onlineLink.ChatCount; ++i)
            history << QString::number(onlineLink.ChatDirection[i]) + Q(" ") + onlineLink.ChatText[i];
        SetMarker(Q("host-history"), history.join(Q("\n")));
        host.onWindow = [](CommForm& f) { Hide(f); };
        SetMarker(Q("host-deferring"));
    });
    AskWhileAMoveTravels(host, putOff, Q("host-deferred"));
    host.Step("the move played", [] { return HasMarker(Q("guest-deferred")); }, [&] {
        // The status line names what this side waits for.
        const MessageRequest later = host.Status(true, Q("host-status-turn"));
        EXPECT_TRUE(later.text.endsWith(MyTurn() ? Q("\r\n\r\nStatus: Ready") : Q("\r\n\r\nStatus: Waiting for opponent")))
            << later.text.toStdString();
        boxesBefore = host.boxes.size();
        SetMarker(Q("host-checked"));
    });
    // The guest disconnects: the game is over here too, told once, and the Online menu is as before it.
    host.Step("after the game", [] { return !onlineLink.OnlineGame && !onlineLink.Hosting && Free(); }, [&] {
        EXPECT_EQ(host.Told(Q("Your opponent has disconnected."), boxesBefore), 1);
        host.ExpectItems(kOffline, "after the game");
        const MessageRequest after = host.Status(false, Q("host-status-after"));
        EXPECT_EQ(after.title, Q("Online Status"));
        EXPECT_TRUE(after.text.endsWith(Q("\r\n\r\nOnline Status: Not Connected\r\n\r\n") + StatusLine()))
            << after.text.toStdString();
        // Hosting again for a second game, which ends when the guest ends this process (a peer that dies).
        host.Pick("menuonlinedirecthost");
        EXPECT_TRUE(onlineLink.Hosting);
        for (const auto& e : UnhandledErrors()) ADD_FAILURE() << e.location.toStdString() << " " << e.description.toStdString();
        SetMarker(Q("host-done"), ::testing::Test::HasFailure() ? Q("failed") : Q("ok"));
    });
    host.Step("waiting to be ended", [] { return false; }, [] {}, 240000);
    host.onAbort = [] { SetMarker(Q("host-done"), Q("failed")); };
    host.Run();
}

TEST(OnlineWindows, TwoPlayersMeetChatAndPart) {
    const QString markers = testenv::Home() + Q("/markers");
    QDir().mkpath(markers);
    qputenv(kMarkersVariable, markers.toUtf8());
    const int port = testports::FreePort(true);
    ASSERT_GT(port, 0);

    // The host: this program again, in a home of its own.
    const QString hostHome = testenv::Home() + Q("/host");
    QProcessEnvironment env = testenv::HomeEnvironment(hostHome);
    env.insert(QString::fromLatin1(testenv::kChildHomeVariable), hostHome);
    env.insert(QString::fromLatin1(kHostVariable), QString::number(port));
    fx::ChildProgram host;  // killed with the test when it still runs
    QProcess& hostProcess = host.Process();
    host.SetEnvironment(env);
    // The host's words go to a file of its own, shown when this test fails.
    host.OutputToFile(markers + Q("/host.log"));
    ASSERT_TRUE(host.Start(QCoreApplication::applicationFilePath(), {Q("--gtest_filter=OnlineWindowsHost.HostsTheGuest")}));

    Side guest(Q("guest"));
    guest.Launch();
    guest.onAbort = [&hostProcess] {
        // The host tells where it was, then goes.
        if (!hostProcess.waitForFinished(3000)) hostProcess.kill();
    };
    onlineSettings.OnlineName = Q("Visitor");
    onlineSettings.OnlineIPPort = port;
    onlineSettings.OnlineDirectHost = Q("gamebox.local");
    PutOff putOff;
    bool chatDone = false, sentToTheDead = false;
    size_t boxesBefore = 0;

    guest.Step("offline", [&] {
        guest.ExpectItems(kOffline, "offline");
        const MessageRequest offline = guest.Status(false, Q("guest-status-offline"));
        EXPECT_EQ(offline.title, Q("Online Status"));
        EXPECT_TRUE(offline.text.startsWith(Q("Your online name is \"Visitor\"\r\n")));
        EXPECT_TRUE(offline.text.endsWith(Q("\r\n\r\nOnline Status: Not Connected\r\n\r\nStatus: Ready")));
    });
    // Direct Guest: the window in its direct mode, over the table; the host's address typed, Connect pressed.
    guest.Step("connecting", [] { return HasMarker(Q("listening")) && Free(); }, [&] {
        guest.onWindow = [&](CommForm& f) {
            EXPECT_EQ(commForm.CommFormMode, 1);
            EXPECT_EQ(f.windowTitle(), Q("Connect To Rev Orari Host (Direct)"));
            EXPECT_TRUE(f.ChatStream->isHidden());
            EXPECT_EQ(f.HostingIP->text(), Q("gamebox.local"));
            EXPECT_EQ(f.HostingPort->text(), QString::number(port));
            EXPECT_TRUE(f.Buttons[cbConnect]->isEnabled());
            EXPECT_EQ(f.Buttons[cbCancel]->text(), Q("Cancel"));
            ExpectInside(f, {f.HostingIP, f.HostingPort, f.hostlab, f.hostlab2, f.Buttons[cbConnect], f.Buttons[cbCancel]},
                         "direct");
            EXPECT_LE(f.hostlab->fontMetrics().horizontalAdvance(f.hostlab->text()), f.hostlab->width());
            ExpectOverMain(f, guest.Window(), "direct");
            Shoot(f, Q("guest-direct"));
            f.HostingIP->selectAll();
            QTest::keyClicks(f.HostingIP, Q("127.0.0.1"));
            QTest::mouseClick(f.Buttons[cbConnect], Qt::LeftButton);
        };
        guest.PickLater("menuonlinedirectguest");
    });
    guest.Step("in the game", [] { return InGame() && HasMarker(Q("host-in-game")); }, [&] {
        EXPECT_EQ(guest.windows[1], 1);
        guest.ExpectItems(kInGame, "in the game");
        const MessageRequest inGame = guest.Status(true, Q("guest-status-game"));
        EXPECT_EQ(inGame.title, Q("Guest Online Status"));
        EXPECT_TRUE(inGame.text.contains(Q("\r\n\r\nYour host is \"Hostess\"\r\nHost IP Address: 127.0.0.1\r\n\r\n"
                                           "Connected on port: ") +
                                         QString::number(port) + Q("\r\nProtocol level: 4\r\n\r\n")))
            << inGame.text.toStdString();
        // One side moves, the other waits for it. The waiting side's menu refuses Show Status while the table
        // waits; the toolbar's status button still answers, naming the wait.
        EXPECT_NE(MyTurn(), ReadMarker(Q("host-in-game")) == Q("mover"));
        if (!MyTurn()) {
            const size_t before = guest.boxes.size();
            guest.Pick("menuonlinestatus");
            EXPECT_EQ(guest.boxes.size(), before) << "refused while the opponent moves";
            const MessageRequest waiting = guest.Status(true, Q("guest-status-waiting"));
            EXPECT_TRUE(waiting.text.endsWith(Q("\r\n\r\nStatus: Waiting for opponent"))) << waiting.text.toStdString();
        }
        // Chat: seven lines from here, each answered; the answers are drawn into the open window.
        guest.onWindow = [&](CommForm& f) {
            ExpectChatLayout(f, "guest");
            ExpectOverMain(f, guest.Window(), "guest chat");
            for (int i = 1; i <= 7; ++i) {
                const QString reply = Q("Reply ") + QString::number(i) + Q(" from the host");
                TypeAndSend(f, Q("Line ") + QString::number(i) + Q(" from the guest"));
                EXPECT_TRUE(f.ConverseOut->text().isEmpty());
                ASSERT_TRUE(Pump([&] { return onlineLink.ChatText[onlineLink.ChatCount] == reply; })) << i;
                EXPECT_EQ(commForm.LogLines.value(commForm.LogLines.size() - 1), Q("Host: \"") + reply + Q("\""));
            }
            // The twelve newest lines stay; the box shows the newest of them that fit it.
            QStringList twelve, held;
            for (int i = 2; i <= 7; ++i)
                twelve << Q("Sent: \"Line %1 from the guest\"").arg(i) << Q("Host: \"Reply %1 from the host\"").arg(i);
            for (int i = 1; i <= onlineLink.ChatCount; ++i)
                held << (onlineLink.ChatDirection[i] == 1 ? Q("Sent: \"") : Q("Host: \"")) + onlineLink.ChatText[i] + Q("\"");
            EXPECT_EQ(held, twelve);
            EXPECT_GE(commForm.LogLines.size(), 6);
            EXPECT_EQ(commForm.LogLines, twelve.mid(twelve.size() - commForm.LogLines.size()));
            Shoot(f, Q("guest-chat"));
            // A line that cannot travel is kept, marked with the reason; the peer never sees it. A line that holds
            // the packet marker goes whole.
            TypeAndSend(f, Q("Smile \u263A"));
            TypeAndSend(f, Q("~K2/1%EX=OK"));
            EXPECT_EQ(commForm.LogLines.mid(commForm.LogLines.size() - 2),
                      (QStringList{Q("Sent: \"Smile \u263A\"  (not sent: the link cannot carry one of its characters)"),
                                   Q("Sent: \"~K2/1%EX=OK\"")}));
            // A long line is cut to the chat's length as it is typed.
            TypeAndSend(f, Q("Long ") + QString(300, QLatin1Char('x')));
            EXPECT_EQ(onlineLink.ChatText[onlineLink.ChatCount].size(), kMaxChatText);
            EXPECT_FALSE(onlineLink.ChatUnsent[onlineLink.ChatCount]);
            Shoot(f, Q("guest-chat-unsent"));
            Hide(f);
            chatDone = true;
        };
        guest.Pick("menuonlinechat");
    });
    guest.Step("the chat", [&] { return chatDone; }, [&] {
        EXPECT_EQ(guest.windows[3], 1);
        EXPECT_TRUE(onlineLink.OnlineGame) << "a line that looks like a packet ended nothing";
        SetMarker(Q("guest-chat-done"));
    });
    // The host holds the same lines, each seen from its side, without the one that could not travel.
    guest.Step("the host's history", [] { return HasMarker(Q("host-deferring")); }, [&] {
        QStringList mirrored;
        for (int i = 1; i <= onlineLink.ChatCount; ++i)
            if (!onlineLink.ChatUnsent[i])
                mirrored << QString::number(3 - onlineLink.ChatDirection[i]) + Q(" ") + onlineLink.ChatText[i];
        const QStringList hostHistory = ReadMarker(Q("host-history")).split(Q("\n"));
        EXPECT_EQ(hostHistory.size(), 12);
        EXPECT_EQ(hostHistory.mid(hostHistory.size() - 10), mirrored.mid(mirrored.size() - 10));
        guest.onWindow = [](CommForm& f) { Hide(f); };
    });
    AskWhileAMoveTravels(guest, putOff, Q("guest-deferred"));
    guest.Step("the move played", [] { return HasMarker(Q("host-checked")); }, [&] {
        const MessageRequest later = guest.Status(true, Q("guest-status-turn"));
        EXPECT_TRUE(later.text.endsWith(MyTurn() ? Q("\r\n\r\nStatus: Ready") : Q("\r\n\r\nStatus: Waiting for opponent")))
            << later.text.toStdString();
        // Disconnect, by the toolbar: this side is offline again, with the Online menu as before the game.
        guest.Press("OLDisc");
    });
    guest.Step("after the game", [] { return !onlineLink.OnlineGame && Free(); }, [&] {
        guest.ExpectItems(kOffline, "after the game");
        const MessageRequest after = guest.Status(false, Q("guest-status-after"));
        EXPECT_EQ(after.title, Q("Online Status"));
        EXPECT_TRUE(after.text.endsWith(Q("\r\n\r\nOnline Status: Not Connected\r\n\r\n") + StatusLine()))
            << after.text.toStdString();
        // The Chat Window command offline opens nothing.
        const int opened = guest.windows[3];
        ClickOnlineChat();
        EXPECT_EQ(guest.windows[3], opened);
    });
    // A second game: the host, waiting again, has passed all its checks.
    guest.Step("a second game", [] { return HasMarker(Q("host-done")) && Free(); }, [&] {
        EXPECT_EQ(ReadMarker(Q("host-done")), Q("ok"));
        guest.onWindow = [](CommForm& f) {
            f.HostingIP->setText(Q("127.0.0.1"));
            QTest::mouseClick(f.Buttons[cbConnect], Qt::LeftButton);
        };
        guest.PickLater("menuonlinedirectguest");
    });
    // The host dies while this side's chat window is open, and a line is sent at once: the player is told the
    // opponent has gone, and the game is offline again.
    guest.Step("a peer that dies", InGame, [&] {
        boxesBefore = guest.boxes.size();
        guest.onWindow = [&](CommForm& f) {
            hostProcess.kill();
            EXPECT_TRUE(hostProcess.waitForFinished(10000));
            TypeAndSend(f, Q("Are you still there?"));
            sentToTheDead = true;
            if (CommFormWindow() == &f && f.isVisible()) {
                EXPECT_TRUE(commForm.LogLines.value(commForm.LogLines.size() - 1).endsWith(Q("(not sent)")));
                Hide(f);
            }
        };
        guest.Pick("menuonlinechat");
    });
    guest.Step("offline again", [] { return !onlineLink.OnlineGame && Free(); }, [&] {
        EXPECT_TRUE(sentToTheDead);
        EXPECT_EQ(guest.Told(Q("Your opponent has disconnected."), boxesBefore), 1);
        guest.ExpectItems(kOffline, "after the peer died");
    });
    EXPECT_TRUE(guest.Run());
    for (const auto& e : UnhandledErrors()) ADD_FAILURE() << e.location.toStdString() << " " << e.description.toStdString();
    if (::testing::Test::HasFailure()) {
        QFile log(markers + Q("/host.log"));
        if (log.open(QIODevice::ReadOnly)) std::fprintf(stderr, "---- the host's process:\n%s\n", log.readAll().constData());
    }
}
