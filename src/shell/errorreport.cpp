/*
 * Decides what becomes of an error that reaches the reporter, from a single notice to the end of
 * the process. ReportProgramError takes the error through a fixed row of tests: failed save,
 * earlier report, graphics shortage, start-up not far enough, and then the full report. The
 * reporter state is its memory between calls: ErrorReportState makes an error after the first
 * report fatal, and UnsavableFolders keeps a folder from being told twice. Most of the work runs
 * inside Step, so that one failing part does not take the others with it. InstallErrorReporter
 * connects all this to the error sink.
 */
#include "shell/errorreport.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdlib>

#include "game/scoring/playersstate.h"
#include "platform/registry.h"
#include "shell/diagnostic.h"
#include "shell/emailer.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/messagehooks.h"
#include "shell/shutdown.h"

ReporterState reporter;

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// _Exit runs no destructors and no exit handlers, so nothing that the error left half done is
// touched again. It need not write out buffered output either, hence the flush before it.
[[noreturn]] void EndAtOnce(int code) {
    FlushStandardStreams();
    std::_Exit(code);
}

// Runs one step of the report; a failing step is skipped.
template <class F>
void Step(F&& f) {
    // Nothing is passed on or noted. If ReportText throws, for example, the report stays empty,
    // and the box and the e-mail form still follow with that empty text.
    try {
        f();
    } catch (...) {
    }
}
}  // namespace

QString ProgramName() { return QStringLiteral("Tavoline"); }

QString ReportText(const ProgramError& e) {
    QStringList lines;
    // WindowsVersion answers with a fixed text, so the name of the real system stands behind it in
    // the brackets.
    lines << QStringLiteral("Windows Version: ") + WindowsVersion() + QStringLiteral(" (") + OperatingSystemName() +
                 QStringLiteral(")");
    lines << QStringLiteral("User Files: ") + DocsFolder();
    lines << QStringLiteral("App Data: ") + DataFolder();
    lines << QStringLiteral("Program: ") + ProgramName();
    lines << QStringLiteral("Version: ") + QString::fromUtf8(kVersionText) + QStringLiteral(" (") +
                 QString::fromUtf8(kBuildText) + QStringLiteral(")");
    lines << QStringLiteral("Location: ") + e.location;
    lines << QStringLiteral("Line: ") + QString::number(e.line);
    lines << QStringLiteral("Error: \"") + e.description + QStringLiteral("\" (") + QString::number(e.number) +
                 QStringLiteral(")");
    // An argument in the location or the error text may carry the forum password.
    return MaskForumPasswords(lines.join(kCrLf));
}

// Laid out as a mail: two header lines, an empty line, then the body. The attachment is named by
// its path alone, and the clipboard is filled before the diagnostic file is written. Passwords are
// already masked, because the report comes from ReportText.
QString ClipboardMailText(const QString& report) {
    QStringList lines;
    lines << QStringLiteral("To: ") + reporter.SupportMailAddress;
    lines << QStringLiteral("Subject: Unexpected Program Error - ") + ProgramName();
    lines << QString();
    lines << report;
    lines << QString();
    lines << QStringLiteral("ATTACHMENT: ") + DocsFolder() + QStringLiteral("/vrgdiag.txt");
    return lines.join(kCrLf);
}

// The flag passed in is the one that decides whether ReportProgramError returns, so the promise in
// the box and what happens afterwards agree.
QString ReportBoxText(const QString& report, bool continueAfterError) {
    QString text = QStringLiteral("IMPORTANT: PLEASE INFORM VELMORAND GAMES OF THE FOLLOWING:") + kCrLf + kCrLf +
                   report + kCrLf + kCrLf + QStringLiteral("When you press \"OK\"") +
                   QStringLiteral(", details of how to notify Velmorand Games of this") + kCrLf;
    if (continueAfterError) {
        text += QStringLiteral("error will be displayed, after which ") + ProgramName() +
                QStringLiteral(" will attempt to continue.");
    } else {
        text += QStringLiteral("error will be displayed.  Unfortunately ") + ProgramName() +
                QStringLiteral(" is unable to continue.");
    }
    return text;
}

QString SaveFailureReason(int number) {
    switch (number) {
        case errDiskFull: return QStringLiteral("The disk is full.");
        case errPermissionDenied: return QStringLiteral("The folder is read-only.");
        case errPathNotFound: return QStringLiteral("The folder does not exist.");
        default: return QStringLiteral("The folder cannot be written.");
    }
}

