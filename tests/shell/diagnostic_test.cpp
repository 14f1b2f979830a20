/*
 * Checks the path of a problem report: passwords are masked, the diagnostic file is put together
 * section by section, and the mail form passes it on. Message boxes and modal forms are answered
 * by responders, so no test waits for a user. The mail program is a shell script that records its
 * arguments in the home folder, where the tests read them back. Global state such as the
 * diagnostic path, the emailer mode and the mail program must be set before the command or form
 * that uses it is run.
 */
#include <gtest/gtest.h>

#include "online/forum.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "platform/registry.h"
#include "prefs/prefsstate.h"
#include "shell/diagnostic.h"
#include "shell/emailer.h"
#include "shell/entrystate.h"
#include "shell/errorreportstate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "table/layoutstate.h"
#include "ui/menuhandlers.h"
#include "ui/menusstate.h"

namespace {
// Answers every message box while it lives and keeps the requests in order. Changing `answer`
// between two clicks changes the reply: 1 goes ahead, 2 declines.
struct Answers {
    std::vector<MessageRequest> shown;
    int answer = 1;
    // The responder holds a pointer to this object, so the object must stay in place for as long
    // as the responder is installed.
    Answers() {
        SetMessageResponder([this](const MessageRequest& r) {
            shown.push_back(r);
            return answer;
        });
    }
    // An empty responder replaces the one that points here, before the object is gone.
    ~Answers() { SetMessageResponder({}); }
};

// A file that can't be opened gives an empty list, so callers check the size before they index.
QStringList FileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString all = QString::fromUtf8(f.readAll());
    // Drops one final line end so that it doesn't count as an extra empty line: "a\r\nb\r\n" gives
    // two entries, not three.
    if (all.endsWith("\r\n")) all.chop(2);
    return all.split("\r\n");
}

// The arguments the fake mail program was given.
QStringList MailArgs() {
    QFile f(QDir::homePath() + "/mail-args");
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Splitting at line feeds means that an argument which itself contains one takes up several
    // entries; positions after a multi-line body shift accordingly.
    QStringList args = QString::fromUtf8(f.readAll()).split('\n');
    if (!args.isEmpty() && args.last().isEmpty()) args.removeLast();
    return args;
}

// A mail program that records its arguments one a line and ends with the given code.
QString FakeMailProgram(int exitCode) {
    // The path is fixed, so a second call replaces the script, and with it the exit code.
    const QString path = QDir::homePath() + "/fake-mail";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // Quoting "$@" keeps each argument whole, spaces included. The `>` empties the record on each
    // run, so only the latest call can be read back.
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$HOME/mail-args\"\nexit " +
            QByteArray::number(exitCode) + "\n");
    // Closing writes the buffered script out before anything tries to run it, and the execute
    // permission set next lets it start as a program.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

class DiagnosticTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        // Start-up counts as finished unless a test says otherwise; the failure line in the
        // diagnostic file depends on this flag.
        shell.StartupComplete = true;
        players.PlayerName = QStringLiteral("Player");
        RegistryForget();
    }
    void TearDown() override {
        // A test's responder may capture its local variables by reference, so it must not outlive
        // the test.
        SetModalResponder({});
        ResetProgramState();
    }
};
}  // namespace

// The key is matched in any letter case, with or without quotes. The password is everything after
// the second colon, so "a:b" is masked as a whole. A value without colons stays as it is, and so
// does another key such as OnlineName, even with a value of the same shape.
TEST(MaskSecrets, ThePasswordOfAForumLocationIsMasked) {
    struct Case {
        const char* line;
        const char* out;
    } cases[] = {
        {"\"PrivateServer\"=\"ftp.example.net/forum/games:player7:s3cret\"",
         "\"PrivateServer\"=\"ftp.example.net/forum/games:player7:********\""},
        {"\"privateserver\"=\"ftp.host:me:a:b\"", "\"privateserver\"=\"ftp.host:me:********\""},
        {"\"PrivateServer\"=\"/srv/shared/forum\"", "\"PrivateServer\"=\"/srv/shared/forum\""},
        {"\"PrivateServer\"=\"\"", "\"PrivateServer\"=\"\""},
        {"PrivateServer=ftp.x/y:acct:pw", "PrivateServer=ftp.x/y:acct:********"},
        {"\"DefaultForum\"=\"ftp.example.net/forum:acct:dfl7pw\"", "\"DefaultForum\"=\"ftp.example.net/forum:acct:********\""},
        {"\"OnlineName\"=\"a:b:c\"", "\"OnlineName\"=\"a:b:c\""},
        {"[HKEY_CURRENT_USER\\Software\\Velmorand Games\\Rev Orari\\Player]",
         "[HKEY_CURRENT_USER\\Software\\Velmorand Games\\Rev Orari\\Player]"},
    };
    for (const Case& c : cases) EXPECT_EQ(MaskSecrets(QString::fromUtf8(c.line)), QString::fromUtf8(c.out)) << c.line;
}

