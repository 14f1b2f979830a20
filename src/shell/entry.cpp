#include "shell/entry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "game/ai/assist.h"
#include "game/onlinegame.h"
#include "game/ai/helpasst.h"
#include "shell/messagehooks.h"
#include "platform/errors.h"
#include "shell/errorreport.h"
#include "shell/fonter.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/random.h"
#include "shell/runstate.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/tray.h"
#include "prefs/optionsstate.h"
#include <QTimer>
#include "shell/winmin.h"
#include "ui/mainwindow.h"

ShellState shell;

namespace {
// The program's own crash report stands in for a core dump, which would carry the settings' secrets (the forum
// password): no dump is written, and the process is not dumpable at all.
void TurnOffCoreDumps() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

const QString kInstanceName = QStringLiteral("RAVUDIVORUR");

// The running copy holds an flock of the lock file, which the kernel lets go however the process ends.
struct InstanceLock {
    int fd = -1;
    std::unique_ptr<QLocalServer> server;
};
// handle: the single-instance lock and socket this process holds
InstanceLock instance;

// 1 when this process now holds the lock, 0 when another running copy does, -1 when the file cannot be made.
int TakeInstanceLock() {
    const QByteArray path = QFile::encodeName(InstanceLockPath());
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? 0 : -1;
        }
        // A holder that ended meanwhile removed the file it held: this lock is on a name no longer there.
        struct stat locked {}, named {};
        if (::fstat(fd, &locked) == 0 && ::stat(path.constData(), &named) == 0 && locked.st_ino == named.st_ino &&
            locked.st_dev == named.st_dev) {
            instance.fd = fd;
            return 1;
        }
        ::close(fd);
    }
    return -1;
}

void DefaultWake() {
    if (!shell.StartupComplete) return;  // still starting: nothing visible happens
    WakeWindow();
}
// test hook: SetWakeHandler
WakeHandler wakeHandler = DefaultWake;

QString RuntimeFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir;
}

// Reads one short line from a second start; only the fixed request does anything.
void ServeConnection(QLocalSocket* socket) {
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf('\n');
        if (end < 0 && buffer->size() < 64) return;
        const bool wake = end >= 0 && buffer->left(end) == kWakeRequest;
        socket->disconnectFromServer();
        if (wake && wakeHandler) wakeHandler();
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
}

void Listen() {
    const QString path = InstanceSocketPath();
    QLocalServer::removeServer(path);  // a socket left by a crashed instance; we hold the lock
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) return;
    QLocalServer* s = server.get();
    QObject::connect(s, &QLocalServer::newConnection, s, [s] {
        while (QLocalSocket* socket = s->nextPendingConnection()) ServeConnection(socket);
    });
    instance.server = std::move(server);
}

void RefuseHandOver(const QString& text) {
    shell.SwitchStart = false;
    shell.SwitchFile.clear();
    shell.PresetPlayerName.clear();
    ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle);
}
}  // namespace

QString InstanceLockPath() { return RuntimeFolder() + QLatin1Char('/') + kInstanceName + QStringLiteral(".lock"); }

QString InstanceSocketPath() {
    return RuntimeFolder() + QLatin1Char('/') + kInstanceName + QStringLiteral(".socket");
}

WakeHandler SetWakeHandler(WakeHandler handler) {
    WakeHandler previous = std::move(wakeHandler);
    wakeHandler = handler ? std::move(handler) : WakeHandler(DefaultWake);
    return previous;
}

bool MutexHeld() { return instance.fd >= 0; }

void SetMutex() {
    Guard("General:SetMutex", [] {
        PassEvents();
        if (MutexHeld()) return;
        const int taken = TakeInstanceLock();
        if (taken != 1) {
            if (taken < 0) {
                ShowMessage(kProgramTitle +
                                QStringLiteral(" cannot tell whether it is already running: the lock file ") +
                                InstanceLockPath() + QStringLiteral(" cannot be created."),
                            1, QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle);
            }
            return;
        }
        Listen();
    });
}

void CloseMutex() {
    try {
        instance.server.reset();
        if (MutexHeld()) {
            ::unlink(QFile::encodeName(InstanceLockPath()).constData());  // removed while still held
            ::close(instance.fd);
            instance.fd = -1;
        }
    } catch (...) {
    }
}

bool AppAlreadyRunning() {
    return GuardOr("General:AppAlreadyRunning", false, [] {
        SetMutex();
        return !MutexHeld();
    });
}

void ReadCommandLine(const QString& argumentText) {
    shell.SwitchFile = argumentText;
    if (argumentText.toUpper() == QStringLiteral("/S")) shell.SilentStart = true;
    const QString marker = QStringLiteral("!SWITCH!");
    if (argumentText.size() > 8 && argumentText.right(8) == marker) {
        shell.SwitchFile = argumentText.left(argumentText.size() - 8);
        shell.SwitchStart = true;
    }
}

