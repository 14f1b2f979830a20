// The roster's changes under kills: a rename is all or nothing (the next start finishes one cut short), and an
// add or a removal cut short leaves no settings or backup of a player that does not exist.
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "game/backups.h"
#include "game/scoring/players.h"
#include "game/scoring/scoreboard.h"
#include "platform/registry.h"
#include "prefs/options.h"
#include "prefs/optionsstate.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/programstate.h"
#include "shell/runstate.h"

namespace {
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

QString Section(const QString& player) { return kBaseSection + QLatin1Char('\\') + player; }

QStringList StoredNames(const QString& player) {
    QStringList names;
    for (const RegistryValue& v : RegistryValues(Section(player))) names << v.name;
    return names;
}

// Runs body in a child process killed after a random while, kills times; check looks at what the child left,
// after the start's mending.
void KilledAtRandom(int kills, int maxMs, const std::function<void()>& body, const std::function<void(int)>& check) {
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(kill);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(1, maxMs)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        registry = {};
        ResetProgramState();
        prefs = DefaultPrefs();
        MendRoster();
        check(kill);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

struct Roster : ::testing::Test {
    void SetUp() override {
        ResetProgramState();
        prefs = DefaultPrefs();
        QDir().mkpath(DocsFolder());
    }
};
}  // namespace

// Bob and Anna by turns, killed at random moments: one whole player is left, old or new name, whose board,
// game backup and preferences are together and whose name is the last player.
TEST_F(Roster, ARenameKilledAtAnyMomentLeavesOneWholePlayer) {
    const QByteArray board = "52,1,0,11000,120,40\r\n" + FormatSeparator(0);
    const QByteArray backup = "a game in progress\r\n";
    ASSERT_TRUE(WriteFileWhole(ScoreboardPath("Bob"), board));
    ASSERT_TRUE(WriteFileWhole(BackupPath(bkPlayer, "Bob", 0, 0, 0), backup));
    players.PlayerName = "Bob";
    prefs.OpponentSkill = 4;
    SaveOptions();
    IniWriteString(kBaseSection, runstate::LastPlayer, "Bob", "@");
    const QStringList complete = StoredNames("Bob");
    ASSERT_TRUE(complete.contains("OpponentSkill"));
    QString current = "Bob";
    int renamed = 0;
    KilledAtRandom(
        60, 40,
        [&] {
            players.PlayerName = current;
            prefs.OpponentSkill = 4;
            for (int i = 0;; ++i) RenamePlayer(players.PlayerName == "Bob" ? "Anna" : "Bob");
        },
        [&](int) {
            const bool bob = QFile::exists(ScoreboardPath("Bob")), anna = QFile::exists(ScoreboardPath("Anna"));
            ASSERT_NE(bob, anna) << "Bob's board " << bob << ", Anna's " << anna;
            const QString name = bob ? "Bob" : "Anna", other = bob ? "Anna" : "Bob";
            EXPECT_EQ(FileBytes(ScoreboardPath(name)), board);
            EXPECT_EQ(FileBytes(BackupPath(bkPlayer, name, 0, 0, 0)), backup);
            EXPECT_FALSE(QFile::exists(BackupPath(bkPlayer, other, 0, 0, 0)));
            EXPECT_EQ(StoredNames(name), complete);
            EXPECT_EQ(RegistryRead(Section(name), "OpponentSkill", "<missing>"), "4");
            EXPECT_FALSE(RegistryExists(Section(other)));
            EXPECT_EQ(RegistryRead(kBaseSection, runstate::LastPlayer, ""), name);
            EXPECT_FALSE(RegistryRead(kBaseSection, "RenamePending"));
            if (name != current) ++renamed;
            current = name;
        });
    EXPECT_GT(renamed, 0);  // the children got their renames done
}

// Cara added with her own preferences and removed again, over and over, killed at random moments: afterwards
// she has settings and a backup only while her board exists.
TEST_F(Roster, AddsAndRemovalsKilledAtAnyMomentLeaveNoSettingsOfPlayersThatAreGone) {
    ASSERT_TRUE(WriteFileWhole(ScoreboardPath("Bob"), FormatSeparator(0)));
    players.PlayerName = "Bob";
    SaveOptions();
    IniWrite("Player", "OpponentSkill", 2, -999);  // "Player" keeps its settings without a board
    IniWrite("Expert", "AutoPlaySpeed", 0, -999);   // as the automatic players do
    int withCara = 0;
    KilledAtRandom(
        60, 40,
        [] {
            players.PlayerName = "Bob";
            for (;;) {
                AddPlayer("Cara", true, "Bob");
                IniWrite("Cara", "OpponentSkill", 3, -999);
                WriteFileWhole(BackupPath(bkPlayer, "Cara", 0, 0, 0), "Cara's game\r\n");
                DeletePlayer("Cara");
            }
        },
        [&](int) {
            const bool cara = QFile::exists(ScoreboardPath("Cara"));
            if (cara) ++withCara;
            if (!cara) {
                EXPECT_FALSE(RegistryExists(Section("Cara")));
                EXPECT_FALSE(QFile::exists(BackupPath(bkPlayer, "Cara", 0, 0, 0)));
            }
            EXPECT_TRUE(RegistryExists(Section("Bob")));
            EXPECT_TRUE(RegistryExists(Section("Player")));
            EXPECT_TRUE(RegistryExists(Section("Expert")));
        });
    EXPECT_LT(withCara, 60);  // some kills left her removed
}

// A start that finds a rename's note finishes its moves, whichever were made.
TEST_F(Roster, TheStartFinishesARenameCutShortAtEachStep) {
    for (int moved = 0; moved <= 2; ++moved) {
        SCOPED_TRACE(moved);
        for (const char* name : {"bob", "anna"}) {
            QFile::remove(DocsFolder() + "/" + name + ".tvs");
            QFile::remove(DocsFolder() + "/" + name + ".tbk");
        }
        ASSERT_TRUE(WriteFileWhole(ScoreboardPath(moved >= 1 ? "Anna" : "Bob"), FormatSeparator(0)));
        ASSERT_TRUE(WriteFileWhole(BackupPath(bkPlayer, moved >= 2 ? "Anna" : "Bob", 0, 0, 0), "game\r\n"));
        if (moved < 2) {
            ASSERT_TRUE(WriteFileWhole(BackupPath(bkPlayer, "Anna", 0, 0, 0), "stale\r\n"));
        }
        RegistryWrite(kBaseSection, "RenamePending", "Bob|Anna");
        MendRoster();
        EXPECT_TRUE(QFile::exists(ScoreboardPath("Anna")));
        EXPECT_FALSE(QFile::exists(ScoreboardPath("Bob")));
        EXPECT_EQ(FileBytes(BackupPath(bkPlayer, "Anna", 0, 0, 0)), "game\r\n");
        EXPECT_FALSE(QFile::exists(BackupPath(bkPlayer, "Bob", 0, 0, 0)));
        EXPECT_FALSE(RegistryRead(kBaseSection, "RenamePending"));
    }
}

// The tidying removes only what belongs to no player: a board in any case keeps its player's settings, as do
// "Player", the automatic players and the sections that are no player's.
TEST_F(Roster, TheTidyingRemovesOnlySettingsAndBackupsOfNoPlayer) {
    ASSERT_TRUE(WriteFileWhole(ScoreboardPath("Bob"), FormatSeparator(0)));
    ASSERT_TRUE(WriteFileWhole(DocsFolder() + "/Dan.tvs", FormatSeparator(0)));
    ASSERT_TRUE(WriteFileWhole(BackupPath(bkPlayer, "Bob", 0, 0, 0), "game\r\n"));
    ASSERT_TRUE(WriteFileWhole(BackupPath(bkPlayer, "Gone", 0, 0, 0), "game\r\n"));
    const QStringList kept{"Bob", "Dan", "Player", "Expert", "Bob-PreSafe", "Current Toolbar"};
    for (const QString& name : kept + QStringList{"Gone"}) RegistryWrite(Section(name), "OpponentSkill", "3");
    MendRoster();
    for (const QString& name : kept) EXPECT_TRUE(RegistryExists(Section(name))) << name.toStdString();
    EXPECT_FALSE(RegistryExists(Section("Gone")));
    EXPECT_TRUE(QFile::exists(BackupPath(bkPlayer, "Bob", 0, 0, 0)));
    EXPECT_FALSE(QFile::exists(BackupPath(bkPlayer, "Gone", 0, 0, 0)));
}
