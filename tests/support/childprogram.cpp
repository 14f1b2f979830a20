/*
 * Runs a child process for a test and turns waiting for it into assertion results. The setters
 * must come before Start, since QProcess applies channels, environment and child modifier when it
 * launches. After that, the waits go through WaitFor, which polls a condition while serving the
 * event loop, so output and the child's end reach the QProcess object. When time runs out,
 * Describe gathers the evidence from the living child before it is killed.
 */
#include "support/childprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

#include "shell/startup.h"

namespace fx {
namespace {
// One pass of the event loop that sleeps until an event comes, at most ms.
void ServeEvents(int ms) {
    // WaitForMoreEvents blocks until something arrives, so this timer supplies an event after ms
    // at the latest.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(ms);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A thread can end between the listing of its folder and this read, so a failed open gives a
// placeholder and not an error.
QByteArray ReadProc(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("(unreadable)");
}
}  // namespace

ChildProgram::ChildProgram() {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { output_ += process_.readAll(); });
}

ChildProgram::~ChildProgram() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    // Waiting after the kill lets QProcess collect the ended child before process_ itself is
    // destroyed.
    process_.waitForFinished(testenv::Deadline());
}

void ChildProgram::SetEnvironment(const QProcessEnvironment& env) {
    process_.setProcessEnvironment(env);
    environmentSet_ = true;
}

void ChildProgram::BlockSignals(std::vector<int> numbers) {
    blocked_ = std::move(numbers);
    // The modifier runs in the child between fork and exec, where only async-signal-safe calls are
    // allowed, hence the plain loop over a member that was filled beforehand. The signal mask
    // survives exec.
    process_.setChildProcessModifier([this] {
        sigset_t set;
        sigemptyset(&set);
        for (int s : blocked_) sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, nullptr);
    });
}

void ChildProgram::ForwardOutput() {
    // Marks the output as not kept, so Output and Describe do not try to read it.
    forward_ = true;
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
}

void ChildProgram::DiscardOutput() {
    forward_ = true;
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
}

void ChildProgram::OutputToFile(const QString& path) {
    forward_ = true;
    // The merged channel mode from the constructor sends standard error to the same file.
    process_.setStandardOutputFile(path);
}

testing::AssertionResult ChildProgram::Start(const QString& program, const QStringList& args) {
    program_ = program;
    if (!environmentSet_) process_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process_.start(program, args);
    if (!process_.waitForStarted(testenv::Deadline()))
        return testing::AssertionFailure() << "cannot start " << program.toStdString() << ": "
                                           << process_.errorString().toStdString();
    // Kept separately because QProcess reports 0 once the child has ended, while the reports still
    // name it.
    pid_ = process_.processId();
    return testing::AssertionSuccess();
}

testing::AssertionResult ChildProgram::WaitFor(const QString& what, const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so an event that came during the last pass counts
    // even if the time is up.
    while (!done()) {
        if (clock.elapsed() > ms) {
            // The report comes before the kill: thread states and the backtrace exist only while
            // the child lives.
            std::string report = Describe(what + QStringLiteral(" within %1 ms").arg(ms));
            if (Running()) {
                process_.kill();
                process_.waitForFinished(testenv::Deadline());
            }
            return testing::AssertionFailure() << report;
        }
        ServeEvents(10);
    }
    return testing::AssertionSuccess();
}

// Three things end this wait: the step's line, a log that was seen and has vanished, or the end of
// the child. Success alone therefore does not show that the child still runs.
testing::AssertionResult ChildProgram::WaitForStartStep(const QString& step, int ms) {
    bool seenLog = false;
    return WaitFor(QStringLiteral("the start-log step \"%1\"").arg(step), [&] {
        const QStringList lines = StartupLogLines();
        if (lines.contains(step)) return true;
        // Without this memory, the time before the child writes its first line would look like a
        // completed start.
        seenLog = seenLog || !lines.isEmpty();
        // The log goes once the start has completed: the step was passed.
        return (seenLog && lines.isEmpty()) || !Running();
    }, ms);
}

// The check comes first because the system may give the number of an ended process to another one.
bool ChildProgram::Signal(int signalNumber) { return Running() && ::kill(pid_t(pid_), signalNumber) == 0; }

