#include <gtest/gtest.h>

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

#include "game/scoring/playersstate.h"
#include "platform/registry.h"
#include "prefs/options.h"
#include "shell/diagnostic.h"
#include "shell/emailer.h"
#include "shell/entrystate.h"
#include "shell/errorreport.h"
#include "shell/general.h"
#include "shell/message.h"
#include "support/filelimit.h"

#include <cerrno>

namespace {
// Answers every box, keeps what it was shown and writes it to stderr, where a child's end can be read.
struct Boxes {
    std::vector<MessageRequest> shown;
    Boxes() {
        SetMessageResponder([this](const MessageRequest& r) {
            shown.push_back(r);
            std::fprintf(stderr, "[%s] %s\n", qPrintable(r.title), qPrintable(r.text));
            return r.defaultButton;
        });
    }
    ~Boxes() { SetMessageResponder({}); }
    bool Has(const QString& title) const {
        for (const auto& r : shown) {
            if (r.title == title) return true;
        }
        return false;
    }
};

// Takes the e-mail form when it opens.
struct Forms {
    int opened = 0;
    QString caption, report, attachment;
    Forms() {
        SetModalResponder([this](QDialog& form) {
            ++opened;
            caption = form.windowTitle();
            if (auto* e = qobject_cast<EmailerForm*>(&form)) {
                report = e->reportText;
                attachment = e->attachmentPath;
            }
        });
    }
    ~Forms() { SetModalResponder({}); }
};

class ReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        reporter = {};
        reporter.MailProgram = QStringLiteral("no-such-mail-program");
        reporter.DefaultFontName = QStringLiteral("DejaVu Sans");
        shell.ContinueAfterError = true;
        shell.StartupComplete = true;
        previous = SetErrorSink([](const ProgramError& e) { ReportProgramError(e); });
    }
    void TearDown() override {
        SetErrorSink(previous);
        reporter = {};
    }
    ErrorSink previous;
};

int failLine = 0;
// A procedure of the game that fails.
int Probe(int n, const QString& name) {
    return Guard(
        "Scoring:Probe",
        [&]() -> int {
            failLine = __LINE__ + 1;
            RaiseError(errDivisionByZero);
        },
        n, name);
}

// Every file under the test's home (documents, settings, data), with its size and time of change.
QStringList HomeFiles() {
    QStringList out;
    QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        out << f.filePath() + " " + QString::number(f.size()) + " " +
                   QString::number(f.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}
// Forum locations as they may stand in the settings: trailing and leading blanks, the value's name in odd case,
// separators and escapes in the password, in players' sections and in the game's own. The program reads them
// trimmed. `core` is a part of each password that no masked text holds.
struct StoredLocation {
    QString section, name, value, core;
};
const std::vector<StoredLocation> kLocations = {
    {"Rev Orari\\alice", "PrivateServer", "ftp.example.net/forum/games:alice7:Qx7Tz41   ", "Qx7Tz41"},
    {"Rev Orari\\bob", "PRIVATEserver", "  ftp.example.net:bob:Wm3Kd82\t ", "Wm3Kd82"},
    {"Rev Orari\\carol", "privateserver", "ftp.example.net/f:carol:Zr9:Lp\\\"5;/x", "Zr9:Lp"},
    {"Rev Orari", "PrivateServer", "/srv/forum:dave:Hn6Yb23 ", "Hn6Yb23"},
};

void StoreLocations() {
    general = {};
    RegistryForget();
    for (const StoredLocation& l : kLocations) RegistryWrite(l.section, l.name, l.value);
}

// Every file under the home folder but the settings store itself that holds a password (in any case), and the
// clipboard when it does.
QStringList PasswordHolders() {
    QStringList out;
    const QString store = QFileInfo(RegistryStoreFile()).absoluteFilePath();
    QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QFileInfo(it.next()).absoluteFilePath();
        if (path == store || path == store + ".lock") continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (const StoredLocation& l : kLocations) {
            if (text.contains(l.core, Qt::CaseInsensitive)) out << path + " holds " + l.core;
        }
    }
    const QString clip = QGuiApplication::clipboard()->text();
    for (const StoredLocation& l : kLocations) {
        if (clip.contains(l.core, Qt::CaseInsensitive)) out << "the clipboard holds " + l.core;
    }
    return out;
}
}  // namespace