bool TellSaveFailure(const ProgramError& error) {
    if (error.unsaved.isEmpty()) return false;
    const QString folder = QFileInfo(error.unsaved).absolutePath();
    // A folder already told still gives true: the error has been dealt with, just without a box.
    if (reporter.UnsavableFolders.contains(folder)) return true;
    // Noted before the box opens, so that another failed save in the same folder stays silent
    // while the box is showing.
    reporter.UnsavableFolders.append(folder);
    // The preferences are recognised by their full path; a failed save of another file in the same
    // folder gets the general wording.
    const bool preferences = error.unsaved == RegistryStoreFile();
    const QString why = SaveFailureReason(error.number);
    const QString text =
        QStringLiteral("Rev Orari cannot save ") +
        (preferences ? QStringLiteral("your preferences") : QStringLiteral("its files")) +
        QStringLiteral(" in the folder\n\n") + folder + QStringLiteral("\n\n") + why + QStringLiteral("\n\n") +
        (preferences ? QStringLiteral("The game goes on with the preferences you set, but they are lost when it ends.")
                     : QStringLiteral("The game goes on, but what it saves there is lost until the folder can be "
                                      "written again."));
    UnloadSplash();
    ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Rev Orari - Cannot Save"));
    return true;
}

// Returns after a failed save, after a graphics shortage, and after the first full report when
// ContinueAfterError is set. The other roads end the process with a code from ReporterExit.
void ReportProgramError(const ProgramError& error) {
    // 0. A save that failed is not the program's fault: the player is told, and the game goes on.
    if (!error.unsaved.isEmpty()) {
        // Tested ahead of ErrorReportState, so a failed save neither uses up the one full report
        // nor ends a run that has already had it.
        Step([&] { TellSaveFailure(error); });
        return;
    }
    // 1. A report has been made already: this error ends the program.
    if (reporter.ErrorReportState >= 1) {
        if (reporter.ErrorReportState == 1) {
            // Raised before the box and the end procedure run: an error inside them arrives here
            // with state 2, skips this block and goes straight to EndAtOnce.
            reporter.ErrorReportState = 2;
            Step([] {
                SystemMessage(QStringLiteral("Cannot continue.\r\n\r\nMultiple errors encountered."),
                              QStringLiteral("Cannot Continue"), sysCritical);
            });
            // No per-player value may be saved on the way out.
            Step([] {
                players.PlayerName.clear();
            });
            Step([] {
                // An installed hook takes the place of EndProgram. Should either return or throw,
                // EndAtOnce below still ends the process.
                if (messageHooks.endProgram) {
                    messageHooks.endProgram();
                } else {
                    EndProgram();
                }
            });
        }
        EndAtOnce(exitMultipleErrors);
    }
    // 3. A shortage of graphics resources only warns.
    if (error.number == errNoSurface) {
        // ErrorReportState is left at 0, so this warning can come again and a later error still
        // gets its full report.
        Step([] {
            SystemMessage(QStringLiteral("Your computer appears to be low on graphics resources.\r\n\r\n"
                                         "As a result, you may encounter game display errors.\r\n\r\n"
                                         "The solution is to close down some other programs or restart Windows."),
                          QStringLiteral("Cannot Display Images Reliably"), sysCritical);
        });
        return;
    }
    // 4. Start-up has not got far enough for a report.
    if (reporter.DefaultFontName.isEmpty()) {
        Step([] {
            SystemMessage(QStringLiteral("There was a problem with program initiation.\r\n\r\n"
                                         "This may be due to multiple simultaneous invocations.\r\n\r\n"
                                         "You need only to click the desktop icon once to start the program."),
                          QStringLiteral("Cannot Continue"), sysCritical);
        });
        EndAtOnce(exitInitiation);
    }
    // 5. The first full report.
    reporter.ErrorReportState = 1;
    // An error caught from here on finds ErrorReportState at 1 and ends the program instead of
    // starting a second report.
    QString report;
    Step([&] { report = ReportText(error); });
    Step([&] {
        if (QClipboard* clip = QGuiApplication::clipboard()) {
            clip->clear();
            clip->setText(ClipboardMailText(report));
        }
    });
    // Read once, so that the text of the box and the decision at the end cannot differ if the flag
    // changes while the windows are open.
    const bool goOn = shell.ContinueAfterError;
    const QString boxText = ReportBoxText(report, goOn);
    // The diagnostic file: an error inside it counts as a further error and ends the program.
    shell.DiagFile = DocsFolder() + QStringLiteral("/vrgdiag.txt");
    ClickmenuDiag(true);
    Step([] { UnloadSplash(); });
    Step([&] { SystemMessage(boxText, QStringLiteral("Unexpected Program Error"), sysCritical); });
    Step([&] { ShowEmailer(1, report, DocsFolder() + QStringLiteral("/vrgdiag.txt")); });
    // When the game goes on, ErrorReportState stays 1, so the next error other than a failed save
    // ends it with exitMultipleErrors.
    if (!goOn) EndAtOnce(exitUnableToContinue);
}

void InstallErrorReporter() {
    SetErrorSink([](const ProgramError& e) { ReportProgramError(e); });
}
