/*
 * These tests drive safe mode from the start of a run to the restoring of the old preferences.
 * CheckSafeMode reads the LastExitOK mark left by the run before, may ask the question, and sets
 * the flags in options; ReadOptions then forces plain values while SafeModeActive is on.
 * BackupPrefs keeps a copy in a section named after the player with "-PreSafe", and
 * clickmenuSafeRestore brings it back. The later tests kill a child process in the middle of
 * writing, damage the store file, and try saving without a usable player name.
 */
#include "prefs_fixture.h"
#include "media/speech.h"

namespace {
using SafeModeTest = PrefsTest;

TEST_F(SafeModeTest, AnOrderlyOrFirstRunAsksNothingAndMarksTheRun) {
    CheckSafeMode();
    EXPECT_TRUE(boxes.isEmpty());
    // The fallback "x" would show here if the check had written no mark at all.
    EXPECT_EQ(RegistryRead("Rev Orari", "LastExitOK", "x"), "0");
    // The first check left "0", which would raise the question; -1 is what an orderly exit leaves,
    // so the second check stays silent as well.
    RegistryWrite("Rev Orari", "LastExitOK", "-1");
    CheckSafeMode();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(options.SafeModeActive);
    EXPECT_EQ(RegistryRead("Rev Orari", "LastExitOK", "x"), "0");
}

TEST_F(SafeModeTest, AnAbnormalEndAsksQuitSafeNormal) {
    RegistryWrite("Rev Orari", "LastExitOK", "0");
    CheckSafeMode();  // closed without a choice: the default, "Normal"
    ASSERT_EQ(boxes.size(), 1);
    const MessageRequest& box = boxes[0];
    EXPECT_EQ(box.title, "Rev Orari - Abnormal Termination Detected");
    EXPECT_EQ(box.style, 2);
    EXPECT_EQ(box.captions, QStringList({"Quit", "Safe", "Normal", ""}));
    // Button 3 is "Normal", counted from 1, and no answer is queued, so the responder returns it
    // and the run goes on without safe mode.
    EXPECT_EQ(box.defaultButton, 3);
    // The comparison is exact, line ends included: the lines end in \n except the one before the
    // last, which ends in \r\n.
    const QString expected =
        "The previous run of Rev Orari did not exit normally.\n"
        "\n"
        "If you are reasonable sure that this was due to a problem with Rev Orari:\n"
        "           Select \"Safe\" to proceed with \"Safe Mode\" preferences\n"
        "\n"
        "If you believe that this was not due to Rev Orari, or if you are unsure:\n"
        "           Select \"Normal\" to proceed with stored preferences, but if\n"
        "           the problem repeats itself, select \"Safe\" next time.\n"
        "\n"
        "\"Safe Mode\" deselects all image and sound effects, plus the toolbar.\n"
        "After any problem has been resolved, you may select \"Reset\" in the\r\n"
        "Preferences menu to return to the initial default preferences.";
    EXPECT_EQ(box.text, expected);
    EXPECT_FALSE(options.SafeModeActive);
    EXPECT_EQ(RegistryRead("Rev Orari", "LastExitOK", "x"), "0");
}

TEST_F(SafeModeTest, TheDumpLinesOnlyAfterAnOutsideCloseWithItsFile) {
    RegistryWrite("Rev Orari", "LastExitOK", "1");
    CheckSafeMode();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_FALSE(boxes[0].text.contains("vrgdump.txt"));

    // The temporary QFile closes at the end of the statement and leaves an empty file; its
    // existence is enough to bring the extra lines.
    QFile(DocsFolder() + "/vrgdump.txt").open(QIODevice::WriteOnly);
    // The first check ended with the default button, which turns the mark into "0", so the 1 has
    // to be written again.
    RegistryWrite("Rev Orari", "LastExitOK", "1");
    CheckSafeMode();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].text.contains(
        "preferences\n           (If you email Velmorand Games regarding this, \n"
        "             please attach file " +
        DocsFolder() + "/vrgdump.txt)\n\n"));
}

TEST_F(SafeModeTest, QuitLeavesTheMarkSoTheNextStartAsksAgain) {
    RegistryWrite("Rev Orari", "LastExitOK", "0");
    answers = {1};
    CheckSafeMode();
    EXPECT_TRUE(options.SafeModeQuit);
    EXPECT_FALSE(options.SafeModeActive);
    // A value other than -1 left standing.
    RegistryWrite("Rev Orari", "LastExitOK", "7");
    // The first answer was used up by the first box; without a new one the default "Normal" would
    // be taken and the mark overwritten with "0".
    answers = {1};
    CheckSafeMode();
    // A mark of "0" could not tell "left alone" from "written again"; the 7 can.
    EXPECT_EQ(RegistryRead("Rev Orari", "LastExitOK", "x"), "7");
}

