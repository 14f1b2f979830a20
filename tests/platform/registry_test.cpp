/*
 * Exercises the registry functions end to end against a store file on disk, checking both what a
 * read returns and what the file holds. The in-memory side is the global registry object:
 * assigning an empty one drops what was loaded, so the next read must come from disk, which stands
 * in for a new process. Batches, refused folders and damaged files check what happens when a write
 * or a load fails. The later tests fork real processes, killing some of them in the middle of
 * writing, to check that the file stays whole and that concurrent writers keep each other's
 * values.
 */
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/errors.h"
#include "support/filelimit.h"

namespace {
class RegistryTest : public ::testing::Test {
protected:
    // Resets only the state in memory; nothing here removes the store file.
    void SetUp() override { registry = {}; }
    void TearDown() override { registry = {}; }
    static QByteArray StoreBytes() {
        // A file that cannot be opened gives the same empty result as an empty one, so comparing
        // two results cannot tell those cases apart.
        QFile f(RegistryStoreFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
}  // namespace

TEST_F(RegistryTest, WritesReadBackAndSurviveAFreshLoad) {
    RegistryWrite("Rev Orari\\alice", "OpponentSkill", "3");
    RegistryWrite("", "LastGameRun", "Rev Orari");
    // The line breaks, the tab and the backslash must come back unchanged after the reload below.
    RegistryWrite("Rev Orari\\alice", "Note", QString("line1\nline2\ttab\\slash"));
    registry = {};  // a new process
    EXPECT_EQ(RegistryRead("Rev Orari\\alice", "OpponentSkill", "x"), "3");
    EXPECT_EQ(RegistryRead("", "LastGameRun", "x"), "Rev Orari");
    EXPECT_EQ(RegistryRead("Rev Orari\\alice", "Note", "x"), QString("line1\nline2\ttab\\slash"));
    EXPECT_TRUE(RegistryExists("Rev Orari"));  // parents are created
    EXPECT_TRUE(RegistryExists(""));
}

// A store that cannot be written keeps its values for the run and hands the failure to the reporter, which
// tells the player.
TEST_F(RegistryTest, AStoreThatCannotBeWrittenSaysSoAndKeepsItsValuesForTheRun) {
    // Stored while the folder still accepts writes: this is the value the final read must find on
    // disk.
    RegistryWrite("Rev Orari", "A", "0");
    // Clears earlier reports, so that the count of two below covers just the two refused writes.
    ClearUnhandledErrors();
    {
        fx::RefusedFolder refused(QFileInfo(RegistryStoreFile()).absolutePath(), EROFS);
        RegistryWrite("Rev Orari", "A", "1");
        RegistryWrite("Rev Orari", "B", "2");
        EXPECT_EQ(RegistryRead("Rev Orari", "A", ""), "1");
        EXPECT_EQ(RegistryRead("Rev Orari", "B", ""), "2");
    }
    // One report per failed write, not one per run. The assert stops the test before the loop
    // could pass over an empty list.
    ASSERT_EQ(UnhandledErrors().size(), 2u);
    for (const ProgramError& e : UnhandledErrors()) {
        EXPECT_EQ(e.unsaved, RegistryStoreFile());
        EXPECT_EQ(e.number, errPermissionDenied);
    }
    ClearUnhandledErrors();
    registry = {};  // a new process finds what was stored before
    EXPECT_EQ(RegistryRead("Rev Orari", "A", ""), "0");
}

TEST_F(RegistryTest, MissingValuesGiveTheDefaultAndEmptyValuesDoNot) {
    EXPECT_FALSE(RegistryRead("Rev Orari", "Nothing").has_value());
    EXPECT_EQ(RegistryRead("Nowhere", "Nothing", "def"), "def");
    RegistryWrite("Rev Orari", "Empty", "");
    // A stored empty string is a value: the default is for missing values only.
    EXPECT_EQ(RegistryRead("Rev Orari", "Empty", "def"), "");
    EXPECT_FALSE(RegistryExists("Rev Orari\\bob"));
}

TEST_F(RegistryTest, NamesMatchWhateverTheirCaseAndKeepTheFirstCase) {
    RegistryWrite("Rev Orari\\Player", "AutoSave", "-1");
    // Differs in case in both the key and the value name, yet must update the first entry. Hence
    // one value in the list below, still spelled AutoSave, but now holding 0.
    RegistryWrite("rev orari\\PLAYER", "autosave", "0");
    EXPECT_EQ(RegistryRead("REV ORARI\\player", "AUTOSAVE", "x"), "0");
    const QList<RegistryValue> values = RegistryValues("Rev Orari\\player");
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].name, "AutoSave");
    EXPECT_TRUE(RegistryExportText().contains("[HKEY_CURRENT_USER\\Software\\Velmorand Games\\Rev Orari\\Player]"));
}

TEST_F(RegistryTest, DeletesSectionsAndSingleValues) {
    RegistryWrite("Rev Orari\\alice", "A", "1");
    RegistryWrite("Rev Orari\\alice", "B", "2");
    // Shares its beginning with the section deleted below, so a deletion that matched by prefix
    // would take this one too.
    RegistryWrite("Rev Orari\\alice-PreSafe", "A", "1");
    RegistryDeleteValue("Rev Orari\\alice", "a");
    EXPECT_EQ(RegistryRead("Rev Orari\\alice", "A", "gone"), "gone");
    EXPECT_EQ(RegistryRead("Rev Orari\\alice", "B", "gone"), "2");
    RegistryDeleteValue("Rev Orari\\nobody", "A");  // does nothing
    RegistryDelete("Rev Orari\\ALICE");
    EXPECT_FALSE(RegistryExists("Rev Orari\\alice"));
    EXPECT_TRUE(RegistryExists("Rev Orari\\alice-PreSafe"));
    // A section with subsections is not deleted (as the platform's key deletion).
    RegistryDelete("Rev Orari");
    EXPECT_TRUE(RegistryExists("Rev Orari\\alice-PreSafe"));
    // Reloads to show that the deletion reached the disk and not just memory.
    registry = {};
    EXPECT_FALSE(RegistryExists("Rev Orari\\alice"));
}

TEST_F(RegistryTest, ATrailingNulIsDroppedAndMachineKeysReadAsMissing) {
    // The null character is appended explicitly, so four characters go in and three must come
    // back.
    RegistryWrite("Rev Orari", "Other", QString("abc") + QChar(0));
    EXPECT_EQ(RegistryRead("Rev Orari", "Other", "x"), "abc");
    EXPECT_EQ(RegistryRead("SOFTWARE\\Speech\\Voices\\Tokens\\Sam", "CLSID", "none"), "none");
}

TEST_F(RegistryTest, AChangeByAnotherProcessIsSeen) {
    RegistryWrite("Rev Orari", "LastExitOK", "0");
    // This copy still holds 0. Putting it back after the other write gives a process whose loaded
    // state is older than the file, and the read must notice that.
    const RegistryState mine = registry;
    registry = {};
    RegistryWrite("Rev Orari", "LastExitOK", "-1");  // the updater
    registry = mine;
    EXPECT_EQ(RegistryRead("Rev Orari", "LastExitOK", "x"), "-1");
}

TEST_F(RegistryTest, ABatchWritesOnceAndAFailedBatchLeavesAllAsItWas) {
    RegistryWrite("Rev Orari\\alice", "Keep", "1");
    const QByteArray before = StoreBytes();
    {
        // Leaving the scope without Commit must undo the changes in memory as well as keep them
        // off the disk; the reads after it run without a reload to check this.
        RegistryBatch batch;
        RegistryDelete("Rev Orari\\alice");
        RegistryWrite("Rev Orari\\alice", "New", "2");
        EXPECT_EQ(StoreBytes(), before);  // nothing on disk yet
        // no Commit: as if an error stopped the work
    }
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(RegistryRead("Rev Orari\\alice", "Keep", "x"), "1");
    EXPECT_EQ(RegistryRead("Rev Orari\\alice", "New", "x"), "x");
    {
        // The order inside the batch counts: the section is deleted first and then made again by
        // the write, so Keep is gone and New remains.
        RegistryBatch batch;
        RegistryDelete("Rev Orari\\alice");
        RegistryWrite("Rev Orari\\alice", "New", "2");
        batch.Commit();
    }
    registry = {};
    EXPECT_EQ(RegistryRead("Rev Orari\\alice", "Keep", "x"), "x");
    EXPECT_EQ(RegistryRead("Rev Orari\\alice", "New", "x"), "2");
}

TEST_F(RegistryTest, AnUnreadableStoreIsKeptAsideAndReported) {
    const QString file = RegistryStoreFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("garbage that is not a store\n");
    }
    // This first read loads the garbage, gives the default and sets keptAside.
    EXPECT_EQ(RegistryRead("Rev Orari", "LastExitOK", "def"), "def");
    ASSERT_FALSE(registry.keptAside.isEmpty());
    QFile kept(registry.keptAside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("garbage that is not a store\n"));
    const QString notice = RegistryNotice();
    EXPECT_TRUE(notice.contains(registry.keptAside));
    // The notice is handed out once; a second call gives an empty string.
    EXPECT_TRUE(RegistryNotice().isEmpty());
    RegistryWrite("Rev Orari", "LastExitOK", "0");  // a new store beside the kept one
    registry = {};
    EXPECT_EQ(RegistryRead("Rev Orari", "LastExitOK", "def"), "0");
}