TEST(MaskSecrets, TheDefaultForumsPasswordsAreMaskedInAnyText) {
    const QString builtIn = QString::fromLatin1(kBuiltInForumEndpoint);
    // Takes the part after the last colon, so the test needs no copy of the password.
    const QString password = builtIn.mid(builtIn.lastIndexOf(':') + 1);
    RegistryWrite("Rev Orari", "DefaultForum", "ftp.example.net/forum:acct:dfl7pw");
    // This text has no key names to go by, so the passwords must be found through the known forum
    // locations: the built-in one and the one just written to the registry.
    const QString masked = MaskForumPasswords("OPEN" + builtIn + " and OPENftp.example.net/forum:acct:dfl7pw");
    EXPECT_FALSE(masked.contains(password));
    EXPECT_FALSE(masked.contains("dfl7pw"));
    EXPECT_TRUE(masked.contains("ftp.example.net/forum:acct:********"));
}

TEST_F(DiagnosticTest, FileHoldsTheSystemLinesTheExportAndTheSectionsInOrder) {
    RegistryWrite("Rev Orari\\Player", "PrivateServer", "ftp.example.net/forum/games:player7:s3cret");
    RegistryWrite("Rev Orari\\Player", "OnlineName", "Seven");
    // Puts the "Failed during startup" line at index 10, right after the font lines.
    shell.StartupComplete = false;
    layout.MasterFontName = "Tahoma";
    // 9.75 has an exact binary form, so the expected text shows no rounding digits.
    layout.MasterFontSize = 9.75f;
    // A turn snapshot of the round in play and one of an earlier round.
    ASSERT_TRUE(QDir().mkpath((DataFolder() + "/Turn Data")));
    for (const char* name : {"player~g1r1t2.tvt", "player~g1r9t2.tvt"}) {
        QFile turn((DataFolder() + "/Turn Data") + "/" + name);
        ASSERT_TRUE(turn.open(QIODevice::WriteOnly));
        turn.write(QByteArray("snapshot of ") + name + "\r\n");
    }
    shell.DiagFile = DocsFolder() + "/vrgdiag.txt";
    // A file already at the target path shows that the command replaces the contents instead of
    // appending to them.
    QFile old(shell.DiagFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier file that is replaced\r\n");
    old.close();
    ClickmenuDiag(true);
    const QStringList lines = FileLines(shell.DiagFile);
    // Stops the test here if the file is too short, since the fixed indexes below would run past
    // the end.
    ASSERT_GE(lines.size(), 12);
    EXPECT_TRUE(lines[0].startsWith("Windows " + WindowsVersion()));
    EXPECT_TRUE(lines[1].contains(QRegularExpression("^Resolution: \\d+x\\d+$")));
    EXPECT_TRUE(lines[2] == "Sound: Yes" || lines[2] == "Sound: No");
    EXPECT_TRUE(lines[3] == "MIDI: Yes" || lines[3] == "MIDI: No");
    EXPECT_EQ(lines[4], "WinSpeech: No");
    EXPECT_EQ(lines[5], "MS TTS 4: No");
    EXPECT_EQ(lines[6], "MS TTS 5: No");
    EXPECT_EQ(lines[7], "Master FontName: Tahoma");
    EXPECT_EQ(lines[8], "Master FontSize: 9.75");
    EXPECT_TRUE(lines[9] == "Font Exists: Yes" || lines[9] == "Font Exists: No");
    EXPECT_EQ(lines[10], "Failed during startup");
    const QString all = lines.join("\n");
    EXPECT_FALSE(all.contains("s3cret"));
    EXPECT_FALSE(all.contains("earlier file"));
    EXPECT_TRUE(all.contains("\"OnlineName\"=\"Seven\""));
    EXPECT_TRUE(all.contains("\"PrivateServer\"=\"ftp.example.net/forum/games:player7:********\""));
    // The temporary file must be gone once the report is written.
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/tavldiag.tmp"));
    // The export, then the game backup's and the scoreboard's sections.
    const int exportAt = all.indexOf("PrivateServer");
    const int backupAt = all.indexOf("\"========== player.tbk ==========\"");
    const int boardAt = all.indexOf("\"========== player.tvs ==========\"");
    EXPECT_LT(exportAt, boardAt);
    // The backup section may be absent; only its place is checked when it exists.
    if (backupAt >= 0) {
        EXPECT_LT(backupAt, boardAt);
    }
    EXPECT_GT(boardAt, 0);
    // Then the turn snapshots of the round in play only, last.
    const int turnAt = all.indexOf("\"========== player~g1r1t2.tvt ==========\"\nsnapshot of player~g1r1t2.tvt");
    EXPECT_GT(turnAt, boardAt);
    EXPECT_FALSE(all.contains("player~g1r9t2.tvt"));

    // After start-up the registry lines follow the font lines directly.
    shell.StartupComplete = true;
    ClickmenuDiag(true);
    EXPECT_NE(FileLines(shell.DiagFile)[10], "Failed during startup");
}

TEST_F(DiagnosticTest, MenuCommandAsksFirstAndOffersTheMail) {
    Answers answers;
    int forms = 0;
    // Stands in for the user at each modal form, counting the forms and checking the title, so the
    // click returns without anyone closing a window.
    SetModalResponder([&](QDialog& form) {
        ++forms;
        EXPECT_EQ(form.windowTitle(), "Email Diagnostic File To Velmorand Games");
    });
    const QString path = DocsFolder() + "/tavldiag.txt";
    // A declined question must leave no trace: one message box, no file and no mail form.
    answers.answer = 2;  // No
    menudiag_Click();
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].title, "Create Diagnostic File");
    EXPECT_EQ(answers.shown[0].text, "Do you want to create a diagnostic file for analysis by Velmorand Games?");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(forms, 0);
    answers.answer = 1;
    menudiag_Click();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(reporter.EmailerMode, 2);
    // While a menu is busy the command only rings; a report's silent call still writes its file.
    menus.MenuBusy = true;
    // Removes the file made by the accepted click, so that its absence after the next click proves
    // nothing was written.
    QFile::remove(path);
    menudiag_Click();
    EXPECT_FALSE(QFile::exists(path));
    shell.DiagFile = DocsFolder() + "/vrgdiag.txt";
    // The argument true skips both the question and the busy check and writes to the path already
    // in DiagFile.
    ClickmenuDiag(true);
    EXPECT_TRUE(QFile::exists(shell.DiagFile));
}

