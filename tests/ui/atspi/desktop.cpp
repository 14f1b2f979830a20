// A desktop of the test program's own, started before the application: an X server (Xvfb, on the display it finds
// free) and a session bus of its own, on which the accessibility bus starts when the application asks for it. The
// application then runs on the xcb platform with its AT-SPI bridge on. Everything ends with the program.
#include "desktop.h"

#include <QDir>

#include <QFile>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace desktop {
namespace {
pid_t xvfb = -1;
pid_t bus = -1;
std::string failure;
std::string base;
int fresh = 0;

// A child that the kernel kills when the program ends, however it ends; its standard output into out (or none).
pid_t Spawn(const std::vector<std::string>& args, int out, int extraFd = -1) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(out >= 0 ? out : null, 1);
    ::dup2(null, 2);
    if (extraFd >= 0) ::dup2(extraFd, 3);
    for (int fd = extraFd >= 0 ? 4 : 3; fd < 256; ++fd) ::close(fd);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

// One line a child writes into the pipe, within the time given.
std::string ReadLine(int fd, int ms) {
    std::string line;
    char c = 0;
    for (int waited = 0; waited < ms;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n == 1) {
            if (c == '\n') break;
            line += c;
        } else if (n == 0) {
            break;
        } else {
            ::usleep(10000);
            waited += 10;
        }
    }
    return line;
}

void End(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

bool Start() {
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("--gtest_list_tests")) return false;
    int pipeX[2];
    if (::pipe2(pipeX, O_NONBLOCK) != 0) return false;
    xvfb = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, -1, pipeX[1]);
    ::close(pipeX[1]);
    const std::string display = ReadLine(pipeX[0], 15000);
    ::close(pipeX[0]);
    if (display.empty()) {
        failure = "Xvfb gave no display";
        return false;
    }
    char folder[] = "/tmp/tavoline-atspi-XXXXXX";
    if (!::mkdtemp(folder)) return false;
    // The accessibility bus's socket goes into the run folder of the bus's children; its launcher names the bus on
    // the X server's root window too.
    ::setenv("XDG_RUNTIME_DIR", folder, 1);
    ::setenv("DISPLAY", (":" + display).c_str(), 1);
    const std::string address = std::string("unix:path=") + folder + "/bus";
    int pipeB[2];
    if (::pipe2(pipeB, O_NONBLOCK) != 0) return false;
    bus = Spawn({"dbus-daemon", "--session", "--nofork", "--address=" + address, "--print-address=1"}, pipeB[1]);
    ::close(pipeB[1]);
    const std::string printed = ReadLine(pipeB[0], 15000);
    ::close(pipeB[0]);
    if (printed.empty()) {
        failure = "the session bus did not start";
        return false;
    }
    // The accessibility bus, started by the session bus on the first question for its address.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", printed.c_str(), 1);
    ::setenv("TAVOLINE_TEST_SESSION_BUS", "1", 1);  // the shared main leaves this bus to every test
    ::setenv("DISPLAY", (":" + display).c_str(), 1);
    int pipeA[2];
    if (::pipe2(pipeA, O_NONBLOCK) != 0) return false;
    const pid_t ask = Spawn({"gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                             "--method", "org.a11y.Bus.GetAddress"},
                            pipeA[1]);
    ::close(pipeA[1]);
    const std::string answer = ReadLine(pipeA[0], 20000);
    ::close(pipeA[0]);
    ::kill(ask, SIGKILL);  // answered or given up: never waited for beyond the read's limit
    ::waitpid(ask, nullptr, 0);
    const size_t from = answer.find('\'');
    const size_t to = answer.rfind('\'');
    if (from == std::string::npos || to <= from) {
        failure = "no accessibility bus: " + answer;
        return false;
    }
    // Not AT_SPI_BUS_ADDRESS: with it the bridge takes the bus before it listens for its being on, and stays off.
    ::unsetenv("AT_SPI_BUS_ADDRESS");
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The bridge finds the accessibility bus through the session bus once, as the application starts: the shared
    // main's fresh homes would take the bus away, so the tests keep one home of this desktop's (each test a fresh
    // set of folders in it, FreshFolders).
    ::setenv(testenv::kChildHomeVariable, (std::string(folder) + "/home").c_str(), 1);
    base = std::string(folder) + "/home";
    FreshFolders();
    ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    std::atexit([] {
        End(bus);
        End(xvfb);
    });
    return true;
}

// Before the application: the shared main makes it after the static objects.
const bool started = Start();
}  // namespace

bool Running() { return started; }

void FreshFolders() {
    const std::string home = base + "/" + std::to_string(++fresh);
    const char* dirs[][2] = {{"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
                             {"XDG_CACHE_HOME", "/.cache"},   {"XDG_STATE_HOME", "/.local/state"}};
    QDir().mkpath(QString::fromStdString(home));
    ::setenv("HOME", home.c_str(), 1);
    for (const auto& d : dirs) {
        QDir().mkpath(QString::fromStdString(home + d[1]));
        ::setenv(d[0], (home + d[1]).c_str(), 1);
    }
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::setenv("PULSE_SERVER", ("unix:" + home + "/no-sound-server").c_str(), 1);
}
std::string Failure() { return failure; }
}  // namespace desktop