TEST_F(SafeModeTest, SafeRunsThisRunWithTheOverridesAndKeepsTheBackup) {
    // A normal run ends in order: the backup is taken.
    players.PlayerName = "alice";
    // Reading comes before the changes below, since it would replace them with what the store
    // holds.
    ReadOptions();
    // True is the default here, and a value at its default is not stored, which is why the name is
    // missing from the copy further down.
    prefs.EnableToolbar = true;
    prefs.OpponentSkill = 4;
    prefs.SpeechRecBeta = true;
    prefs.CardPicture = 3;
    SelectCardSize(3);
    cardsize.CardAutoSize = true;
    SaveOptions();
    BackupPrefs();
    EXPECT_EQ(players.PlayerName, "alice");
    // PreSafeActive follows the copy's life: 0 once the backup is taken, 1 after a safe reading
    // has replaced the player's values, and 0 again after the restore.
    EXPECT_EQ(StoredValue("alice-PreSafe", "PreSafeActive"), "0");
    EXPECT_EQ(StoredValue("alice-PreSafe", "OpponentSkill"), "4");

    // The next run crashed; this one runs safe.
    Restart();
    RegistryWrite("Rev Orari", "LastExitOK", "0");
    answers = {2};
    CheckSafeMode();
    // Choosing "Safe" brings a second box, the notice, after the question; "Normal" shows the
    // question alone.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(options.SafeModeActive);
    EXPECT_EQ(boxes[1].title, "Rev Orari - Safe Mode");
    EXPECT_EQ(boxes[1].captions, QStringList({"OK", "", "", ""}));
    EXPECT_EQ(boxes[1].text,
              "You are running in Safe Mode.\r\n\r\nIf all seems well, you may restore your previous "
              "preferences\r\nfrom the Preferences menu.\r\n\r\nYou may do this at any time before exiting this "
              "session, or\r\nduring your next normal session.  (When you exit your next\r\nnormal session, your "
              "previous preferences will no longer\r\nbe available.)");

    players.PlayerName = "alice";
    Store("alice", "Resolution", "1024");
    ReadOptions();
    EXPECT_FALSE(prefs.EnableToolbar);
    EXPECT_EQ(prefs.TableEffect, 0);
    EXPECT_EQ(prefs.MatEffect, 0);
    EXPECT_FALSE(prefs.SpeechRecBeta);
    EXPECT_FALSE(prefs.MusicEnabled);
    EXPECT_FALSE(prefs.SoundEnabled);
    EXPECT_EQ(SpeechMode(), 0);
    EXPECT_EQ(prefs.CardPicture, 1);
    EXPECT_EQ(prefs.CustomCardFile, ProgramFolder() + "/CardBack/[none]");
    EXPECT_EQ(layout.CurrentRes, DefaultResolution());
    EXPECT_TRUE(cardsize.CardAutoSize);  // 13 becomes 12: the mode stays, the size is the standard one
    EXPECT_TRUE(cardsize.CardSizeStandard);
    // Skill is not among the forced values, so the 4 saved before the crash comes through a safe
    // reading unchanged.
    EXPECT_EQ(prefs.OpponentSkill, 4);
    EXPECT_TRUE(options.PreSafeRestorePending);
    EXPECT_TRUE(menus.menusaferestore);
    EXPECT_EQ(StoredValue("alice-PreSafe", "PreSafeActive"), "1");
    // The forced values are stored at once.
    EXPECT_EQ(StoredValue("alice", "EnableToolbar"), "0");

    // No backup at the exit of a safe run: the copy from before safe mode stays.
    BackupPrefs();
    EXPECT_EQ(StoredValue("alice-PreSafe", "OpponentSkill"), "4");
    // Had the backup run now, it would have copied the forced "0" into this section; the missing
    // name shows the older copy was left alone.
    EXPECT_EQ(StoredValue("alice-PreSafe", "EnableToolbar"), "<missing>");
    EXPECT_EQ(StoredValue("alice-PreSafe", "PreSafeActive"), "1");

    // The restore command brings the preferences from before safe mode back.
    answers = {1};
    clickmenuSafeRestore();
    EXPECT_EQ(boxes.last().title, "Recover Preferences for alice");
    EXPECT_TRUE(options.SafeModeActive);  // still a safe run
    EXPECT_EQ(players.PlayerName, "alice");
    EXPECT_TRUE(prefs.EnableToolbar);
    EXPECT_TRUE(prefs.SpeechRecBeta);
    // The restore has to delete the forced "0" and not just write the copy's names over it,
    // because the copy holds no entry for a default value.
    EXPECT_EQ(StoredValue("alice", "EnableToolbar"), "<missing>");  // back at its default
    EXPECT_EQ(StoredValue("alice", "SpeechRecBeta"), "-1");
    EXPECT_EQ(StoredValue("alice-PreSafe", "PreSafeActive"), "0");
    EXPECT_FALSE(menus.menusaferestore);
}

