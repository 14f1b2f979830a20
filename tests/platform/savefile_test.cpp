#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/savefile.h"
#include "support/filelimit.h"
#include "support/test_env.h"

namespace {
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

TEST(WriteFileWhole, ReplacesTheFileOrLeavesTheOldOneWhole) {
    const QString path = testenv::Home() + "/store.txt";
    ASSERT_TRUE(WriteFileWhole(path, "old contents\r\n"));
    ASSERT_TRUE(WriteFileWhole(path, "new contents\r\n"));
    EXPECT_EQ(Read(path), "new contents\r\n");

    const QByteArray big(4096, 'x');
    {
        fx::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(WriteFileWhole(path, big));
    }
    EXPECT_EQ(Read(path), "new contents\r\n");
    EXPECT_FALSE(WriteFileWhole(testenv::Home() + "/no/such/folder/file.txt", "x"));
}

namespace {
void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

TEST(WriteFileWhole, AFailedWriteSaysWhy) {
    const QString path = testenv::Home() + "/store.txt";
    {
        fx::FileSizeLimit limit(10);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(WriteFileWhole(path, QByteArray(100, 'x')));
        EXPECT_EQ(LastWriteError(), EFBIG);
        EXPECT_FALSE(AppendToFile(path, QByteArray(100, 'x')));
        EXPECT_EQ(LastWriteError(), EFBIG);
    }
    {
        fx::RefusedFolder refused(testenv::Home(), EROFS);
        const QString other = testenv::Home() + "/other.txt";
        EXPECT_FALSE(WriteFileWhole(other, "x"));
        EXPECT_EQ(LastWriteError(), EROFS);
        EXPECT_FALSE(AppendToFile(testenv::Home() + "/below/file.txt", "x"));
        EXPECT_FALSE(QFileInfo::exists(other));
    }
    EXPECT_TRUE(WriteFileWhole(path, "x"));
    EXPECT_FALSE(WriteFileWhole(testenv::Home() + "/no/such/folder/file.txt", "x"));
    EXPECT_EQ(LastWriteError(), ENOENT);
}

TEST(WriteFileWhole, OnlyItsOwnTemporariesCountAsStale) {
    EXPECT_TRUE(IsSaveTemporaryName("bob.tbk.tavsave-a1B2c3"));
    EXPECT_TRUE(IsSaveTemporaryName("bob.tbk.tavsave-a1B2c3", "bob.tbk"));
    EXPECT_FALSE(IsSaveTemporaryName("bob.tbk.tavsave-a1B2c3", "bob.tb"));
    EXPECT_FALSE(IsSaveTemporaryName("bob.tbk.tavsave-a1B2c3", "ob.tbk"));
    for (const char* name : {"bob.tbk", "bob.tbk.backup", "bob.tbk.a1B2c3", "bob.tbk.tavsave-", "bob.tbk.tavsave-a1B2c",
                             "bob.tbk.tavsave-a1B2c34", "bob.tbk.tavsave-a1-2c3", "bob.tbk.tavsave-a1B2c3.txt",
                             ".tavsave-a1B2c3", "bob.tbk.TAVSAVE-a1B2c3", "bob.tbk.tavsave_a1B2c3"}) {
        EXPECT_FALSE(IsSaveTemporaryName(name)) << name;
    }
}

TEST(WriteFileWhole, AWriteRemovesTheFilesStaleTemporariesAndNothingElse) {
    const QString dir = testenv::Home() + "/docs";
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + "/bob.tbk";
    // Left by writes that were cut off: of this file, and of another file.
    Put(path + ".tavsave-Ab12Cd", "half");
    Put(path + ".tavsave-zz99ZZ", "half");
    Put(dir + "/bob.tvs.tavsave-Ab12Cd", "half");
    // The user's own files, which only look alike.
    const QStringList users{"bob.tbk.backup", "bob.tbk.tavsave-Ab12C", "bob.tbk.tavsave-Ab12Cde", "bob.tbk.orig"};
    for (const QString& u : users) Put(dir + "/" + u, "mine");
    ASSERT_TRUE(QDir().mkpath(path + ".tavsave-Dir123"));  // a folder is never removed

    ASSERT_TRUE(WriteFileWhole(path, "whole\r\n"));
    EXPECT_EQ(Read(path), "whole\r\n");
    QStringList expected = users;
    expected << "bob.tbk" << "bob.tbk.tavsave-Dir123" << "bob.tvs.tavsave-Ab12Cd";
    expected.sort();
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), expected);

    RemoveStaleTemporariesIn(dir);
    expected.removeAll("bob.tvs.tavsave-Ab12Cd");
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), expected);
    for (const QString& u : users) EXPECT_EQ(Read(dir + "/" + u), "mine");
}

