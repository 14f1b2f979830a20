/*
 * Checks how the program starts: what it makes of its argument text, how it takes over a
 * scoreboard named there, and how a second start gives way to the first. ReadCommandLine fills the
 * global shell and ProcessHandOver then works on what it finds there, so the two are called in
 * that order and cases reset shell in between. The lock tests take the instance lock inside this
 * process through AppAlreadyRunning, and some then start the real program as a child that meets
 * that lock.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "shell/winmin.h"
#include "support/childprogram.h"
#include "support/test_env.h"
#include "ui/mainwindow.h"

namespace {
class Entry : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ClearUnhandledErrors();
        // The responder answers with the default button, so no box waits for a user, and keeps
        // each request for the test to read. It captures this, which is why TearDown removes it
        // before the fixture is gone.
        SetMessageResponder([this](const MessageRequest& r) {
            messages.push_back(r);
            return r.defaultButton;
        });
    }
    void TearDown() override {
        CloseMutex();
        // Tests install handlers that count into their own local variables. Those are gone by now,
        // so a late wake must not reach such a handler.
        SetWakeHandler(nullptr);
        SetMessageResponder(nullptr);
    }
    std::vector<MessageRequest> messages;
};

// Lists a folder tree by path only, so a changed size or content does not show. Folders get a
// trailing slash and an entry of their own, which makes even a new empty folder visible in a
// comparison.
QStringList FilesIn(const QString& folder) {
    QStringList all;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (info.isDir()) {
            all << info.filePath() + "/";
            all << FilesIn(info.filePath());
        } else {
            all << info.filePath();
        }
    }
    return all;
}

// Polls in steps of 10 ms and returns as soon as the condition holds. The condition is asked once
// more at the end, so a change during the last wait still counts.
bool SpinUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) WaitAMoment(10);
    return done();
}
}  // namespace

TEST_F(Entry, ArgumentTextTable) {
    struct Case { const char* text; bool silent; bool switched; const char* file; };
    // "/S" counts in either case but only as the whole text, and it stays in SwitchFile as well.
    // The "!SWITCH!" marker must be in capitals with at least one character before it: "a!SWITCH!"
    // gives the file "a", while the bare marker is kept as plain text.
    const Case cases[] = {
        {"", false, false, ""},
        {"/S", true, false, "/S"},
        {"/s", true, false, "/s"},
        {"/S x", false, false, "/S x"},
        {" /S", false, false, " /S"},
        {"!SWITCH!", false, false, "!SWITCH!"},
        {"alice.tvs!SWITCH!", false, true, "alice.tvs"},
        {"a!SWITCH!", false, true, "a"},
        {"alice.tvs!switch!", false, false, "alice.tvs!switch!"},
        {"anything", false, false, "anything"},
    };
    for (const Case& c : cases) {
        // Without the reset, a flag set by one case could pass for the result of the next.
        shell = {};
        ReadCommandLine(c.text);
        EXPECT_EQ(shell.SilentStart, c.silent) << c.text;
        EXPECT_EQ(shell.SwitchStart, c.switched) << c.text;
        EXPECT_EQ(shell.SwitchFile, c.file) << c.text;
    }
}

TEST_F(Entry, HandOverOfAMissingScoreboardCreatesItInTheDocumentsFolder) {
    ReadCommandLine("Carol.TVS!SWITCH!");
    ProcessHandOver();
    EXPECT_TRUE(shell.SwitchStart);
    EXPECT_EQ(shell.PresetPlayerName, "Carol");
    // SwitchFile changes its meaning here: after the hand-over it no longer holds the name but
    // tells that the file was created. For a scoreboard that already exists it ends up empty.
    EXPECT_EQ(shell.SwitchFile, "newfilecreated");
    QFileInfo made(DocsFolder() + "/carol.tvs");
    EXPECT_TRUE(made.isFile());
    EXPECT_EQ(made.size(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Entry, HandOverOfAnExistingScoreboardKeepsIt) {
    const QString path = DocsFolder() + "/alice.tvs";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("scores");
    }
    // The bare name and the full path inside the documents folder must lead to the same player,
    // with the capital letter supplied for "alice".
    for (const QString& text : {QString("alice.tvs!SWITCH!"), path + "!SWITCH!"}) {
        shell = {};
        ReadCommandLine(text);
        ProcessHandOver();
        EXPECT_TRUE(shell.SwitchStart) << text.toStdString();
        EXPECT_EQ(shell.PresetPlayerName, "Alice");
        EXPECT_EQ(shell.SwitchFile, "");
    }
    // Reading the file back shows that it was not replaced by an empty one, as a missing
    // scoreboard would be created.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "scores");
}

TEST_F(Entry, BadHandOversAreRefusedAndCreateNoFile) {
    const QString elsewhere = testenv::Home() + "/elsewhere";
    QDir().mkpath(elsewhere);
    const char* texts[] = {
        "bob!SWITCH!",                    // no extension: no player
        "abcdefghi.tvs!SWITCH!",          // nine letters
        "bo b.tvs!SWITCH!",               // a blank
        "../../evil.tvs!SWITCH!",         // a path out of the documents folder
        "sub/dave.tvs!SWITCH!",           // a folder inside it
        "C:\\Games\\alice.tvs!SWITCH!",   // another system's path
        "..!SWITCH!",
        "erin.txt!SWITCH!",               // not a scoreboard
        ".tvs!SWITCH!",
    };
    QStringList cases;
    for (const char* t : texts) cases << t;
    // This folder exists, so the refusal cannot come from a missing folder.
    cases << elsewhere + "/frank.tvs!SWITCH!";
    // Runs before the listing, so that anything it creates is not counted against the refused
    // hand-overs.
    SetFileLocations();
    const QStringList before = FilesIn(testenv::Home());
    for (const QString& text : cases) {
        shell = {};
        messages.clear();
        ReadCommandLine(text);
        ProcessHandOver();
        EXPECT_FALSE(shell.SwitchStart) << text.toStdString();
        EXPECT_EQ(shell.SwitchFile, "") << text.toStdString();
        EXPECT_EQ(shell.PresetPlayerName, "") << text.toStdString();
        ASSERT_EQ(messages.size(), 1u) << text.toStdString();
        EXPECT_EQ(messages[0].title, "Rev Orari");
        // The marker has 8 characters, so "bob!SWITCH!" is cut to "bob": the box must quote the
        // refused name.
        EXPECT_TRUE(messages[0].text.contains(text.left(text.size() - 8))) << messages[0].text.toStdString();
    }
    EXPECT_EQ(FilesIn(testenv::Home()), before);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(Entry, NormalAndSilentStartsLeaveTheHandOverAlone) {
    for (const char* text : {"", "/S", "!SWITCH!"}) {
        shell = {};
        ReadCommandLine(text);
        ProcessHandOver();
        EXPECT_FALSE(shell.SwitchStart);
        EXPECT_EQ(shell.PresetPlayerName, "");
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Entry, FirstInstanceHoldsTheLockAndASecondTestFails) {
    EXPECT_FALSE(AppAlreadyRunning());
    EXPECT_TRUE(MutexHeld());
    EXPECT_TRUE(QFileInfo::exists(InstanceLockPath()));
    EXPECT_FALSE(AppAlreadyRunning());  // the holder asking again still holds it
    CloseMutex();
    CloseMutex();  // only the first call has an effect
    EXPECT_FALSE(MutexHeld());
    EXPECT_FALSE(QFileInfo::exists(InstanceLockPath()));
    EXPECT_FALSE(AppAlreadyRunning());
}

TEST_F(Entry, ALockLeftByACrashedInstanceCountsAsFree) {
    {
        // The inner block closes the file, so its content is written out before the lock is tried.
        QFile f(InstanceLockPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The lock file layout: pid, application name, host name.
        f.write("999999\nTavoline\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    EXPECT_FALSE(AppAlreadyRunning());
    EXPECT_TRUE(MutexHeld());
}

TEST_F(Entry, OnlyTheFixedRequestWakes) {
    int wakes = 0;
    SetWakeHandler([&] { ++wakes; });
    // Taking the lock also opens the socket that the loop below connects to.
    ASSERT_FALSE(AppAlreadyRunning());
    // The last text has 200 bytes and no line end, so a reader that waits for a full line is
    // tested too.
    for (const QByteArray& junk : {QByteArray("hello\n"), QByteArray("restore your window now\n"),
                                   QByteArray(200, 'x')}) {
        QLocalSocket socket;
        socket.connectToServer(InstanceSocketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(junk);
        socket.flush();
        // Waits for the other side to hang up, so that the junk has been dealt with before wakes
        // is checked.
        SpinUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 2000);
    }
    EXPECT_EQ(wakes, 0);
    // A proper request after the junk shows that bad input has not stopped the listener.
    WakeIfAsleep();
    EXPECT_TRUE(SpinUntil([&] { return wakes == 1; }, 3000));
}

TEST_F(Entry, SecondProgramStartWakesTheFirstAndEnds) {
    SetFileLocations();
    int wakes = 0;
    SetWakeHandler([&] { ++wakes; });
    ASSERT_FALSE(AppAlreadyRunning());
    const QStringList before = FilesIn(testenv::Home());

    fx::ChildProgram second;
    ASSERT_TRUE(second.Start(TAVOLINE_EXE, {"/S"}));
    EXPECT_TRUE(second.EndsInOrder(0));
    EXPECT_TRUE(SpinUntil([&] { return wakes == 1; }, 3000));
    // The second start wrote nothing (its folder step finds the folders there).
    EXPECT_EQ(FilesIn(testenv::Home()), before);
}

// The test sets no wake handler, so it sees the program's own answer to a wake.
TEST_F(Entry, WakeRestoresTheMainWindowOnlyAfterStartUp) {
    MainForm window;
    window.showMinimized();
    ASSERT_FALSE(AppAlreadyRunning());
    shell.StartupComplete = false;
    WakeIfAsleep();
    // That nothing happens cannot be polled for, so a fixed time is given in which a wrong restore
    // would show.
    WaitAMoment(200);
    EXPECT_TRUE(window.isMinimized());
    shell.StartupComplete = true;
    WakeIfAsleep();
    EXPECT_TRUE(SpinUntil([&] { return !window.isMinimized(); }, 3000));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(Entry, ProgramStartCreatesTheFolders) {
    const QString data = testenv::Home() + "/.local/share/Velmorand Games";
    // If the folder were there already, finding it after the run would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(data));
    // A first instance is running here, so the program only runs its folder step and ends.
    ASSERT_FALSE(AppAlreadyRunning());
    fx::ChildProgram program;
    ASSERT_TRUE(program.Start(TAVOLINE_EXE));
    EXPECT_TRUE(program.WaitForEnd());
    for (const QString& folder : {data, data + "/Turn Data", data + "/Downloads",
                                  testenv::Home() + "/Documents/Velmorand Games/Rev Orari"}) {
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
}

namespace {
// "--help" and "--version" print and end before anything else, without a display and without a file written.
TEST(EntryInformation, HelpAndVersionPrintAndEndWithoutADisplay) {
    const QStringList before = FilesIn(testenv::Home());
    for (const char* arg : {"--help", "--version"}) {
        SCOPED_TRACE(arg);
        fx::ChildProgram program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb");  // a window would fail here
        program.SetEnvironment(env);
        // No instance lock is taken here, unlike in the folder test, so the quick end must come
        // from the argument itself.
        ASSERT_TRUE(program.Start(TAVOLINE_EXE, {arg}));
        ASSERT_TRUE(program.EndsInOrder(0));
        const QString out = QString::fromUtf8(program.Output());
        // TAVOLINE_VERSION is joined to the text before it at compile time, so it has to be a
        // string literal.
        EXPECT_TRUE(out.startsWith(QString(arg) == "--help" ? "Usage: Tavoline" : "Tavoline " TAVOLINE_VERSION))
            << out.toStdString();
    }
    EXPECT_EQ(FilesIn(testenv::Home()), before);
}
}  // namespace
