#include "desk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/general.h"

namespace desk {
namespace {
pid_t xvfb = -1;
pid_t trayer = -1;
int display = -1;

// A child of this program that the kernel kills when the program ends, however it ends.
pid_t Spawn(const std::vector<std::string>& args, int keepFd = -1) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) ::close(fd);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

void End(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        ::usleep(20000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

pid_t StartTrayer() {
    return Spawn({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "32",
                  "--SetDockType", "true", "--transparent", "false", "--tint", "0x404040", "--expand", "true"});
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Xvfb on the first free display from 140 on: it names the display on the pipe once it accepts clients.
bool StartServer() {
    for (int n = 140; n < 240; ++n) {
        if (Exists("/tmp/.X" + std::to_string(n) + "-lock") || Exists("/tmp/.X11-unix/X" + std::to_string(n)))
            continue;
        int fds[2];
        if (::pipe(fds) != 0) return false;
        const pid_t pid = Spawn({"Xvfb", ":" + std::to_string(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                 "-displayfd", std::to_string(fds[1])},
                                fds[1]);
        ::close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        char text[16] = {};
        const bool ready = ::poll(&p, 1, 10000) > 0 && ::read(fds[0], text, sizeof text - 1) > 0;
        ::close(fds[0]);
        if (ready && std::atoi(text) == n) {
            xvfb = pid;
            display = n;
            return true;
        }
        pid_t dead = pid;
        End(dead);
    }
    return false;
}

// Before the application (the shared main makes it after the static objects); not for a listing of the tests.
const bool started = [] {
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("--gtest_list_tests")) return false;
    if (!StartServer()) return false;
    const std::string name = ":" + std::to_string(display);
    ::setenv("DISPLAY", name.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");  // the tray is the X server's, not a desktop's on the session bus
    trayer = StartTrayer();
    std::atexit([] {
        End(trayer);
        End(xvfb);
    });
    return true;
}();

bool WaitFor(bool available) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (QSystemTrayIcon::isSystemTrayAvailable() == available) return true;
        PassEvents(20);
    }
    return false;
}
}  // namespace

bool Running() { return started && xvfb > 0; }
QString Display() { return QStringLiteral(":%1").arg(display); }
bool TrayRunning() { return trayer > 0 && ::waitpid(trayer, nullptr, WNOHANG) == 0; }

bool StartTray() {
    if (!TrayRunning()) trayer = StartTrayer();
    return WaitFor(true);
}

void StopTray() {
    End(trayer);
    WaitFor(false);
}

bool SaveScreen(const QString& file) {
    QProcess shot;
    shot.start(QStringLiteral("import"), {QStringLiteral("-display"), Display(), QStringLiteral("-window"),
                                          QStringLiteral("root"), file});
    return shot.waitForFinished(20000) && shot.exitCode() == 0;
}
}  // namespace desk
