#include <gtest/gtest.h>

#include <QFile>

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