TEST_F(SafeModeTest, ResetGivesEveryDefault) {
    players.PlayerName = "alice";
    Store("alice", "OpponentSkill", "5");
    Store("alice", "MustGin", "-1");
    answers = {1};
    ClickMenuResetReg();
    EXPECT_EQ(boxes.last().title, "Reset Preferences for alice");
    EXPECT_EQ(prefs.OpponentSkill, 2);
    EXPECT_FALSE(prefs.MustGin);
    EXPECT_EQ(StoredValue("alice", "OpponentSkill"), "<missing>");
    // The reset goes through a reread of the preferences, and this flag must be down again once
    // the command returns.
    EXPECT_FALSE(options.MenuReread);
    answers = {2};
    Store("alice", "OpponentSkill", "5");
    ClickMenuResetReg();  // "No"
    // Memory still holds the default 2 from the first reset, so a save after "No" would have
    // removed the name; the 5 shows that neither a reset nor a save took place.
    EXPECT_EQ(StoredValue("alice", "OpponentSkill"), "5");
}

TEST_F(SafeModeTest, PuttingThePreferencesInForceEndsAMenuReread) {
    options.SafeModeActive = true;
    const PrefsReread reread = BeginPrefsReread();
    // Safe mode is off between the two calls, so preferences read in that span are not overridden;
    // the second call turns it on again for the rest of the run.
    EXPECT_FALSE(options.SafeModeActive);
    EXPECT_TRUE(options.MenuReread);
    EXPECT_TRUE(layout.DisplayFrozen);
    // Setting the fields by hand takes the place of the reading that normally lies between the two
    // calls.
    prefs.MusicEnabled = true;
    prefs.MusicFile = MakeFile("tune.mid");
    PutPrefsInForce(reread);
    EXPECT_FALSE(options.MenuReread);
    EXPECT_FALSE(layout.DisplayFrozen);
    EXPECT_TRUE(options.SafeModeActive);
    // Music starts exactly once, and only when the preferences are put in force.
    EXPECT_EQ(music.starts, 1);
    EXPECT_EQ(music.requested, prefs.MusicFile);
}

TEST_F(SafeModeTest, BackupDoesNothingUnderTheShutdownMarker) {
    players.PlayerName = "!!!Finishing!!!";
    BackupPrefs();
    EXPECT_EQ(players.PlayerName, "!!!Finishing!!!");
    // Both sections are checked, because the marker could be mistaken for a player's name in the
    // copy as well as in the original.
    EXPECT_FALSE(RegistryExists("Rev Orari\\!!!Finishing!!!-PreSafe"));
    EXPECT_FALSE(RegistryExists("Rev Orari\\!!!Finishing!!!"));
}

TEST_F(SafeModeTest, AutomaticSaveWaitsForTheReading) {
    players.PlayerName = "alice";
    prefs.OpponentSkill = 4;
    options.OptionsLoading = true;
    // Each of the two conditions is tried alone: a save during loading could store half-read
    // values, and with AutoSave off nothing may be written. Only when both allow it does the
    // section appear.
    CheckAutoSaveConfig();
    EXPECT_FALSE(RegistryExists("Rev Orari\\alice"));
    options.OptionsLoading = false;
    prefs.AutoSave = false;
    CheckAutoSaveConfig();
    EXPECT_FALSE(RegistryExists("Rev Orari\\alice"));
    prefs.AutoSave = true;
    CheckAutoSaveConfig();
    EXPECT_EQ(StoredValue("alice", "OpponentSkill"), "4");
}
}  // namespace

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {
// Runs step over and over in a child process that is killed after a while, three times; check then looks at
// what the store holds.
void KilledWhileRepeating(const std::function<void(int)>& step, const std::function<void()>& check) {
    // The child works on its own copy of this process's memory, so only the store on disk carries
    // its writes back to the parent.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The loop has no exit, which keeps the child from ever returning into the test
            // runner; only the kill ends it.
            for (int i = 0;; ++i) step(i);
        }
        // The waits are 120, 170 and 220 ms, so the kills fall at different points of the writing.
        // SIGKILL cannot be caught, so no cleanup runs, and waitpid makes sure the child is gone
        // before the store is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(120 + 50 * round));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The parent still holds the store as it was before the fork; without dropping it, check
        // would look at memory and pass whatever the disk holds.
        registry = {};
        check();
    }
}