TEST(ReportTexts, LinesOfTheReportTheClipboardAndTheBox) {
    reporter = {};
    ProgramError e{-2147417848, "Automation error", "Menus:Something (1, x)", 12, {}};
    const QStringList lines = ReportText(e).split("\r\n");
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith("Windows Version: " + WindowsVersion() + " (Linux"));
    EXPECT_EQ(lines[1], "User Files: " + DocsFolder());
    EXPECT_EQ(lines[2], "App Data: " + DataFolder());
    EXPECT_EQ(lines[3], "Program: Tavoline");
    EXPECT_EQ(lines[4], "Version: " TAVOLINE_VERSION " (71019)");
    EXPECT_EQ(lines[5], "Location: Menus:Something (1, x)");
    EXPECT_EQ(lines[6], "Line: 12");
    EXPECT_EQ(lines[7], "Error: \"Automation error\" (-2147417848)");  // the full number, outside 16 bits

    const QStringList mail = ClipboardMailText(ReportText(e)).split("\r\n");
    ASSERT_EQ(mail.size(), 13);
    EXPECT_EQ(mail[0], "To: " + reporter.SupportMailAddress);
    EXPECT_EQ(mail[1], "Subject: Unexpected Program Error - Tavoline");
    EXPECT_EQ(mail[2], "");
    EXPECT_EQ(mail[3], lines[0]);
    EXPECT_EQ(mail[10], lines[7]);
    EXPECT_EQ(mail[11], "");
    EXPECT_EQ(mail[12], "ATTACHMENT: " + DocsFolder() + "/vrgdiag.txt");

    const QString goOn = ReportBoxText("R", true);
    EXPECT_TRUE(goOn.startsWith("IMPORTANT: PLEASE INFORM VELMORAND GAMES OF THE FOLLOWING:\r\n\r\nR\r\n\r\n"
                                "When you press \"OK\", details of how to notify Velmorand Games of this\r\n"));
    EXPECT_TRUE(goOn.endsWith("error will be displayed, after which Tavoline will attempt to continue."));
    EXPECT_TRUE(ReportBoxText("R", false).endsWith("error will be displayed.  Unfortunately Tavoline is unable to continue."));
}

TEST_F(ReporterTest, FirstErrorAfterStartUpIsReportedInFullAndTheProgramGoesOn) {
    Boxes boxes;
    Forms forms;
    EXPECT_EQ(Probe(3, "bob"), 0);  // the procedure returns its empty value
    EXPECT_EQ(reporter.ErrorReportState, 1);
    ASSERT_TRUE(boxes.Has("Unexpected Program Error"));
    const MessageRequest& box = boxes.shown.back();
    EXPECT_TRUE(box.systemBox);
    EXPECT_TRUE(box.text.contains("Location: Scoring:Probe (3, bob)\r\nLine: " + QString::number(failLine)));
    EXPECT_TRUE(box.text.contains("Error: \"Division by zero\" (11)"));
    EXPECT_TRUE(box.text.endsWith("will attempt to continue."));
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(clip.startsWith("To: " + reporter.SupportMailAddress + "\r\nSubject: Unexpected Program Error"));
    EXPECT_TRUE(QFile::exists(DocsFolder() + "/vrgdiag.txt"));
    EXPECT_EQ(forms.opened, 1);
    EXPECT_EQ(reporter.EmailerMode, 1);
    EXPECT_EQ(forms.caption, "Program Error Notification - Email Velmorand Games");
    EXPECT_TRUE(forms.report.contains("Location: Scoring:Probe (3, bob)"));
    EXPECT_EQ(forms.attachment, DocsFolder() + "/vrgdiag.txt");
}

TEST_F(ReporterTest, ForumPasswordInAFailingCallNeverLeavesInTheReport) {
    RegistryWrite("Rev Orari\\player", "PrivateServer", "ftp.example.net/forum:player7:pw\"7\\x");
    Boxes boxes;
    Forms forms;
    Probe(1, "OPEN ftp.example.net/forum:player7:pw\"7\\x");
    ASSERT_TRUE(boxes.Has("Unexpected Program Error"));
    const QString clip = QGuiApplication::clipboard()->text();
    QFile diag(DocsFolder() + "/vrgdiag.txt");
    ASSERT_TRUE(diag.open(QIODevice::ReadOnly));
    const QString file = QString::fromUtf8(diag.readAll());
    for (const QString& text : {boxes.shown.back().text, clip, forms.report, file}) {
        EXPECT_FALSE(text.contains("pw\"7")) << text.toStdString();
    }
    EXPECT_TRUE(clip.contains("Location: Scoring:Probe (1, OPEN ftp.example.net/forum:player7:********)"));
}

