// Writers ended in the middle of a save, and the clean-up of the next start.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/time.h>

#include "platform/registry.h"
#include "platform/savefile.h"
#include "shell/general.h"

namespace {
constexpr qsizetype kPayload = 1 << 21;

QByteArray Payload(int n) { return QByteArray(kPayload, static_cast<char>('a' + n % 26)); }

// The program's folders and the temporaries of WriteFileWhole in them.
QStringList Folders() {
    return {DataFolder(), DataFolder() + "/Turn Data", DocsFolder(), QFileInfo(RegistryStoreFile()).absolutePath()};
}
QStringList Temporaries() {
    QStringList out;
    for (const QString& folder : Folders()) {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            if (IsSaveTemporaryName(name)) out << folder + "/" + name;
        }
    }
    return out;
}
}  // namespace

TEST(StaleTemporaries, WritersKilledMidSaveLeaveNothingAfterTheNextStart) {
    general = {};
    QDir().mkpath(QFileInfo(RegistryStoreFile()).absolutePath());
    const QStringList targets{DocsFolder() + "/bob.tbk", DocsFolder() + "/bob.tvs",
                              DataFolder() + "/Turn Data/bob~g1r1t3.tvt", RegistryStoreFile()};
    // The user's own files beside them, which only look like temporaries.
    const QStringList users{DocsFolder() + "/bob.tbk.backup", DocsFolder() + "/bob.tbk.tavsave-Ab12C",
                            DocsFolder() + "/bob.tvs.tavsave-Ab12Cd.txt", DataFolder() + "/notes.tavsave-"};
    for (const QString& u : users) {
        QFile f(u);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }

    int killsMidSave = 0;
    for (int kill = 0; kill < 40 || (Temporaries().isEmpty() && kill < 400); ++kill) {
        const long usec = 200 + (kill * 7919L) % 30000;
        // The writer child saves the files over and over until the timer's signal ends it where it stands.
        EXPECT_EXIT(
            {
                itimerval timer{};
                timer.it_value.tv_usec = usec;
                setitimer(ITIMER_REAL, &timer, nullptr);
                for (int n = 0;; ++n) WriteFileWhole(targets[n % targets.size()], Payload(n));
            },
            ::testing::KilledBySignal(SIGALRM), "");
        if (!Temporaries().isEmpty()) ++killsMidSave;
        // Every file is still whole: one complete save, or none yet.
        for (const QString& t : targets) {
            QFile f(t);
            if (!f.exists()) continue;
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray b = f.readAll();
            ASSERT_EQ(b.size(), kPayload) << t.toStdString();
            ASSERT_EQ(b.count(b[0]), kPayload) << t.toStdString();
        }
        // A later write of a file takes its own leftovers away.
        if (kill == 20) {
            for (const QString& t : targets) ASSERT_TRUE(WriteFileWhole(t, Payload(0)));
            EXPECT_EQ(Temporaries().join(" ").toStdString(), "");
        }
    }
    ASSERT_GT(killsMidSave, 0);
    ASSERT_FALSE(Temporaries().isEmpty());

    CleanupStaleTemporaries();
    EXPECT_EQ(Temporaries().join(" ").toStdString(), "");
    for (const QString& u : users) EXPECT_TRUE(QFile::exists(u)) << u.toStdString();
}
