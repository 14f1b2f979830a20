/*
 * Checks the file list against a real folder: Path and Pattern are set first, then Refresh reads
 * the disk.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/filelistbox.h"
#include "support/test_env.h"

TEST(FileListBox, ListsTheMatchingFilesSortedWithoutRegardToCase) {
    const QString folder = testenv::Home() + QStringLiteral("/list");
    QDir().mkpath(folder + QStringLiteral("/sub.tvs"));  // a folder is not listed
    // Only three names match: old.tvsoff runs on past the pattern and loud.TVS differs in case.
    // Sorting by character code would put Bob before amy.
    for (const char* name : {"zed.tvs", "Bob.tvs", "amy.tvs", "old.tvsoff", "loud.TVS", "tune.mid", "song.mp3"}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FileListBox box;
    box.Path = folder;
    box.Pattern = QStringLiteral("*.tvs");
    box.Refresh();
    ASSERT_EQ(box.ListCount(), 3);
    EXPECT_EQ(box.List(0), QStringLiteral("amy.tvs"));
    EXPECT_EQ(box.List(1), QStringLiteral("Bob.tvs"));
    EXPECT_EQ(box.List(2), QStringLiteral("zed.tvs"));
    // One past the last entry reads as an empty string.
    EXPECT_EQ(box.List(3), QString());
    box.Pattern = QStringLiteral("*.mid;*.mp3");
    box.Refresh();
    EXPECT_EQ(box.ListCount(), 2);
    // A missing folder empties the list; the two earlier entries do not linger.
    box.Path = folder + QStringLiteral("/missing");
    box.Refresh();
    EXPECT_EQ(box.ListCount(), 0);
}
