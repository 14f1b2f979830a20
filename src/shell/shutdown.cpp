#include "shell/shutdown.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "game/ai/autoplaystate.h"
#include "game/backupsstate.h"
#include "game/endroundstate.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "game/session.h"
#include "game/scoring/scoreboard.h"
#include "media/music.h"
#include "media/mutecheck.h"
#include "media/sound.h"
#include "media/speech.h"
#include "online/forum.h"
#include "online/link.h"
#include "online/online.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "prefs/cardsize.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/diagnostic.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/runstate.h"
#include "shell/startupstate.h"
#include "shell/tray.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "game/moves/tableinputstate.h"

namespace {
bool AutoPlayRunning() { return autoPlay.AutoPlayActive; }
}  // namespace

QString DumpFilePath() { return DocsFolder() + QStringLiteral("/vrgdump.txt"); }

void TerminateProgram() {
    // Only a running event loop is ended: an exit asked outside one would stop every later loop at once.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void CloseAccess() {
    Guard("General:CloseAccess", [] {
        if (shell.AccessClosed) return;
        if (QMenuBar* bar = MainMenuBar()) bar->setEnabled(false);
        if (MainForm* window = MainWindow()) {
            if (window->Toolbar) window->Toolbar->setEnabled(false);
            window->setEnabled(false);
        }
        shell.AccessClosed = true;
    });
}

void EndProgram() {
    Guard("General:EndProgram", [] {
        CloseAccess();
        const QString& name = players.PlayerName;
        // A start ended before it read the player's preferences has neither a place nor preferences of its own
        // to keep: the stored ones and their backup stay.
        const bool prefsInMemory = !startup.LoadStarted || startup.PreferencesRead;
        if (!name.isEmpty() && !IsShutdownMarker(name) && prefsInMemory) {
            const int left = MainOuterLeft(), top = MainOuterTop();
            if (MainWindowState() == 0 && left > 0 && top > 0)
                WriteLastMainPosition(name, left * 15, top * 15);
            else
                WriteLastMainPosition(name, -1, -1);
            if (!options.SafeModeActive) BackupPrefs();
        }
        players.PlayerName = kShutdownMarker;
        CloseMutex();
        tableInput.MouseInhibited = false;
        if (onlineLink.OnlineGame) IPLinkPrepareDrop(false);
        IPClose();
        WaitForQuiet();
        shell.EndingProgram = true;
        if (MainForm* window = MainWindow()) {
            for (QTimer* t : {window->Timer1, window->Timer2, window->MouseTimer, window->MusicTimer})
                if (t) t->stop();
        }
        StopMouseTimer();
        onlineLink.HostWaitingTimerEnabled = false;
        if (QDialog* box = MessageBoxForm())
            if (auto* catcher = box->findChild<QTimer*>(QStringLiteral("EventCatcher"))) catcher->stop();
        CloseMuteCheck();
        if (session.SwitchTarget > 0) WaitforLinkedProgram();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != MainWindow() && w->isVisible()) w->close();
        PassEvents();
        shell.ProgramEnded = true;
    });
}

