// The private sound server ends with the test program that started it, also when the program is killed.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <signal.h>

#include "support/childprogram.h"

namespace {

struct Stat {
    bool exists = false;
    QByteArray comm;
    char state = 0;
    qint64 ppid = 0;
};

Stat ReadStat(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = f.readAll();
    const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
    if (open < 0 || close < open) return {};
    const QList<QByteArray> rest = line.mid(close + 2).split(' ');
    if (rest.size() < 2) return {};
    return {true, line.mid(open + 1, close - open - 1), rest[0].isEmpty() ? char(0) : rest[0][0], rest[1].toLongLong()};
}

// The sound server a process started: a pulseaudio child of it; 0 when there is none yet.
qint64 ServerOf(qint64 parent) {
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool number = false;
        const qint64 pid = e.toLongLong(&number);
        if (!number) continue;
        const Stat s = ReadStat(pid);
        if (s.exists && s.ppid == parent && s.comm == "pulseaudio") return pid;
    }
    return 0;
}

// The folder of a server's socket, read from its command line.
QString SocketFolder(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& arg : f.readAll().split('\0')) {
        const qsizetype at = arg.indexOf("socket=");
        if (at >= 0) return QString::fromLocal8Bit(arg.mid(at + 7)).section(QLatin1Char('/'), 0, -2);
    }
    return {};
}

// Gone, or a zombie nobody has reaped yet: either way no longer running.
bool Ended(qint64 pid) {
    const Stat s = ReadStat(pid);
    return !s.exists || s.state == 'Z' || s.state == 'X';
}

class ServerEnd : public ::testing::TestWithParam<int> {};

TEST_P(ServerEnd, TheServerEndsWhenTheTestProgramIsKilled) {
    // This program again, repeating a quick test for ever so that it lives until killed.
    fx::ChildProgram program;
    QTemporaryDir temp;  // the killed program's own temporary files go here and with the test
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    program.SetEnvironment(env);
    program.DiscardOutput();
    ASSERT_TRUE(program.Start(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--gtest_filter=SoundTest.TheProbeImageIsASixtyByteWave"),
                               QStringLiteral("--gtest_repeat=-1")}));
    qint64 server = 0;
    ASSERT_TRUE(program.WaitFor("its sound server", [&] { return (server = ServerOf(program.Pid())) != 0; },
                                testenv::Deadline(4 * testenv::kStartMs)));
    // Its server answers (its socket is there) before the program is killed, so it is not caught still starting.
    const QString folder = SocketFolder(server);
    ASSERT_TRUE(program.WaitFor("the sound server's socket", [&] { return QFileInfo::exists(folder + "/native"); }));
    ASSERT_FALSE(Ended(server));
    ASSERT_TRUE(program.Signal(GetParam()));
    ASSERT_TRUE(program.WaitForEnd());
    QElapsedTimer clock;
    clock.start();
    while (!Ended(server) && clock.elapsed() < testenv::Deadline()) QThread::msleep(10);
    EXPECT_TRUE(Ended(server)) << "sound server " << server << " outlived its test program";
    if (folder.startsWith(QStringLiteral("/tmp/tvsnd-"))) QDir(folder).removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(Signals, ServerEnd, ::testing::Values(SIGKILL, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGKILL ? "Kill" : "Term");
                         });

}  // namespace
