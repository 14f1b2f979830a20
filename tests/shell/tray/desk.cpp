#include "desk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/general.h"
#include "shell/tray.h"

namespace desk {
namespace {
pid_t xvfb = -1;
pid_t trayer = -1;
int display = -1;

// A child of this program that the kernel kills when the program ends, however it ends.
pid_t Spawn(const std::vector<std::string>& args) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    for (int fd = 3; fd < 256; ++fd) ::close(fd);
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

// Whether a server answers on the display's socket.
bool Answers(int n) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%d", n);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Xvfb on a free display between :300 and :799, ready once its socket answers and it still runs (a server that
// lost the display's lock to another one ends at once). Each program starts its search at a place of its own, so
// that test programs started together do not race for one number.
bool StartServer() {
    const int from = static_cast<int>(::getpid() % 500);
    for (int i = 0; i < 500; ++i) {
        const int n = 300 + (from + i) % 500;
        if (Exists("/tmp/.X" + std::to_string(n) + "-lock") || Exists("/tmp/.X11-unix/X" + std::to_string(n)))
            continue;
        pid_t pid = Spawn({"Xvfb", ":" + std::to_string(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        bool ready = false;
        for (int wait = 0; wait < 500 && !ready; ++wait) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            ready = Answers(n);
            if (!ready) ::usleep(20000);
        }
        if (ready) {
            ::usleep(100000);
            ready = ::waitpid(pid, nullptr, WNOHANG) == 0;
        }
        if (ready) {
            xvfb = pid;
            display = n;
            return true;
        }
        End(pid);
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
        if (TrayAvailable() == available) return true;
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
