// The Help menu's help and document commands and the download folder's old installer files.
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

#include "game/ai/helpasst.h"
#include "platform/errors.h"
#include "platform/gamefiles.h"
#include "platform/signature.h"
#include "shell/busygate.h"
#include "shell/general.h"
#include "shell/startup.h"
#include "shell/generalstate.h"
#include "shell/message.h"
#include "ui/menucommands.h"
#include "ui/menutree.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// The pattern list, the guide's path and the download argument are all built from this one name,
// so the signature check and the fetch ask for the same file.
const QString& kGuideName = gamefiles::kUserGuide;
// Where a reader for the guide can be had; the box names the page, never a product.
const QString kPdfReaderAddress = QStringLiteral("https://wiki.debian.org/PDF");

// The installer files of the downloads folder, in the order they are counted.
const QStringList kInstallerPatterns = {QStringLiteral("*.exe"), QStringLiteral("*.msi"), QStringLiteral("*.deb")};

// The path is built from the program folder, so the result does not depend on the current
// directory. The box appears whenever LaunchText returns false, whatever the cause.
void OpenTextFile(const QString& file, const QString& missingText) {
    if (!LaunchText(ProgramFolder() + QLatin1Char('/') + file)) {
        ShowMessage(missingText, 1, QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle);
    }
}

// Half goes to the even neighbour, as the size is rounded everywhere in the caption.
long long RoundHalfEven(double value) { return std::llround(std::nearbyint(value)); }
}  // namespace

// Counting, deleting and showing the installer files all ask here, so the three act on the same
// folder.
QString DownloadsFolder() { return DataFolder() + QLatin1Char('/') + gamefiles::kDownloadsFolder; }

// Returns the path of the first place that holds the guide, in list order, or an empty string.
// ClickMenuUserGuide takes the empty result as "not installed" and offers the download.
QString UserGuidePath() {
    // The guide installed with the program, the one the build made (beside the source tree's assets), or one
    // fetched into the data folder.
    QStringList places{ProgramFolder()};
    // The build folder joins the list only while the environment variable is unset or empty.
    // Setting it to some folder therefore keeps a guide left by a build from being found.
    if (!BuildTreeFolder().isEmpty() && qEnvironmentVariableIsEmpty("TAVOLINE_PROGRAM_FOLDER")) places << BuildTreeFolder();
    places << DataFolder();
    for (const QString& folder : places) {
        const QString path = folder + QLatin1Char('/') + kGuideName;
        // A missing file or a failed signature moves on to the next place and does not end the
        // search. The signature test compares folder names, so it also applies to the program
        // folder if that is the same as the data folder.
        if (!FileExists(path)) continue;
        // A fetched guide is opened only while it is still the maker's file, checked again each time.
        if (folder == DataFolder() && !FileSigned(path, kGuideName)) continue;
        return path;
    }
    return {};
}

void clickmenuHelpContents() {
    if (MenuCommandRefused()) return;
    Guard("Menus:clickmenuHelpContents", [] { ShowHelp(QStringLiteral("Introduction")); });
}

// Opens help by topic number, where the command above it asks by page name. The busy check stands
// before the guarded part, so a refused command does nothing at all.
void ClickmenuHelpTopics() {
    if (MenuCommandRefused()) return;
    Guard("Menus:ClickmenuHelpTopics", [] { ShowHelp(-1); });
}

// Works through the obstacles in order: no guide, no desktop opener, no reader. Each has its own
// box and ends the command, so the user is told of the first one met.
void ClickMenuUserGuide() {
    Guard("Menus:ClickMenuUserGuide", [] {
        const QString guide = UserGuidePath();
        if (guide.isEmpty()) {
            const int answer = ShowMessage(
                QStringLiteral("The ") + kProgramTitle + QStringLiteral(" User Guide is not installed.") + kCrLf +
                    kCrLf + QStringLiteral("It can be downloaded from the Velmorand Games website."),
                2, QStringLiteral("Get It Now"), QStringLiteral("Cancel"), {}, {}, 1,
                kProgramTitle + QStringLiteral(" - User Guide Is Not Installed"));
            // The download program fetches the guide into the data folder and opens it ("+").
            if (answer == 1) {
                const QString retriever = CompanionProgram(QStringLiteral("retriever"));
                // With no download program found the path is empty and the command ends without
                // another box. Otherwise the command returns after the run as well; it does not
                // look for the guide again itself.
                if (!retriever.isEmpty()) RunProgWait(retriever, {QLatin1Char('+') + kGuideName}, false);
            }
            return;
        }
        // The desktop's opener and its type query come with xdg-utils: without them no reader can be found.
        QStringList missing;
        for (const char* tool : {"xdg-open", "xdg-mime"}) {
            // findExecutable gives an empty string for a tool that is not on the search path. The
            // missing names are collected so that one box can report both.
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) missing << QString::fromLatin1(tool);
        }
        // With both tools absent the box reads "xdg-open and xdg-mime (package xdg-utils) are not
        // installed"; with one absent, the single name is followed by "is".
        if (!missing.isEmpty()) {
            ShowMessage(QStringLiteral("The user guide cannot be opened: the desktop's ") +
                            missing.join(QStringLiteral(" and ")) + QStringLiteral(" (package xdg-utils) ") +
                            (missing.size() > 1 ? QStringLiteral("are") : QStringLiteral("is")) +
                            QStringLiteral(" not installed.") + kCrLf + kCrLf +
                            QStringLiteral("Install xdg-utils, then try again."),
                        2, QStringLiteral("OK"), {}, {}, {}, 1,
                        kProgramTitle + QStringLiteral(" - Cannot Open The User Guide"));
            return;
        }
        // LaunchFile is not tried when CanRunFile returns an empty string. Its result counts as
        // success from 33 upward; 32 or less falls through to the box about a reader.
        if (!CanRunFile(guide).isEmpty() && LaunchFile(guide) > 32) return;
        ShowMessage(QStringLiteral("You need a PDF reader to view or print the user guide.") + kCrLf + kCrLf +
                        QStringLiteral("This is obtainable from ") + kPdfReaderAddress + QStringLiteral("."),
                    2, QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle + QStringLiteral(" - PDF Reader Is Not Installed"));
    });
}

