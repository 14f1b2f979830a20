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
