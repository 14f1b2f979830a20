/*
 * Checks the shell's general helpers on real files, environment variables and child processes:
 * where the data, document and program folders lie, how paths and player names are judged, how
 * numbers are rounded and written, and how other programs are started. Many tests are tables of
 * input and expected result, so a changed rule shows up as one failing row that prints its input.
 * A helper that cannot give a value returns a neutral one and records an error, which the tests
 * read with UnhandledErrors(). The fixture empties the shared `general` state and that error list
 * before a test, but it removes no files itself.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/errors.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/runstate.h"
#include "shell/startup.h"
#include "prefs/options.h"
#include "prefs/optionsstate.h"
#include "support/test_env.h"
#include "table/layout.h"
#include "ui/mainwindow.h"

namespace {
// Emptying `general` makes the folder paths unknown again, so the first DataFolder() of a test
// works them out anew. Clearing the errors lets a test count its own reports from zero.
class General : public ::testing::Test {
protected:
    void SetUp() override {
        general = {};
        ClearUnhandledErrors();
    }
};

// Walks the tree depth first and returns the paths of the files, hidden ones included. Folders are
// entered but not listed, so a newly made empty folder does not change the result. QDir sorts by
// name by default, which lets two lists of an unchanged tree be compared directly.
QStringList FilesIn(const QString& folder) {
    QStringList all;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.isDir()) {
            for (const QString& f : FilesIn(info.filePath())) all << f;
        } else {
            all << info.filePath();
        }
    }
    return all;
}

// Makes the parent folders as needed and leaves a file holding the single byte "x", replacing
// earlier content. A failed ASSERT here returns from this helper only; the calling test is marked
// as failed but goes on.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}
}  // namespace

// The home must not hold the data folder yet, or the checks below would not show that
// SetFileLocations created it. After that the test plays a second start over the same files.
TEST_F(General, FirstStartCreatesTheFolders) {
    const QString home = testenv::Home();
    ASSERT_FALSE(QFileInfo::exists(home + "/.local/share/Velmorand Games"));
    SetFileLocations();
    EXPECT_EQ(DataFolder(), home + "/.local/share/Velmorand Games");
    EXPECT_EQ(DocsFolder(), home + "/Documents/Velmorand Games/Rev Orari");
    for (const QString& folder : {DataFolder(), DataFolder() + "/Turn Data", DataFolder() + "/Downloads", DocsFolder()}) {
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
    // Callers append parts such as "/Turn Data" themselves, so a folder ending in a slash would
    // give doubled separators.
    EXPECT_FALSE(DataFolder().endsWith('/'));
    EXPECT_FALSE(DocsFolder().endsWith('/'));
    // A second start finds them and changes nothing.
    Touch(DataFolder() + "/Turn Data/keep.tvt");
    // Forgets the folders in memory while the files stay, which is the situation of a new process
    // in an old home.
    general = {};
    SetFileLocations();
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + "/Turn Data/keep.tvt"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

// No SetFileLocations call here: DataFolder() has to notice the empty path, and it must create the
// subfolders too, not just return a name.
TEST_F(General, FoldersAreSetOnFirstUse) {
    EXPECT_TRUE(general.dataFolder.isEmpty());
    EXPECT_TRUE(QFileInfo(DataFolder() + "/Turn Data").isDir());
}

// An identifier the function does not know gives an empty string and no guess at a folder.
TEST_F(General, SpecialFolders) {
    EXPECT_EQ(GetSpecialfolder(csidlAppData), testenv::Home() + "/.local/share");
    EXPECT_EQ(GetSpecialfolder(csidlPersonal), testenv::Home() + "/Documents");
    EXPECT_EQ(GetSpecialfolder(12345), "");
}

// A slash decides: a name without one is looked for in the program folder, while a path with one
// comes back as it is, even the relative "Sounds/vrenter.wav". Empty text stays empty and does not
// turn into the program folder itself.
TEST_F(General, CheckPathCompletesBareNames) {
    EXPECT_EQ(CheckPath(""), "");
    EXPECT_EQ(CheckPath("vrenter.wav"), ProgramFolder() + "/vrenter.wav");
    EXPECT_EQ(CheckPath("/x/y/vrenter.wav"), "/x/y/vrenter.wav");
    EXPECT_EQ(CheckPath("Sounds/vrenter.wav"), "Sounds/vrenter.wav");
}

// An installed program takes only share/tavoline beside its own folder, whatever the environment names and
// whether it is there; the programs of the build tree take the source tree's assets.
TEST_F(General, TheProgramFolderOfAnInstalledProgramIsItsInstalledOne) {
    // The test program lies one folder below the build folder. The canonical form removes the ".."
    // and resolves links, so that the path can be compared as text.
    const QString build = QDir(QCoreApplication::applicationDirPath() + "/..").canonicalPath();
    const QString source = QDir::cleanPath(ProgramFolder());
    EXPECT_TRUE(QFileInfo::exists(source + "/Cards/Images/Standard2.bmp"));  // the tests run on the source's
    EXPECT_EQ(ProgramFolderOf(build), source);                               // the game of the build folder

    const QString prefix = testenv::Home() + "/prefix";
    QDir().mkpath(prefix + "/games");
    // The variable names a folder that really exists, so the installed cases below show that it is
    // ignored there, not merely rejected for being missing.
    qputenv("TAVOLINE_PROGRAM_FOLDER", source.toUtf8());
    EXPECT_EQ(ProgramFolderOf(prefix + "/games"), prefix + "/share/tavoline");  // missing: the installation error
    EXPECT_EQ(ProgramFolderOf("/usr/games"), "/usr/share/tavoline");
    EXPECT_EQ(ProgramFolderOf("/usr/lib/tavoline"), "/usr/share/tavoline");  // the package's private programs
    // A package unpacked inside the build folder is an installed program too.
    EXPECT_EQ(ProgramFolderOf(build + "/scratch/usr/games"), build + "/scratch/usr/share/tavoline");
    // This folder is not created here, so the answer for the build tree comes straight from the
    // variable, without a test of whether it exists.
    const QString other = testenv::Home() + "/assets";
    qputenv("TAVOLINE_PROGRAM_FOLDER", other.toUtf8());
    EXPECT_EQ(ProgramFolderOf(build), other);  // the build tree's may be pointed elsewhere
    // The environment belongs to the whole process; left set, the variable would reach the tests
    // that run after this one.
    qunsetenv("TAVOLINE_PROGRAM_FOLDER");
}

// The update manager's fetched copy runs from the data folder, and finds its help pages where the game that
// fetched it has them.
TEST_F(General, AFetchedCompanionTakesTheProgramFolderTheGameRecorded) {
    // DataFolder() also creates the folder, which is needed here because canonicalFilePath() gives
    // an empty string for a missing path.
    const QString data = QFileInfo(DataFolder()).canonicalFilePath();
    const QString usual = QDir::cleanPath(data + "/../share/tavoline");
    EXPECT_EQ(ProgramFolderOf(data), usual);  // no game recorded yet
    WriteStartValues();  // as the game does at every start
    EXPECT_EQ(ProgramFolderOf(data), QDir::cleanPath(ProgramFolder()));
    // Replaces the recorded folder with one that does not exist. The answer then returns to the
    // usual place beside the data folder, so a stale record does no more than an absent one.
    IniWriteString(kBaseSection, runstate::RunPath, testenv::Home() + "/gone/", QString());
    EXPECT_EQ(ProgramFolderOf(data), usual);  // a folder that is no longer there
}

// The game finds its update manager and downloader among the package's private programs once installed, beside
// it in the build tree, and never on the PATH's folder beside an installed game.
TEST_F(General, TheCompanionProgramsAreFoundWhereThePackageAndTheBuildPutThem) {
    const QString prefix = testenv::Home() + "/prefix";
    const auto program = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // The stray copy is made before the package's own, so that the empty answer can only mean that
    // the games folder is not searched. Made later, it would be hidden by the right result.
    program(prefix + "/games/updater");  // a stray copy on the PATH is not the package's
    EXPECT_EQ(CompanionProgramOf("updater", prefix + "/games", false), "");
    program(prefix + "/lib/tavoline/updater");
    program(prefix + "/lib/tavoline/retriever");
    EXPECT_EQ(CompanionProgramOf("updater", prefix + "/games", false), prefix + "/lib/tavoline/updater");
    EXPECT_EQ(CompanionProgramOf("retriever", prefix + "/games", false), prefix + "/lib/tavoline/retriever");
    const QString build = testenv::Home() + "/build";
    program(build + "/retriever");
    EXPECT_EQ(CompanionProgramOf("retriever", build, true), build + "/retriever");
    // The build tree is searched on its own: the updater made under the prefix above is not used
    // as a substitute for the missing one.
    EXPECT_EQ(CompanionProgramOf("updater", build, true), "");
}

// The path is split at its last slash and the slash belongs to neither half, except that "/b.tvs"
// keeps "/" as its folder, as an empty one would mean no folder at all. "/home/a/" therefore has
// the folder "/home/a" and an empty name.
TEST_F(General, PathHalves) {
    struct Case { const char* path; const char* folder; const char* name; };
    const Case cases[] = {
        {"/home/a/b.tvs", "/home/a", "b.tvs"},
        {"b.tvs", "", "b.tvs"},
        {"/b.tvs", "/", "b.tvs"},
        {"/home/a/", "/home/a", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(PathFile(c.path), c.name) << c.path;
    }
}

// Text of blanks counts as no name. The hidden file and the folder do exist, so their false
// answers come from the kind of entry and not from absence.
TEST_F(General, FileExistsFindsOnlyOrdinaryVisibleFiles) {
    const QString folder = DataFolder();
    Touch(folder + "/plain.tvs");
    Touch(folder + "/.hidden");
    EXPECT_TRUE(FileExists(folder + "/plain.tvs"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("   "));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(FileExists(folder + "/.hidden"));
    EXPECT_FALSE(FileExists(folder + "/missing.tvs"));
}

TEST_F(General, KillFileDeletesAndIgnoresMissingFiles) {
    const QString file = DataFolder() + "/work.tmp";
    Touch(file);
    KillFile(file);
    EXPECT_FALSE(QFileInfo::exists(file));
    KillFile(file);  // nothing there: returns at once
    // KillTempFile takes no path: it removes tavoli.tmp from the data folder.
    Touch(DataFolder() + "/tavoli.tmp");
    KillTempFile();
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + "/tavoli.tmp"));
    EXPECT_TRUE(UnhandledErrors().empty());
}

// Compares the time that passed with the processor time the process used. A deletion that is
// retried must give up after 2 to 4 seconds and sleep in between: with 2000 ms passed, less than
// 1.0 s of processor time is allowed, whereas a loop without pauses would use nearly 2 s.
TEST_F(General, KillFileOfAFileThatStaysGivesUpWithoutKeepingACoreBusy) {
    // A file of the process table cannot be deleted, not even by the superuser.
    const QString stays = "/proc/self/status";
    if (!FileExists(stays)) GTEST_SKIP() << "no process table";
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    QElapsedTimer clock;
    clock.start();
    KillFile(stays);
    const qint64 wall = clock.elapsed();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    const double cpu = double(cpu1.tv_sec - cpu0.tv_sec) + double(cpu1.tv_nsec - cpu0.tv_nsec) / 1e9;
    EXPECT_GE(wall, 2000);
    EXPECT_LT(wall, 4000);
    EXPECT_LT(cpu, 0.5 * double(wall) / 1000.0);
    EXPECT_TRUE(FileExists(stays));
}

// A valid name has one to eight characters, plain letters or digits, so "abcdefgh" passes and
// "abcdefghi" does not; accented letters, blanks, dots and separators fail. Names that Windows
// reserves for devices are refused in either case of letter, but only as whole names: "con" and
// "lpt9" fail, while "console" and "com0" pass.
TEST_F(General, ValidPlayerNameTable) {
    struct Case { const char* name; bool valid; };
    const Case cases[] = {
        {"", false},        {"a", true},           {"Alice", true},      {"abcdefgh", true},
        {"abcdefghi", false}, {"bob smith", false}, {" bob", false},      {"bob ", false},
        {"a/b", false},     {"..", false},         {"../ab", false},     {"a\\b", false},
        {"ab*", false},     {"a.tvs", false},      {"~ab", false},       {"ab\tc", false},
        {"007", true},      {"tavoli", true},      {"J\xc3\xa9r\xc3\xb4me", false}, {"a:b", false},
        {"con", false},     {"NUL", false},        {"Com1", false},      {"lpt9", false},
        {"com0", true},     {"console", true},     {"auxx", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidPlayerName(QString::fromUtf8(c.name)), c.valid) << c.name;
    }
}

TEST_F(General, ValidPlayerNameTouchesNoFile) {
    // The finished-games list has the name of a valid player: testing that name must leave it alone.
    const QString list = DataFolder() + "/tavoli.tmp";
    Touch(list);
    const QStringList before = FilesIn(testenv::Home());
    EXPECT_TRUE(ValidPlayerName("tavoli"));
    EXPECT_TRUE(ValidPlayerName("newbie"));
    EXPECT_FALSE(ValidPlayerName("../../x"));
    EXPECT_EQ(FilesIn(testenv::Home()), before);
    // The file list compares paths alone. Reading the content as well catches a check that opens
    // the file for writing and so empties it while its name stays.
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "x");
}

// Both limits belong to the range: 1 and 10 come back unchanged from 1 to 10, while 0 and 11 are
// drawn to the nearer limit.
TEST_F(General, CheckLimitsTable) {
    struct Case { double v, lo, hi, want; };
    const Case cases[] = {
        {5, 1, 10, 5}, {0, 1, 10, 1}, {11, 1, 10, 10}, {1, 1, 10, 1}, {10, 1, 10, 10},
        {7, 10, 1, 1},  // lower above upper: the upper limit is tested first
        {-3.5, -2, 2, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckLimits(c.v, c.lo, c.hi), c.want) << c.v << " " << c.lo << " " << c.hi;
}

TEST_F(General, LargerAndSmallerHalveToEven) {
    struct Case { double a, b; int larger, smaller; };
    const Case cases[] = {
        {3, 7, 7, 3},       {7, 3, 7, 3},       {4, 4, 4, 4},     {2.5, 1, 2, 1},
        {3.5, 1, 4, 1},     {-2.5, -9, -2, -9}, {0.5, 0.4, 0, 0}, {1.5, 2.5, 2, 2},
        {-0.5, 0, 0, 0},    {32767, 1, 32767, 1}, {-32768, 0, 0, -32768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LargerOf(c.a, c.b), c.larger) << c.a << " " << c.b;
        EXPECT_EQ(SmallerOf(c.a, c.b), c.smaller) << c.a << " " << c.b;
    }
    EXPECT_TRUE(UnhandledErrors().empty());
}

// Results must fit -32768 to 32767 after rounding. 40000 does not, so an error is recorded and 0
// returned; -32768.6 rounds to -32769 and fails likewise. The 0 alone does not tell failure from a
// real zero, the error list does.
TEST_F(General, LargerOfOutside16BitsIsReported) {
    EXPECT_EQ(LargerOf(40000, 1), 0);
    ASSERT_EQ(UnhandledErrors().size(), 1u);
    EXPECT_EQ(UnhandledErrors()[0].number, errOverflow);
    EXPECT_EQ(UnhandledErrors()[0].location, "General:LargerOf (40000, 1)");
    EXPECT_EQ(SmallerOf(1, 32767.5), 1);  // only the chosen value is converted
    EXPECT_EQ(SmallerOf(-32768.6, 1), 0);
    EXPECT_EQ(UnhandledErrors().size(), 2u);
}

// The sign is dropped and zeros that come to the front vanish: 120 gives 21. With a fraction, only
// the fraction's digits come back: 12.34 gives 43. From 1e15 on the exponent form counts, so
// 1.5e15 gives 5 and not the 51 of its digits written out.
TEST_F(General, ReverseDigitsTable) {
    struct Case { double value, want; };
    const Case cases[] = {
        {123, 321},   {120, 21},      {0, 0},        {7, 7},         {1000, 1},
        {12.34, 43},  {1.25e20, 52},  {1e20, 1},     {-123, 321},    {0.5, 5},
        {123456789012345.0, 543210987654321.0},      {1e15, 1},      {1.5e15, 5},
        {20110, 1102},  {-120, 21},     {999999999999999.0, 999999999999999.0},       {1e15 - 2, 899999999999999.0},
    };
    for (const Case& c : cases) EXPECT_EQ(ReverseDigits(c.value), c.want) << c.value;
}

// At most fifteen significant digits are written. Exponent form begins at 1e15 and below 0.0001,
// with a sign and at least two exponent digits, hence "1E-05".
TEST_F(General, NumberTextWritesLikeTheProgramsConversion) {
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {0, "0"},       {120, "120"}, {-7, "-7"},      {12.34, "12.34"}, {1e15, "1E+15"},
        {1.25e20, "1.25E+20"}, {999999999999999.0, "999999999999999"}, {0.0001, "0.0001"}, {0.00001, "1E-05"},
        {1.0 / 3.0, "0.333333333333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.text;
}

// The result is padded on the left to the pattern's width but never cut: 12345 under "###" keeps
// five digits. A zero shows only where the pattern has a 0, so "###" gives three blanks. Halves go
// away from zero, 2.5 to 3 and -2.5 to -3, unlike LargerOf, and a minus sign takes up one of the
// places.
TEST_F(General, RightFormatTable) {
    struct Case { double value; const char* pattern; const char* want; };
    const Case cases[] = {
        {7, "###", "  7"},          {0, "###", "   "},         {12345, "###", "12345"},
        {5, "00000", "00005"},      {0, "#0", " 0"},           {42, "####", "  42"},
        {0, "#######0", "       0"}, {1234567, "#######0", " 1234567"}, {2.5, "###", "  3"},
        {-2.5, "###0", "  -3"},     {-12, "####0", "  -12"},   {999, "######0", "    999"},
        {3.49, "#0", " 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(RightFormat(c.value, c.pattern), c.want) << c.value << " " << c.pattern;
}

// Text is read as a number, where anything but zero is true, or as the word true or false in any
// case of letter, with blanks around it allowed.
TEST_F(General, TrueOrFalseAndYesOrNoTable) {
    struct Case { const char* text; bool value; };
    const Case cases[] = {
        {"-1", true}, {"0", false}, {"1", true}, {"True", true}, {"false", false}, {" TRUE ", true}, {"2.5", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrueOrFalse(QString(c.text)), c.value) << c.text;
        EXPECT_EQ(YesOrNo(QString(c.text)), c.value ? "Yes" : "No") << c.text;
    }
    EXPECT_TRUE(TrueOrFalse(-1.0));
    EXPECT_TRUE(TrueOrFalse(0.25));
    EXPECT_FALSE(TrueOrFalse(0.0));
    EXPECT_EQ(YesOrNo(-1.0), "Yes");
    EXPECT_EQ(YesOrNo(0.0), "No");
    EXPECT_TRUE(UnhandledErrors().empty());
}

// Unreadable text gives false or an empty string. YesOrNo records the error under its own name, so
// one bad call leaves one entry that names the function the caller used.
TEST_F(General, TrueOrFalseOfOtherTextIsReported) {
    EXPECT_FALSE(TrueOrFalse(QString("maybe")));
    EXPECT_EQ(YesOrNo(QString("maybe")), "");
    ASSERT_EQ(UnhandledErrors().size(), 2u);
    EXPECT_EQ(UnhandledErrors()[0].number, errTypeMismatch);
    EXPECT_EQ(UnhandledErrors()[0].location, "General:TrueOrFalse (maybe)");
    EXPECT_EQ(UnhandledErrors()[1].location, "General:YesOrNo (maybe)");
}

// The result starts with a blank and leaves out the number, so callers put it straight after their
// own. Just 1 takes the singular; -1 and 0 do not.
TEST_F(General, PointPointsTable) {
    EXPECT_EQ(PointPoints(1), " point");
    for (double n : {0.0, 2.0, -1.0, 10.0}) EXPECT_EQ(PointPoints(n), " points") << n;
    EXPECT_EQ(QString::number(10) + PointPoints(10), "10 points");
}

TEST_F(General, LegalFontName) {
    EXPECT_TRUE(LegalFontName("MS Shell Dlg"));
    EXPECT_TRUE(LegalFontName("DejaVu Sans"));
    EXPECT_FALSE(LegalFontName("No Such Face 4711"));
}

TEST_F(General, SystemDetails) {
    GetSysDetails();
    // An inch has 1440 twips, so at 96 pixels to the inch a pixel is 1440 / 96 = 15 twips.
    EXPECT_EQ(general.TwipsPerPixelX, 15);
    EXPECT_EQ(general.TwipsPerPixelY, 15);
    EXPECT_FLOAT_EQ(general.TwipScaleX, 1.0f);
    EXPECT_FLOAT_EQ(general.TwipScaleY, 1.0f);
    EXPECT_EQ(WindowsVersion(), "Vista");
    EXPECT_TRUE(OperatingSystemName().startsWith("Linux"));
    EXPECT_TRUE(GetWindowsSysDir().endsWith('/'));
    EXPECT_EQ(MenuBarOffset(), 0.0);  // no main window
}

TEST_F(General, RunProgWaitStartsWithAnArgumentList) {
    // The argument reaches the program whole: blanks and shell syntax are not interpreted.
    const QString marker = DataFolder() + "/made by; rm -rf x";
    EXPECT_EQ(RunProgWait("touch", {marker}, true), 0);
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_EQ(RunProgWait("sh", {"-c", "exit 7"}, true), 7);
    // Without waiting there is no exit code to hand back: a program that was started gives 259,
    // one that could not be started gives 0. The meaning of 0 thus depends on the last argument.
    EXPECT_EQ(RunProgWait("sleep", {"1"}, false), 259);
    EXPECT_EQ(RunProgWait(DataFolder() + "/no such program", {}, false), 0);
    // Waiting for a program that never started is a failure, not the exit code 0 of a success.
    EXPECT_EQ(RunProgWait(DataFolder() + "/no such program", {}, true), -1);
}

TEST_F(General, GetFileSpecWithoutChoiceGivesTheCurrentFile) {
    // The selector closed without a choice (as by the window system): what was passed in comes back.
    const ModalResponder kept = SetModalResponder([](QDialog&) {});
    EXPECT_EQ(GetFileSpec("Music", "Music (*.mid) | *.mid", "/a/b.mid"), "/a/b.mid");
    EXPECT_EQ(general.SelectorResult, "/a/b.mid");
    // The responder is shared by the whole process, so the earlier one is put back for the tests
    // that follow.
    SetModalResponder(kept);
}

// As with the Windows call ShellExecute, a result of 32 or less means failure, so callers must
// compare with 32 and not with 0.
TEST_F(General, LaunchFileOfAMissingFileFails) {
    EXPECT_LE(LaunchFile(DataFolder() + "/missing.pdf"), 32);
}

TEST_F(General, LaunchTextWithoutAReaderSaysSoAndSucceeds) {
    const QString file = DataFolder() + "/readme.txt";
    Touch(file);
    // With a reader installed, LaunchText would start a real program on the desktop and no box
    // would appear.
    if (!CanRunFile(file).isEmpty()) GTEST_SKIP() << "this desktop has a reader for text files";
    std::vector<MessageRequest> shown;
    SetMessageResponder([&](const MessageRequest& r) {
        shown.push_back(r);
        return 1;
    });
    EXPECT_TRUE(LaunchText(file));
    // Taken out before the first ASSERT: the responder refers to the local `shown`, and an early
    // return would leave it pointing at a vector that is gone.
    SetMessageResponder(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Cannot locate associated reader for txt files.");
    EXPECT_EQ(shown[0].style, 2);
    EXPECT_EQ(shown[0].captions, (QStringList{"OK", "", "", ""}));
    EXPECT_EQ(shown[0].defaultButton, 1);
    EXPECT_EQ(shown[0].title, "Rev Orari - Cannot Display TXT File");
}

TEST_F(General, MenuBarOffsetIsZeroForABarThatNeverWraps) {
    layout.DisplayFrozen = true;  // no table here: the window keeps the width it is given
    MainForm window;
    const char* titles[] = {"&Game", "&Edit", "&View", "&Options", "&Players", "&Music", "&Online", "&Admin", "&Help"};
    for (const char* t : titles) window.menuBar()->addMenu(t);
    window.resize(1000, 400);
    window.show();
    // Showing and resizing take effect through events, so the menu bar has its final layout only
    // after these are handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(MenuBarOffset(), 0.0);
    // The bar never wraps: items that do not fit fold into its extension button, so there is no extra row.
    window.resize(120, 400);
    QCoreApplication::processEvents();
    // A minimum width could keep the window wider than asked. Without this check the last line
    // might pass on a bar whose menus all fit.
    ASSERT_EQ(window.width(), 120);
    EXPECT_EQ(MenuBarOffset(), 0.0);
}