void Form_QueryUnload(bool& cancel, int reason) {
    if (reason > 3) reason = 3;
    // The end-of-game question holds off the user's close; an end from outside goes ahead while it is open.
    if (shell.EndingProgram || (endround.GameOverPrompt && reason < crSession)) {
        cancel = true;
        return;
    }
    // The opponent's turn offline runs inside this event loop: the user's close waits for it, silently.
    if (game.PlayStatus == psOpponentsTurn && (reason == 0 || reason == 1) && !onlineLink.OnlineGame) {
        cancel = true;
        return;
    }
    if (reason == crUser || reason == crProgram) {
        if (SleepExit()) {
            cancel = true;
            ExittoTaskbar();
            return;
        }
        if (prefs.ExitMode != 0) {  // Exit means sleep and the player declined it
            cancel = true;
            return;
        }
    }
    CloseMutex();
    CloseAccess();
    EnableStatusBar(false);
    if (IsShutdownMarker(players.PlayerName)) return;
    if (onlineLink.OnlineGame && onlineLink.AwaitingReply) onlineLink.AwaitingReply = false;
    FTPClose();
    PassEvents();
    if ((autoPlay.TutorialActive || autoPlay.AutoPlayerMode) && autoPlay.AutoPlayActive) EndProgram();
    const bool automatic = AutoPlayRunning() || IsShutdownMarker(players.PlayerName);
    if (!automatic && !onlineLink.OnlineGame && ScoreSaveOutDated() && prefs.AutoRestore) SaveScoreboard(1);
    StopMusic();
    if (reason == 0 && !onlineLink.OnlineGame) {
        int answer = 0;
        if (!automatic && !prefs.AutoRestore && ScoreSaveOutDated()) {
            sound.SpeechSpeaker = 0;
            sound.SpeechText = QStringLiteral("Save scoreboard?");
            answer = ShowMessage(QStringLiteral("Save updated scoreboard for ") + players.PlayerName +
                                     QStringLiteral("?\r\n\r\n(If you respond \"No\", this session will be "
                                                    "forgotten and\r\nyour next session will start from where "
                                                    "this one began.)"),
                                 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                                 QStringLiteral("Exit ") + kProgramTitle);
            if (answer == 1) SaveScoreboard(1);
        }
        if (answer != 2 && !automatic) KeepOrDeleteBackup();
        SpeakOut(1, GetRandomText(12));
    } else if (reason >= crSession && shell.StartupComplete && !onlineLink.OnlineGame && !automatic &&
               game.PlayStatus != psOpponentsTurn) {
        // The end from outside keeps the game as the Exit command does: the next start resumes this position,
        // not an older one. A start not yet complete has not resumed the backup it would delete; a turn of the
        // opponent still in play is no position (see CloseFromOutside).
        KeepOrDeleteBackup();
    }
    game.StartButtonArmed = false;
    KillFile(FinishedGamesListPath());
    if (reason == 0) SayFarewell();
    WaitForSilence();
    CheckWSEngineClosed();
    shell.DiagFile = DumpFilePath();
    if (reason >= 3) {
        ClickmenuDiag(true);
        if (FileExists(shell.DiagFile)) WriteLastExitOK(1);
    } else if (startup.LoadStarted && !startup.SafeModeChecked) {
        // A start ended before its safe-mode check: the earlier run's marker and dump stay for the next check.
    } else {
        KillFile(shell.DiagFile);
        WriteLastExitOK(-1);
    }
    SetMousePointer(ptSystemDefault);
    GoDoEvents();
    if (reason >= crSession && tray.InTray) {
        RemoveTrayIcon();
        tray.InTray = false;
        GoDoEvents();
    }
    EndProgram();
    TerminateProgram();
}

void Form_Unload(bool& cancel) {
    Guard("Tavoline:Form_Unload", [&] {
        if (endround.GameOverPrompt || shell.EndingProgram) {
            cancel = true;
            return;
        }
        CloseAccess();
        CloseMutex();
    });
}

void Form_Resize() {
    Guard("Tavoline:Form_Resize", [] {
        MainForm* window = MainWindow();
        if (!window) return;
        if (autoPlay.TutorialActive && window->Label1[0]->isVisible()) {
            SetMainWindowState(0);
            return;
        }
        ResizeCheck();
        const int state = MainWindowState();
        // A change the program makes itself is laid out by the program; the state the window system reports
        // on the way (a size not yet followed) would otherwise be taken for the user's size.
        if (!layout.Resizing) {
            if (state != 1) SetCardLimits();
            if (state == 0 && layout.LastWindowState == 2) CheckResizeOK();
            if (state == 0 && double(MainOuterLeft()) * TwipsPerPixel <= -10000) {
                const int top = int((RealScreenHeight() / TwipsPerPixel - MainOuterHeight()) / 2);
                const int left = int((RealScreenWidth() / TwipsPerPixel - MainOuterWidth()) / 2);
                MoveMainWindow(left, top, MainOuterWidth(), MainOuterHeight());
                layout.MainLeftBeforeMax = left;
            }
            if (!layout.DisplayFrozen) {
                if (state == 1 || layout.LastWindowState == 1) {
                    if (state == 2 && layout.RestoreWindowState != 2) ResizeWindow(state);
                } else {
                    ResizeWindow(state);
                }
            }
        }
        layout.LastWindowState = state;
        if (state != 1) layout.RestoreWindowState = state;
    });
}