TEST(WriteFileWhole, ATemporaryHeldByARunningWriterIsLeftAlone) {
    const QString dir = testenv::Home();
    const QString path = dir + "/store.txt";
    const QString live = path + ".tavsave-Live01";
    Put(live, "being written");
    // Another writer holds it, as a running write does until its rename.
    const int fd = ::open(QFile::encodeName(live).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    ASSERT_TRUE(WriteFileWhole(path, "x"));
    RemoveStaleTemporariesIn(dir);
    EXPECT_TRUE(QFile::exists(live));
    ::close(fd);  // that writer has gone without renaming it: now it is stale
    RemoveStaleTemporariesIn(dir);
    EXPECT_FALSE(QFile::exists(live));
}

TEST(WriteFileWhole, KeepsTheFilesPermissionsAndWritesThroughALink) {
    const QString path = testenv::Home() + "/store.txt";
    ASSERT_TRUE(WriteFileWhole(path, "one"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileWhole(path, "two"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const QString link = testenv::Home() + "/link.txt";
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(WriteFileWhole(link, "three"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(path), "three");
}

// What was read under a stamp is taken again only once every later change must get another stamp: past the
// clock's ticks for stamps with nanoseconds, two seconds on for stamps of whole seconds (coarse file systems).
TEST(StampSettled, AStampSettlesPastTheClocksTicksOrTwoSecondsForWholeSeconds) {
    constexpr qint64 ms = 1000000, s = 1000 * ms;
    const qint64 fine = 1700000000 * s + 123456789, whole = 1700000000 * s;
    const struct {
        qint64 ctime, clock;
        bool settled;
    } cases[] = {
        {fine, fine - ms, false},   {fine, fine, false},      {fine, fine + 10 * ms, false},
        {fine, fine + s, true},     {whole, whole + s, false}, {whole, whole + 1999 * ms, false},
        {whole, whole + 2 * s, true}, {fine - s / 2, fine + s / 2, true},
    };
    for (const auto& c : cases) {
        FileStamp stamp{1, 0, c.ctime, c.ctime};
        EXPECT_EQ(StampSettled(stamp, c.clock), c.settled) << c.ctime << " at " << c.clock;
    }
    EXPECT_FALSE(StampSettled(FileStamp{}, fine + 10 * s));  // no file

    // A file just written is not settled at once; it is once the clock has moved on.
    const QString path = testenv::Home() + "/stamped";
    ASSERT_TRUE(WriteFileWhole(path, "x"));
    const FileStamp written = FileStampOf(path);
    ASSERT_GE(written.inode, 0);
    EXPECT_FALSE(StampSettled(written, written.ctimeNs));
    EXPECT_TRUE(StampSettled(written, written.ctimeNs + 3 * s));
    EXPECT_GE(StampClockNs(), written.ctimeNs - s);  // the clock the stamps come from
}

// An append adds the bytes at the end of what is there, makes a missing file, and fails where no file can be.
TEST(AppendToFile, AddsAtTheEndMakesAMissingFileAndFailsWhereNoneCanBe) {
    const QString path = testenv::Home() + "/list";
    ASSERT_TRUE(AppendToFile(path, "a,1\r\n"));
    ASSERT_TRUE(AppendToFile(path, "b,2\r\n"));
    ASSERT_TRUE(AppendToFile(path, {}));
    EXPECT_EQ(Read(path), "a,1\r\nb,2\r\n");
    const FileStamp before = FileStampOf(path);
    ASSERT_TRUE(AppendToFile(path, "c"));
    EXPECT_EQ(FileStampOf(path).inode, before.inode);  // the same file, grown
    EXPECT_EQ(Read(path), "a,1\r\nb,2\r\nc");
    EXPECT_FALSE(AppendToFile(testenv::Home() + "/no such folder/list", "x"));
    EXPECT_FALSE(AppendToFile(testenv::Home(), "x"));
}

// A whole read gives every byte as a read-only file gives them: an empty file, a large one, binary bytes; a missing
// file and a folder do not open.
TEST(ReadFileWhole, ReadsEveryByteAndOpensNoFolderOrMissingFile) {
    const QString path = testenv::Home() + "/whole";
    QByteArray large;
    for (int i = 0; i < 70000; ++i) large += static_cast<char>(i % 251);
    for (const QByteArray& bytes : {QByteArray(), QByteArray("0,0,2,12038,137,282\r\n"), large}) {
        ASSERT_TRUE(WriteFileWhole(path, bytes));
        QByteArray out = "left over";
        bool complete = false;
        ASSERT_TRUE(ReadFileWhole(path, out, &complete));
        EXPECT_EQ(out, Read(path)) << bytes.size();
        EXPECT_EQ(out.size(), bytes.size());
        EXPECT_TRUE(complete);
    }
    QByteArray out = "left over";
    EXPECT_FALSE(ReadFileWhole(testenv::Home() + "/no such file", out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(ReadFileWhole(testenv::Home(), out));
    EXPECT_FALSE(QFile(testenv::Home()).open(QIODevice::ReadOnly));  // as a read-only file does not open
}