testing::AssertionResult ChildProgram::WaitForEnd(int ms) {
    return WaitFor(QStringLiteral("the end"), [this] { return !Running(); }, ms);
}

testing::AssertionResult ChildProgram::EndsInOrder(int code, int ms) {
    if (testing::AssertionResult ended = WaitForEnd(ms); !ended) return ended;
    // Tested before the code: after a crash exitCode() holds the signal number on Unix, which
    // could happen to equal the expected code.
    if (process_.exitStatus() == QProcess::CrashExit)
        return testing::AssertionFailure() << "ended by signal " << process_.exitCode() << "\n"
                                           << Describe(QStringLiteral("an end in order"));
    if (process_.exitCode() != code)
        return testing::AssertionFailure() << "ended with code " << process_.exitCode() << ", not " << code << "\n"
                                           << Describe(QStringLiteral("an end in order"));
    return testing::AssertionSuccess();
}

bool ChildProgram::Running() const { return process_.state() != QProcess::NotRunning; }

QByteArray ChildProgram::Output() {
    // Adds what has arrived since the last readyRead signal; before Start the device is not open
    // and nothing is read.
    if (!forward_ && process_.isOpen()) output_ += process_.readAll();
    return output_;
}

std::string ChildProgram::Describe(const QString& what) {
    // The two-argument arg() fills both places at once, so a percent sign in the path is not taken
    // for a place marker.
    QString r = QStringLiteral("---- child %1 (%2) did not reach %3\n").arg(pid_).arg(program_, what);
    if (!forward_) {
        const QByteArray out = Output();
        r += QStringLiteral("---- its output (%1 bytes, the last 6000):\n").arg(out.size()) +
             QString::fromLocal8Bit(out.right(6000)) + QLatin1Char('\n');
    }
    const QStringList log = StartupLogLines();
    r += QStringLiteral("---- last start-log line: ") +
         (log.isEmpty() ? QStringLiteral("(no start log)") : log.last()) + QLatin1Char('\n');
    // An ended child has no threads to list, so the report stops at its exit status.
    if (!Running()) {
        r += QStringLiteral("---- it ended: %1 %2\n")
                 .arg(process_.exitStatus() == QProcess::CrashExit ? "by signal" : "with code")
                 .arg(process_.exitCode());
        return r.toStdString();
    }
    const QString proc = QStringLiteral("/proc/%1").arg(pid_);
    r += QStringLiteral("---- threads (state, wchan):\n");
    for (const QString& tid : QDir(proc + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString task = proc + "/task/" + tid;
        const QByteArray stat = ReadProc(task + "/stat");
        // The name in the second field of stat stands in parentheses and may itself hold spaces or
        // brackets. Only the last ')' is sure to close it, and the state letter follows after one
        // space: "12 (a) b) S 1" gives S.
        const qsizetype close = stat.lastIndexOf(')');
        r += QStringLiteral("  %1 %2 %3 %4\n")
                 .arg(tid, QString::fromLatin1(ReadProc(task + "/comm")),
                      QString::fromLatin1(close > 0 ? stat.mid(close + 2, 1) : QByteArray("?")),
                      QString::fromLatin1(ReadProc(task + "/wchan")));
    }
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty()) {
        r += QStringLiteral("---- no gdb here for a backtrace\n");
        return r.toStdString();
    }
    QProcess trace;
    trace.setProcessChannelMode(QProcess::MergedChannels);
    trace.start(gdb, {"-p", QString::number(pid_), "-batch", "-nx", "-ex", "set pagination off", "-ex",
                      "thread apply all bt"});
    // On a timeout gdb is stopped too, and whatever it printed until then is still used below.
    if (!trace.waitForFinished(testenv::Deadline(12 * testenv::kStartMs))) trace.kill(), trace.waitForFinished();
    QStringList frames;
    // Keeps thread headings and stack frames, and drops gdb's loading messages.
    for (const QString& line : QString::fromLocal8Bit(trace.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('#')) || line.startsWith(QStringLiteral("Thread ")))
            frames << line;
    r += QStringLiteral("---- gdb backtrace:\n") + frames.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return r.toStdString();
}

}  // namespace fx