namespace {
// handle: the self-pipe of the signal handlers, and a signal waiting in it
int signalPipe[2] = {-1, -1};
constexpr int kShutdownSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
volatile sig_atomic_t signalPending = 0;

// The signal goes through the pipe to the event loop. A second one while the first still waits there (the
// program does not reach its event loop) takes the signal's own action: the process ends at once.
void OnSignal(int signalNumber) {
    if (signalPending) {
        ::signal(signalNumber, SIG_DFL);
        ::raise(signalNumber);
        return;
    }
    signalPending = 1;
    const char code = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &code, 1);
}

void CloseFromOutside(int reason);

// handle: the close that waits for the opponent's turn to end; set once that wait is over
QTimer* closeWaiting = nullptr;
bool closeWaited = false;

// The opponent's turn offline plays inside the event loop that took the request, with its move half made: the
// close waits (a few seconds at most) until the turn has handed over, so that the game backup holds a whole
// position. A turn that goes on past that closes without a new backup.
bool WaitForOpponentsTurn(int reason) {
    if (closeWaited || game.PlayStatus != psOpponentsTurn || onlineLink.OnlineGame || shell.EndingProgram) return false;
    if (closeWaiting) return true;
    closeWaiting = new QTimer(qApp);
    const QDeadlineTimer deadline(3000);
    QObject::connect(closeWaiting, &QTimer::timeout, qApp, [reason, deadline] {
        if (game.PlayStatus == psOpponentsTurn && !deadline.hasExpired()) return;
        closeWaiting->stop();
        closeWaiting->deleteLater();
        closeWaiting = nullptr;
        closeWaited = true;
        CloseFromOutside(reason);
    });
    closeWaiting->start(20);
    return true;
}

// A close request from outside: the main window's close handler with that reason. A close that goes ahead ends
// the process right after the end procedure, wherever the request was taken: the start-up step or the handler
// it interrupted must not go on (its next question would wait for nobody, its next write undo the end's).
void CloseFromOutside(int reason) {
    if (WaitForOpponentsTurn(reason)) return;
    bool cancel = false;
    Guard("Tavoline:Form_QueryUnload", [&] { Form_QueryUnload(cancel, reason); }, cancel, reason);
    if (cancel) return;
    if (!shell.ProgramEnded) EndProgram();
    FlushStandardStreams();
    ::_exit(0);
}

// SIGQUIT asks for the dump; the others end the program as the desktop session's end does.
int CloseReasonOfSignal(int signalNumber) { return signalNumber == SIGQUIT ? crTaskEnd : crSession; }
}  // namespace

void FlushStandardStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
}

void CatchShutdownSignals() {
    if (signalPipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t handled;
    sigemptyset(&handled);
    for (int s : kShutdownSignals) {
        sigaction(s, &action, nullptr);
        sigaddset(&handled, s);
    }
    sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

void InstallShutdownSignals() {
    // handle: the watch on the signal pipe, made once under the application.
    static QSocketNotifier* notifier = nullptr;
    CatchShutdownSignals();
    if (notifier || signalPipe[0] < 0) return;
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char code = 0;
        if (::read(signalPipe[0], &code, 1) != 1) return;
        signalPending = 0;
        CloseFromOutside(CloseReasonOfSignal(code));
    });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager&) {
            CloseFromOutside(crSession);
        });
    }
}