TEST_F(RegistryTest, ATornStoreIsKeptAsideNotReadAsPartial) {
    RegistryWrite("Rev Orari", "A", "1");
    RegistryWrite("Rev Orari", "B", "2");
    QByteArray bytes = StoreBytes();
    // Both values may still be legible in the shortened file, but the load must refuse it as a
    // whole, so A reads as the default.
    bytes.chop(3);  // lose the end mark
    {
        QFile f(RegistryStoreFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    registry = {};
    EXPECT_EQ(RegistryRead("Rev Orari", "A", "def"), "def");
    EXPECT_FALSE(registry.keptAside.isEmpty());
}

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {
// Runs body in a child process that is killed (SIGKILL) by itself or after a while.
void RunKilled(const std::function<void()>& body, int killAfterMs) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        ::raise(SIGKILL);
        ::_exit(0);
    }
    // With 0 the child kills itself once body returns; with a positive time the parent kills it,
    // wherever body has got to. SIGKILL cannot be caught, so no destructor or exit handler gets to
    // save anything.
    if (killAfterMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
}
}  // namespace

TEST_F(RegistryTest, AValueWrittenJustBeforeAKillIsThereNextTime) {
    RegistryWrite("Rev Orari", "LastExitOK", "-1");
    RunKilled([] { RegistryWrite("Rev Orari", "LastExitOK", "0"); }, 0);
    // The parent's memory dates from before the fork, so it is dropped to read what the child
    // left.
    registry = {};
    EXPECT_EQ(RegistryRead("Rev Orari", "LastExitOK", "x"), "0");
}

TEST_F(RegistryTest, AKillDuringWritesNeverLeavesATornStore) {
    // Written first, so a child killed before its first write (a loaded machine) still leaves a whole pair.
    RegistryWrite("Rev Orari\\alice", "Counter", "0");
    RegistryWrite("Rev Orari\\alice", "Twin", "0");
    for (int round = 0; round < 3; ++round) {
        // Each round counts on from the pair the last one left, so that a child killed between its first two
        // writes leaves a pair one apart, as any other moment does.
        registry = {};
        const int start = RegistryRead("Rev Orari\\alice", "Twin", "0").toInt() + 1;
        // The loop in the child has no end of its own; the kill comes after 150, 190 and 230 ms in
        // the three rounds, to hit different moments.
        RunKilled(
            [start] {
                for (int i = start;; ++i) {
                    RegistryWrite("Rev Orari\\alice", "Counter", QString::number(i));
                    RegistryWrite("Rev Orari\\alice", "Twin", QString::number(i));
                }
            },
            150 + 40 * round);
        registry = {};
        const QString counter = RegistryRead("Rev Orari\\alice", "Counter", "missing");
        EXPECT_TRUE(registry.keptAside.isEmpty());
        bool ok = false;
        // Fails for the default text "missing" as well as for a damaged number.
        counter.toInt(&ok);
        EXPECT_TRUE(ok) << counter.toStdString();
        // The two values are written one after the other: the twin is the counter or one behind it.
        const int twin = RegistryRead("Rev Orari\\alice", "Twin", "-1").toInt();
        // For example, a kill after Counter became 57 but before Twin followed leaves 57 and 56.
        EXPECT_TRUE(twin == counter.toInt() || twin == counter.toInt() - 1);
    }
    // Nothing was ever kept aside as damaged.
    const QStringList left = QDir(QFileInfo(RegistryStoreFile()).absolutePath()).entryList(QDir::Files);
    for (const QString& f : left) EXPECT_FALSE(f.contains(".damaged")) << f.toStdString();
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    RegistryWrite("Rev Orari", "Start", "1");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, so it never goes on to run the parent's checks or the
    // remaining tests.
    if (pid == 0) {
        registry = {};
        // The two processes use different names, A0 to A59 and B0 to B59. A writer that saved only
        // its own view of the store would wipe out the other's values, and the reads below would
        // give "lost".
        for (int i = 0; i < 60; ++i) RegistryWrite("Rev Orari", "A" + QString::number(i), "a");
        ::_exit(0);
    }
    for (int i = 0; i < 60; ++i) RegistryWrite("Rev Orari", "B" + QString::number(i), "b");
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    registry = {};
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(RegistryRead("Rev Orari", "A" + QString::number(i), "lost"), "a") << i;
        EXPECT_EQ(RegistryRead("Rev Orari", "B" + QString::number(i), "lost"), "b") << i;
    }
}
