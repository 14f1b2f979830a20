#pragma once
// A program a test starts: the game, a companion, a copy of the test program itself. Its output is kept; the
// test waits for named events (a start-log step, a file, a window), never for a fixed time, and for its end.
// When a wait runs out the failure says what the child was doing: its output, the last line of the game's start
// log, where each of its threads waits in the kernel (/proc/PID/task/TID/wchan) and, when gdb is there, a
// backtrace of every thread. Then it is killed. Deadlines are testenv::Deadline's, scaled for loaded runs.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/test_env.h"

namespace fx {

class ChildProgram {
public:
    ChildProgram();
    // Kills the child when it still runs.
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // The environment: this process's own at the start (its HOME and XDG folders) unless set.
    void SetEnvironment(const QProcessEnvironment& env);
    // Signals blocked in the child from its first instruction (inherited through exec), delivered once the
    // program unblocks them.
    void BlockSignals(std::vector<int> numbers);
    // Output on this process's own streams instead of kept (a child that prints much, or a server).
    void ForwardOutput();
    // Output dropped (a child that prints without end), or written to a file (merged) for the test to show.
    void DiscardOutput();
    void OutputToFile(const QString& path);
    testing::AssertionResult Start(const QString& program, const QStringList& args = {});

    // Serves events until done() holds; `what` names the event in the failure.
    testing::AssertionResult WaitFor(const QString& what, const std::function<bool()>& done,
                                     int ms = testenv::Deadline());
    // The game's start log has a line `step` (or a later one: the log is gone once the start completed). A log
    // an earlier start left is the caller's to remove.
    testing::AssertionResult WaitForStartStep(const QString& step, int ms = testenv::Deadline());
    // Sends the signal; false when the child no longer runs.
    bool Signal(int signalNumber);
    // Waits for the end; on a timeout reports and kills.
    testing::AssertionResult WaitForEnd(int ms = testenv::Deadline(2 * testenv::kStartMs));
    // The end in order: the child ended by itself with the code (not by a signal), within the time.
    testing::AssertionResult EndsInOrder(int code = 0, int ms = testenv::Deadline(2 * testenv::kStartMs));

    bool Running() const;
    int ExitCode() const { return process_.exitCode(); }
    qint64 Pid() const { return pid_; }
    // What it printed so far (standard output and error merged).
    QByteArray Output();
    // The report a failed wait gives: output, start log, kernel waits, backtrace.
    std::string Describe(const QString& what);
    QProcess& Process() { return process_; }

private:
    QProcess process_;
    QByteArray output_;
    QString program_;
    qint64 pid_ = 0;
    bool forward_ = false;
    bool environmentSet_ = false;
    std::vector<int> blocked_;
};

// Waits for every one of the programs to end, each within ms: the first failure, with its report.
template <size_t N>
testing::AssertionResult WaitForEnds(ChildProgram (&programs)[N], int ms) {
    testing::AssertionResult ended = testing::AssertionSuccess();
    for (ChildProgram& p : programs)
        if (testing::AssertionResult end = p.WaitForEnd(ms); !end && ended) ended = end;
    return ended;
}

}  // namespace fx