void ProcessHandOver() {
    Guard("General:ProcessHandOver", [] {
        if (!shell.SwitchStart || shell.SwitchFile.trimmed().isEmpty()) return;
        const QString given = shell.SwitchFile;
        QString folder = FilePath(given);
        QString name = PathFile(given);

        // Only a scoreboard of the documents folder may be handed over; a name holding path syntax is refused
        // before any file is touched.
        const bool inDocs = folder.isEmpty() || QDir::cleanPath(folder) == QDir::cleanPath(DocsFolder());
        if (!inDocs || name.contains(QLatin1Char('\\')) || name == QStringLiteral("..")) {
            RefuseHandOver(QStringLiteral("The scoreboard named on the command line was not used:\n") + given +
                           QStringLiteral("\n\nOnly a scoreboard file of the documents folder can be handed over:\n") +
                           DocsFolder());
            return;
        }

        shell.PresetPlayerName.clear();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) {
            name = name.toLower();
            shell.PresetPlayerName = name.left(1).toUpper() + name.mid(1, dot - 1);
        }
        if (!ValidPlayerName(shell.PresetPlayerName) || name.mid(dot) != QStringLiteral(".tvs")) {
            RefuseHandOver(QStringLiteral("The player named on the command line was not used:\n") + given +
                           QStringLiteral("\n\nA scoreboard file is a player name of 1 to 8 letters or digits "
                                          "followed by \".tvs\"."));
            return;
        }

        shell.SwitchFile = DocsFolder() + QLatin1Char('/') + name;
        if (!FileExists(shell.SwitchFile)) {
            QFile file(shell.SwitchFile);
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) file.close();
            shell.SwitchFile = QStringLiteral("newfilecreated");
        } else {
            shell.SwitchFile.clear();
        }
    });
}

namespace {
// "--help" and "--version" alone on the command line: the text is printed and the program ends before it opens a
// window or touches a file. Returns -1 for every other command line.
int AnswerInformationRequest(int argc, char** argv) {
    if (argc != 2) return -1;
    const QByteArray arg(argv[1]);
    if (arg == "--version") {
        std::printf("Tavoline %s (Rev Orari, Velmorand Games)\n", TAVOLINE_VERSION);
        return 0;
    }
    if (arg == "--help") {
        std::printf("Usage: Tavoline [/S | FILE.tvs!SWITCH!]\n"
                    "Rev Orari: two-handed gin rummy against the computer or another person.\n\n"
                    "  /S                 start silently, asleep instead of showing the window\n"
                    "  FILE.tvs!SWITCH!   start for the player of that scoreboard in the documents folder\n"
                    "  --help             print this summary and exit\n"
                    "  --version          print the version and exit\n\n"
                    "SIGTERM, SIGINT and SIGHUP end the game in order; SIGQUIT also leaves a diagnostic file.\n"
                    "See Tavoline(6).\n");
        return 0;
    }
    return -1;
}
}  // namespace

int Main(int argc, char** argv) {
    if (const int answered = AnswerInformationRequest(argc, argv); answered >= 0) return answered;
    CatchShutdownSignals();
    TurnOffCoreDumps();
    QApplication app(argc, argv);
    // The program ends by its own roads out; a start-up box closed before the main window shows must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallErrorReporter();
    InstallFontSubstitutions();
    messageHooks.showWizard = ShowWizard;
    messageHooks.showHelp = [](int topic) { ShowHelp(topic); };
    InstallOnlineRules();
    FixSeedClockFromEnvironment();
    const int code = GuardOr("General:Main", 1, [&] {
        SetFileLocations();
        shell.DevMode = FileExists(ProgramFolder() + QStringLiteral("/devmode.vrg"));
        if (AppAlreadyRunning()) {
            WakeIfAsleep();
            return 0;
        }
        // The one running copy: what an earlier run left half-written goes before anything is written.
        CleanupStaleTemporaries();
        InstallProgramFonts(ProgramFontsFolder());
        MainForm window;
        QObject::connect(window.Timer2, &QTimer::timeout, &window, [] { Timer2_Timer(); });
        InstallShutdownSignals();
        reporter.DefaultFontName = QApplication::font().family();
        Form_Load();
        if (shell.ProgramEnded) {
            CloseMutex();
            return startup.CardImagesFailed || !options.SafeModeQuit ? 1 : 0;
        }
        const int rc = QApplication::exec();
        CloseMutex();
        return rc;
    });
    CloseMutex();
    return code;
}