TEST_F(DiagnosticTest, EmailerTextsFollowItsMode) {
    reporter.SupportMailAddress = "help@example.org";
    shell.DiagFile = "/docs/tavldiag.txt";
    struct Case {
        int mode;
        const char* caption;
        const char* label2End;
        const char* label3End;
    } cases[] = {
        {1, "Program Error Notification - Email Velmorand Games", "placed in your email program's outbox.",
         "which you are requested to attach to your email."},
        {2, "Email Diagnostic File To Velmorand Games", "prepared automatically for you to complete and send.",
         "Remember to attach the following file to your email:\n\"/docs/tavldiag.txt\""},
        {3, "Create Email To Velmorand Games", "button, below.\n\n", "create a new email to \"help@example.org\"."},
    };
    for (const Case& c : cases) {
        // The mode is set before the form is built and activated, because the caption and label
        // texts are chosen from it. Mode 2 quotes DiagFile and mode 3 the support address.
        reporter.EmailerMode = c.mode;
        EmailerForm form;
        form.Form_Activate();
        EXPECT_EQ(form.windowTitle(), c.caption);
        EXPECT_TRUE(form.Label2()->text().startsWith("If your default email program is a MAPI-compliant client"));
        EXPECT_TRUE(form.Label2()->text().endsWith(c.label2End)) << form.Label2()->text().toStdString();
        EXPECT_TRUE(form.Label3()->text().endsWith(c.label3End)) << form.Label3()->text().toStdString();
        EXPECT_EQ(form.CreateButton()->text(), "Create eMail");
        EXPECT_EQ(form.CloseButton()->text(), "OK / Cancel");
    }
}