TEST_F(ReporterTest, NoFileShownCopiedOrWrittenHoldsAForumPassword) {
    StoreLocations();
    Boxes boxes;
    // The e-mail form is answered with "Create eMail": without a mail program the message is saved.
    int forms = 0;
    QString formReport;
    SetModalResponder([&](QDialog& form) {
        ++forms;
        if (auto* e = qobject_cast<EmailerForm*>(&form)) {
            formReport = e->reportText;
            e->CreateButton()->click();
        }
    });
    // A failing call that carries every location, as typed and as read.
    QString typed;
    for (const StoredLocation& l : kLocations) typed += "OPEN " + l.value + " OPEN " + l.value.trimmed() + "; ";
    Probe(1, typed);
    ASSERT_TRUE(boxes.Has("Unexpected Program Error"));
    ASSERT_TRUE(boxes.Has("Email Saved"));
    // The preferences backup, and the diagnostic file of the menu command with its own e-mail.
    ExportReg(803);
    ASSERT_TRUE(boxes.Has("Preference Backup"));
    shell.DiagFile = DocsFolder() + "/tavldiag.txt";
    ClickmenuDiag(false);
    SetModalResponder({});
    EXPECT_EQ(forms, 2);

    for (const QString f : {"vrgdiag.txt", "vrgemail.txt", "vrgprefs.reg", "tavldiag.txt"}) {
        EXPECT_TRUE(QFile::exists(DocsFolder() + "/" + f)) << f.toStdString();
    }
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/tavldiag.tmp"));
    EXPECT_EQ(PasswordHolders().join("\n").toStdString(), "");
    for (const MessageRequest& box : boxes.shown) {
        for (const StoredLocation& l : kLocations) EXPECT_FALSE(box.text.contains(l.core, Qt::CaseInsensitive));
    }
    for (const StoredLocation& l : kLocations) EXPECT_FALSE(formReport.contains(l.core, Qt::CaseInsensitive));
    // The rest of each location is still there to read.
    QFile prefsFile(DocsFolder() + "/vrgprefs.reg");
    ASSERT_TRUE(prefsFile.open(QIODevice::ReadOnly));
    const QString exported = QString::fromUtf8(prefsFile.readAll());
    EXPECT_TRUE(exported.contains("\"PrivateServer\"=\"ftp.example.net/forum/games:alice7:********\"\r\n"));
    EXPECT_TRUE(exported.contains("\"PRIVATEserver\"=\"  ftp.example.net:bob:********\"\r\n"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("OPEN /srv/forum:dave:********"));
}

TEST_F(ReporterTest, GraphicsShortageOnlyWarns) {
    Boxes boxes;
    Forms forms;
    Guard("Winmin:Draw", [] { RaiseError(errNoSurface); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Cannot Display Images Reliably");
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Your computer appears to be low on graphics resources."));
    EXPECT_EQ(reporter.ErrorReportState, 0);
    EXPECT_EQ(forms.opened, 0);
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/vrgdiag.txt"));
}

using ReporterDeathTest = ReporterTest;

TEST_F(ReporterDeathTest, SecondErrorEndsTheProgramWithoutWritingAnything) {
    Boxes boxes;
    Forms forms;
    Probe(1, "first");
    ASSERT_EQ(reporter.ErrorReportState, 1);
    QFile::remove(DocsFolder() + "/vrgdiag.txt");
    const QStringList before = HomeFiles();
    players.PlayerName = QStringLiteral("Alice");
    EXPECT_EXIT(Probe(2, "second"), ::testing::ExitedWithCode(exitMultipleErrors),
                "\\[Cannot Continue\\] Cannot continue.\r?\n\r?\nMultiple errors encountered.");
    EXPECT_EQ(HomeFiles(), before);
    // A graphics shortage after a report ends it the same way.
    EXPECT_EXIT(Guard("Winmin:Draw", [] { RaiseError(errNoSurface); }), ::testing::ExitedWithCode(exitMultipleErrors),
                "Multiple errors encountered");
    EXPECT_EQ(HomeFiles(), before);
    players = {};
}

TEST_F(ReporterDeathTest, ErrorBeforeTheMainWindowHasLoadedEndsAfterTheReport) {
    shell.ContinueAfterError = false;
    EXPECT_EXIT(
        {
            Boxes boxes;
            Forms forms;
            Probe(5, "early");
        },
        ::testing::ExitedWithCode(exitUnableToContinue), "\\[Unexpected Program Error\\].*is unable to continue");
    EXPECT_TRUE(QFile::exists(DocsFolder() + "/vrgdiag.txt"));  // the report's diagnostic file was written
}

TEST_F(ReporterDeathTest, ErrorBeforeTheMasterFontIsKnownEndsAtOnceWithoutAReport) {
    reporter.DefaultFontName.clear();
    EXPECT_EXIT(
        {
            Boxes boxes;
            Probe(6, "initiation");
        },
        ::testing::ExitedWithCode(exitInitiation), "\\[Cannot Continue\\] There was a problem with program initiation.");
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/vrgdiag.txt"));
}

// The report's own diagnostic file cannot be written (a folder stands where it should go): that is told as a
// save that failed, not taken for a second error that ends the program, and no settings export is left behind.
TEST_F(ReporterTest, ADiagnosticFileThatCannotBeWrittenIsToldAndTheReportGoesOn) {
    StoreLocations();
    shell.ContinueAfterError = true;
    ASSERT_TRUE(QDir().mkpath(DocsFolder() + "/vrgdiag.txt"));
    Boxes boxes;
    Forms forms;
    EXPECT_EQ(Probe(7, "report"), 0);
    EXPECT_TRUE(boxes.Has("Unexpected Program Error"));
    EXPECT_TRUE(boxes.Has("Rev Orari - Cannot Save"));
    EXPECT_FALSE(boxes.Has("Cannot Continue"));
    EXPECT_EQ(reporter.ErrorReportState, 1);
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/tavldiag.tmp"));
    EXPECT_EQ(PasswordHolders().join("\n").toStdString(), "");
}

// A save that fails (a read-only folder, a full disk) is not the program's fault: one clear box per folder names
// the folder and why, the reporter counts no error, and a later error is not turned into the end.
TEST(ErrorReport, AFailedSaveIsToldOncePerFolderAndTheGameGoesOn) {
    Boxes boxes;
    reporter = {};
    ReportProgramError({errPermissionDenied, "Permission denied", "Scoring:SaveScoreboard (1)", 3,
                        DocsFolder() + "/ann.tvs"});
    ReportProgramError({errPermissionDenied, "Permission denied", "Backups:WriteBackup (1)", 4,
                        DocsFolder() + "/ann.tbk"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Rev Orari - Cannot Save");
    EXPECT_EQ(boxes.shown[0].text, "Rev Orari cannot save its files in the folder\n\n" + DocsFolder() +
                                       "\n\nThe folder is read-only.\n\nThe game goes on, but what it saves "
                                       "there is lost until the folder can be written again.");
    EXPECT_EQ(reporter.ErrorReportState, 0);
    ReportProgramError({errDiskFull, "Disk full", "Scoring:WriteGameRec (150, 90)", 5, DataFolder() + "/tavoli.tmp"});
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.contains("\n\n" + DataFolder() + "\n\nThe disk is full."));
    ReportProgramError({errPermissionDenied, "Permission denied", "Registry:RegistryWrite", 6, RegistryStoreFile()});
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_TRUE(boxes.shown[2].text.startsWith("Rev Orari cannot save your preferences in the folder\n\n" +
                                               QFileInfo(RegistryStoreFile()).absolutePath()));
    EXPECT_EQ(reporter.ErrorReportState, 0);
    EXPECT_FALSE(TellSaveFailure({errPathAccess, "Path/File access error", "General:Main", 1, {}}));
}

// A settings store that cannot be written: the player hears of it once, with its folder.
TEST(ErrorReport, PreferencesThatCannotBeSavedAreToldOnce) {
    Boxes boxes;
    reporter = {};
    const ErrorSink before = SetErrorSink([](const ProgramError& e) { TellSaveFailure(e); });
    {
        fx::RefusedFolder refused(QFileInfo(RegistryStoreFile()).absolutePath(), EROFS);
        for (int i = 0; i < 3; ++i) IniWrite(kBaseSection, "LastExitOK", i, 99);
    }
    SetErrorSink(before);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("cannot save your preferences in the folder"));
    EXPECT_TRUE(boxes.shown[0].text.contains(QFileInfo(RegistryStoreFile()).absolutePath()));
    EXPECT_TRUE(boxes.shown[0].text.contains("read-only"));
}