// The file is asked for in lower case, which matters on a case-sensitive file system; the capitals
// appear only in the box.
void ClickmenuReadMe() {
    Guard("Menus:ClickmenuReadMe",
          [] { OpenTextFile(QStringLiteral("readgin.txt"), QStringLiteral("Unable to find READGIN.TXT")); });
}

void ClickmenuReadVelms() {
    Guard("Menus:ClickmenuReadVelms",
          [] { OpenTextFile(QStringLiteral("readme.txt"), QStringLiteral("Unable to find README.TXT")); });
}

// Mode 3 deletes the installer files; another mode only counts them and refreshes the menu item.
// The count lives outside the guarded part, so it still holds the files reached so far if an error
// ends the loop early.
int DownloadAdmin(int mode) {
    int count = 0;
    GuardOr("Menus:DownloadAdmin", 0, [&] {
        const QDir folder(DownloadsFolder());
        double total = 0;
        for (const QString& pattern : kInstallerPatterns) {
            // The list is complete before the loop starts, so deleting entries does not disturb
            // it. Without the CaseSensitive filter QDir also matches names such as SETUP.EXE, and
            // a missing folder gives an empty list. No name can end in two of the patterns, so a
            // file is counted once.
            for (const QFileInfo& entry : folder.entryInfoList({pattern}, QDir::Files | QDir::Hidden, QDir::NoSort)) {
                if (mode == 3) KillFile(entry.filePath());
                count += 1;
                total += static_cast<double>(entry.size());
            }
        }
        if (mode != 3 && count > 0) {
            // The unit follows the rounded kilobytes. 1,022,976 bytes are 999 and shown as
            // "999KB"; 1,023,488 bytes are 999.5, which rounds to the even 1000, so the size
            // becomes 0.98 megabytes and is shown as "1MB".
            const long long kilobytes = RoundHalfEven(total / 1024);
            const bool mega = kilobytes > 999;
            const long long value = mega ? RoundHalfEven(total / 1024 / 1024) : kilobytes;
            // clickmenuOldInstalls reads the size back from between these parentheses, so the
            // caption must keep exactly this shape.
            SetMenuCaption(QStringLiteral("menuoldinstall"), QStringLiteral("Manage Old Install Files (") +
                                                                  QString::number(value) +
                                                                  (mega ? QStringLiteral("MB)") : QStringLiteral("KB)")));
            SetMenuVisible(QStringLiteral("menuoldinstall"), true);
        } else {
            // Reached after a deletion and when no file was found: the menu item disappears
            // because nothing is left to manage.
            SetMenuVisible(QStringLiteral("menuoldinstall"), false);
        }
        return count;
    }, mode);
    return count;
}

void clickmenuOldInstalls() {
    Guard("Menus:clickmenuOldInstalls", [] {
        const QString caption = MenuCaption(QStringLiteral("menuoldinstall"));
        // Takes the size out of the caption. In "Manage Old Install Files (12MB)" the parentheses
        // stand at 25 and 30, so the four characters from 26 on give "12MB". Without a pair of
        // parentheses close is not above open and the size stays empty.
        const qsizetype open = caption.indexOf(QLatin1Char('('));
        const qsizetype close = open >= 0 ? caption.indexOf(QLatin1Char(')'), open) : -1;
        const QString size = close > open ? caption.mid(open + 1, close - open - 1) : QString();
        const int count = DownloadAdmin(1);
        const QString text =
            QStringLiteral("There are ") + QString::number(count) +
            QStringLiteral(" old installation files in your Velmorand Games") + kCrLf +
            QStringLiteral("download filefolder.  They occupy approximately ") + size + QStringLiteral(".") + kCrLf +
            kCrLf + QStringLiteral("You may show them in the file manager or just delete them all.") + kCrLf +
            QStringLiteral("(There is no need to keep them unless you want a backup.)") + kCrLf + kCrLf +
            QStringLiteral("If you choose to show them in the file manager, you might want to press") + kCrLf +
            QStringLiteral("the \"Help\" button first for an explanation of what the files are.");
        const int answer = ShowMessage(text, 5, QStringLiteral("Help"), QStringLiteral("Show"),
                                       QStringLiteral("Delete All"), QStringLiteral("Cancel"), 2,
                                       QStringLiteral("Online Update Install Files"));
        // Answers are numbered in button order: Show is 2 and Delete All is 3. Any other answer
        // leaves the files alone.
        if (answer == 2) {
            LaunchFile(DownloadsFolder());
        } else if (answer == 3) {
            DownloadAdmin(3);
            ShowMessage(QString::number(count) + QStringLiteral(" files deleted."), 5, QStringLiteral("OK"), {}, {}, {},
                        1, QStringLiteral("Install Files Deleted"));
        }
    });
}