TEST_F(DiagnosticTest, CreateEmailHandsTheMessageToTheMailProgramWithAnArgumentList) {
    Answers answers;
    reporter.MailProgram = FakeMailProgram(0);
    reporter.SupportMailAddress = "help@example.org";
    reporter.EmailerMode = 1;
    EmailerForm form;
    // The quotes, semicolon and $HOME would be altered or acted on by a shell, so their unchanged
    // arrival shows that the text is passed as one plain argument.
    form.reportText = "Location: X; rm -rf \"$HOME\"\r\nLine: 3";
    form.attachmentPath = DocsFolder() + "/vrgdiag.txt";
    form.Command1_Click();
    EXPECT_FALSE(reporter.EmailFailed);
    const QStringList args = MailArgs();
    // Fixed positions hold only up to index 4: the body has two lines and fills entries 4 and 5.
    // The checks after it therefore search the list or take its last entry, which is the
    // recipient.
    EXPECT_EQ(args.value(0), "--utf8");
    EXPECT_EQ(args.value(1), "--subject");
    EXPECT_EQ(args.value(2), "Tavoline - Runtime Error");
    EXPECT_EQ(args.value(3), "--body");
    EXPECT_EQ(args.value(4), "Location: X; rm -rf \"$HOME\"\r");  // passed as it stands, never through a shell
    EXPECT_TRUE(args.contains("--attach"));
    EXPECT_EQ(args.last(), "help@example.org");
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].title, "Email Created");
    EXPECT_EQ(answers.shown[0].text, "Your message is in your email outbox.");

    // Mode 3: no body, no attachment.
    reporter.EmailerMode = 3;
    EmailerForm plain;
    plain.Command1_Click();
    // The second run has overwritten the record, so the whole list can be compared, which also
    // rules out a body or attachment.
    const QStringList args3 = MailArgs();
    EXPECT_EQ(args3, QStringList({"--utf8", "--subject", "<PLEASE ENTER A SUBJECT HERE>", "help@example.org"}));
}

TEST_F(DiagnosticTest, WithoutAMailProgramTheMessageIsSavedAndTheFormStaysOpen) {
    Answers answers;
    // No program of this name can be started, which leads to the saved-file path. A program that
    // starts but ends with an error is the separate case further down.
    reporter.MailProgram = "no-such-mail-program";
    reporter.EmailerMode = 2;
    shell.DiagFile = DocsFolder() + "/tavldiag.txt";
    EmailerForm form;
    form.Command1_Click();
    EXPECT_TRUE(reporter.EmailFailed);
    const QStringList saved = FileLines(SavedMailFile());
    ASSERT_GE(saved.size(), 4);
    EXPECT_EQ(saved[0], "To: " + reporter.SupportMailAddress);
    EXPECT_EQ(saved[1], "Subject: Diagnostic File Attached");
    EXPECT_TRUE(saved.contains("<PLEASE ENTER PROBLEM DESCRIPTION HERE>"));
    EXPECT_TRUE(saved.contains("ATTACHMENT: " + shell.DiagFile));
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].title, "Email Saved");
    EXPECT_TRUE(answers.shown[0].text.contains(SavedMailFile()));

    // The program now runs but returns 4. The same form is used again, and the outcome is reported
    // as abandoned instead of saved.
    reporter.MailProgram = FakeMailProgram(4);
    form.Command1_Click();
    EXPECT_TRUE(reporter.EmailFailed);
    EXPECT_EQ(answers.shown.back().title, "Email Abandoned");
}