TEST_F(SafeModeTest, AKilledSaveLeavesTheWholeOldOrTheWholeNewSection) {
    players.PlayerName = "alice";
    ReadOptions();
    prefs.OpponentSkill = 4;
    SaveOptions();
    // This list from one full save is the measure for every round. The comparison covers order as
    // well as names, so a section cut short or half replaced differs from it.
    const QStringList complete = StoredNames("alice");
    ASSERT_TRUE(complete.contains("OpponentSkill"));
    KilledWhileRepeating(
        [](int i) {
            // The values run 3, 4, 5, 3 and so on. None is the default 2, so the name is stored by
            // every save and the list of names stays the same.
            prefs.OpponentSkill = 3 + i % 3;
            SaveOptions();
        },
        [&] {
            EXPECT_EQ(StoredNames("alice"), complete);
            const QString skill = StoredValue("alice", "OpponentSkill");
            EXPECT_TRUE(skill == "3" || skill == "4" || skill == "5") << skill.toStdString();
        });
}

TEST_F(SafeModeTest, AKilledRestoreLeavesThePlayersPreferencesWhole) {
    players.PlayerName = "alice";
    ReadOptions();
    prefs.OpponentSkill = 4;
    SaveOptions();
    BackupPrefs();
    // Two restores reach what every later one writes (music that cannot play is stored as off).
    for (int i = 0; i < 2; ++i) {
        answers = {1};
        clickmenuSafeRestore();
    }
    const QStringList complete = StoredNames("alice");
    ASSERT_TRUE(complete.contains("OpponentSkill"));
    KilledWhileRepeating(
        [this](int) {
            // Each restore asks once and takes the answer with it, so the child queues a new one
            // every time round.
            answers = {1};
            clickmenuSafeRestore();
        },
        [&] {
            EXPECT_EQ(StoredNames("alice"), complete);
            // Every restore writes the same 4 from the backup, so no moment of the kill may leave
            // another value, not even the default.
            EXPECT_EQ(StoredValue("alice", "OpponentSkill"), "4");
        });
}
}  // namespace

namespace {
TEST_F(SafeModeTest, AnUnreadableStoreIsReportedAtTheStart) {
    // No store has been written yet, so its folder may not exist.
    QDir().mkpath(QFileInfo(RegistryStoreFile()).absolutePath());
    {
        QFile f(RegistryStoreFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a store");
    }
    // The result is of no interest; the call is there to make the program open the store before
    // the check runs.
    IniReadInteger("Rev Orari", "RunState", 99);  // the first access finds it damaged
    CheckSafeMode();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, "Rev Orari - Settings");
    EXPECT_TRUE(boxes[0].text.contains(registry.keptAside));
    EXPECT_TRUE(QFile::exists(registry.keptAside));
    // The first check showed only the notice but still wrote its "0", and that is what the second
    // one finds.
    CheckSafeMode();  // the notice once; now the first run's mark asks the question
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1].title, "Rev Orari - Abnormal Termination Detected");
}
}  // namespace

namespace {
TEST_F(SafeModeTest, NoPlayerNameSavesNothingAnywhere) {
    players.PlayerName.clear();
    SaveOptions();
    SaveCardSize();
    SaveWindowSize(640);
    // The empty path stands for the whole store: not one of the three saves may create a section,
    // not even one without a player's name.
    EXPECT_FALSE(RegistryExists(""));
    // The shutdown marker is in capitals here, unlike in the backup test, and saving must respect
    // it in this form too.
    players.PlayerName = "!!!FINISHING!!!";
    SaveOptions();
    EXPECT_FALSE(RegistryExists("Rev Orari"));
}
}  // namespace

#include <QLabel>

#include "shell/intro.h"

namespace {
TEST_F(SafeModeTest, TheQuestionHidesTheSplashAndTheReadingReportsOnIt) {
    ShowSplash();
    ASSERT_TRUE(intro.SplashShowing);
    RegistryWrite("Rev Orari", "LastExitOK", "0");
    // It starts as true so that the test also fails if no box appears and the responder is never
    // called.
    bool splashDuringBox = true;
    // This responder replaces the fixture's, so boxes stays empty here; TearDown still puts back
    // the one from before the fixture.
    SetMessageResponder([&](const MessageRequest& r) {
        splashDuringBox = intro.SplashShowing;
        return r.defaultButton;
    });
    CheckSafeMode();
    EXPECT_FALSE(splashDuringBox);
    // The splash is hidden only while the box is up and must be back for the reading, which writes
    // its progress on it.
    EXPECT_TRUE(intro.SplashShowing);

    players.PlayerName = "alice";
    ReadOptions();
    ASSERT_NE(IntroFormNow(), nullptr);
    EXPECT_EQ(IntroFormNow()->Loading()->text(), "Loading layout...");
    UnloadSplash();
}
}  // namespace
