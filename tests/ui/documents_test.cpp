// The Help menu's documents (the printable guide, the revision history, the read-me) open through the desktop;
// the downloads folder's old installer files: the survey, the Admin item's caption with the size, the report, the
// folder shown and the delete.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QUrl>

#include "menus_fixture.h"
#include "platform/signature.h"
#include "support/test_env.h"
#include "ui/menucommands.h"

namespace {
// Takes the addresses the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() {
        QDesktopServices::setUrlHandler("file", this, "Open");
        QDesktopServices::setUrlHandler("https", this, "Open");
    }
    ~UrlCatcher() override {
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("https");
    }
    Q_INVOKABLE void Open(const QUrl& url) { opened << url; }
    QList<QUrl> opened;
};

// A desktop with a reader for every file: xdg-utils with an xdg-mime that answers for any type.
struct DesktopWithReaders {
    DesktopWithReaders() {
        const QString bin = testenv::Home() + "/bin";
        QDir().mkpath(bin);
        // As the real one, xdg-mime knows no type for a file that is not there.
        const QList<QPair<QString, QByteArray>> tools{
            {"xdg-mime", "#!/bin/sh\nif [ \"$2\" = filetype ]; then [ -e \"$3\" ] || exit 5; echo text/plain;\n"
                         "else echo reader.desktop; fi\n"},
            {"xdg-open", "#!/bin/sh\nexit 0\n"}};
        for (const auto& [tool, text] : tools) {
            QFile script(bin + "/" + tool);
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(text);
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        path = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ":" + path);
    }
    ~DesktopWithReaders() { qputenv("PATH", path); }
    QByteArray path;
};

// A desktop with its opener (xdg-utils) but no reader at all: xdg-mime knows no program for any type.
struct DesktopWithoutReaders {
    DesktopWithoutReaders() : path(qgetenv("PATH")) {
        const QString bin = testenv::Home() + "/bare-bin";
        QDir().mkpath(bin);
        for (const char* tool : {"xdg-mime", "xdg-open"}) {
            QFile script(bin + "/" + tool);
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nexit 4\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", bin.toUtf8());
    }
    ~DesktopWithoutReaders() { qputenv("PATH", path); }
    QByteArray path;
};

// A desktop without xdg-utils.
struct DesktopWithoutOpener {
    DesktopWithoutOpener() : path(qgetenv("PATH")) { qputenv("PATH", QByteArray("/nonexistent")); }
    ~DesktopWithoutOpener() { qputenv("PATH", path); }
    QByteArray path;
};

void MakeFile(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(size));
}
}  // namespace

class DocumentsTest : public MenusTest {};

TEST_F(DocumentsTest, TheGuideAndTheTextFilesOpenThroughTheDesktop) {
    ASSERT_FALSE(UserGuidePath().isEmpty()) << "the build makes the guide";
    DesktopWithReaders desktop;
    UrlCatcher catcher;
    Pick("menuuserguide");
    Pick("menuReadMe");
    Pick("menuReadVelms");
    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(UserGuidePath()));
    EXPECT_TRUE(catcher.opened[0].toLocalFile().endsWith("/tavoline.pdf"));
    EXPECT_EQ(catcher.opened[1], QUrl::fromLocalFile(ProgramFolder() + "/readgin.txt"));
    EXPECT_EQ(catcher.opened[2], QUrl::fromLocalFile(ProgramFolder() + "/readme.txt"));
    EXPECT_TRUE(QFileInfo(catcher.opened[1].toLocalFile()).size() > 0);
    EXPECT_TRUE(QFileInfo(catcher.opened[2].toLocalFile()).size() > 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DocumentsTest, WithoutAPdfReaderTheBoxSaysSoAndNamesNoProduct) {
    DesktopWithoutReaders desktop;
    UrlCatcher catcher;
    ClickMenuUserGuide();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Rev Orari - PDF Reader Is Not Installed");
    EXPECT_TRUE(boxes[0].text.startsWith("You need a PDF reader to view or print the user guide.\r\n\r\n"
                                         "This is obtainable from "));
    EXPECT_EQ(boxes[0].captions, (QStringList{"OK", "", "", ""}));
    for (const char* product : {"Adobe", "Acrobat", "Evince", "Okular"})
        EXPECT_FALSE(boxes[0].text.contains(product, Qt::CaseInsensitive)) << product;
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(DocumentsTest, WithoutXdgUtilsTheBoxNamesWhatIsMissing) {
    DesktopWithoutOpener desktop;
    UrlCatcher catcher;
    ClickMenuUserGuide();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Rev Orari - Cannot Open The User Guide");
    EXPECT_TRUE(boxes[0].text.startsWith("The user guide cannot be opened: the desktop's xdg-open and xdg-mime "
                                         "(package xdg-utils) are not installed."))
        << boxes[0].text.toStdString();
    EXPECT_FALSE(boxes[0].text.contains("PDF reader"));
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(DocumentsTest, AMissingGuideIsOfferedForDownloadAndCancelDoesNothing) {
    qputenv("TAVOLINE_PROGRAM_FOLDER", testenv::Home().toUtf8());
    EXPECT_TRUE(UserGuidePath().isEmpty());
    UrlCatcher catcher;
    answer = 2;
    ClickMenuUserGuide();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Rev Orari - User Guide Is Not Installed");
    EXPECT_EQ(boxes[0].captions, (QStringList{"Get It Now", "Cancel", "", ""}));
    // A guide fetched into the data folder is the one opened next time, while it is the maker's: checked again
    // each time, so that one changed or put there since is never opened.
    const QString fetched = DataFolder() + "/tavoline.pdf";
    MakeFile(fetched, 10);
    EXPECT_TRUE(UserGuidePath().isEmpty()) << "a guide without a signature";
    const SigningKeys keys = MakeSigningKeys();
    const QByteArray trusted = SetReleasePublicKey(keys.publicKey);
    {
        QFile sig(fetched + ".sig");
        ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
        sig.write(SignFile(fetched, "tavoline.pdf", keys.secretKey));
    }
    EXPECT_EQ(UserGuidePath(), fetched);
    MakeFile(fetched, 11);
    EXPECT_TRUE(UserGuidePath().isEmpty()) << "a guide changed after it was fetched";
    SetReleasePublicKey(trusted);
    // A missing text file: the program's own message that there is no reader, never a failure.
    boxes.clear();
    {
        DesktopWithReaders desktop;
        ClickmenuReadMe();
    }
    qunsetenv("TAVOLINE_PROGRAM_FOLDER");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot locate associated reader for txt files.");
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(DocumentsTest, TheSurveyShowsTheSizeInKilobytesOrMegabytesHalvesToEven) {
    struct Case {
        qint64 bytes;
        const char* caption;
    };
    const Case cases[] = {{300, "Manage Old Install Files (0KB)"},        {200000, "Manage Old Install Files (195KB)"},
                          {1022975, "Manage Old Install Files (999KB)"},  {1023488, "Manage Old Install Files (1MB)"},
                          {1572864, "Manage Old Install Files (2MB)"},    {2621440, "Manage Old Install Files (2MB)"}};
    for (const Case& c : cases) {
        QDir(DownloadsFolder()).removeRecursively();
        MakeFile(DownloadsFolder() + "/gin.msi", c.bytes);
        EXPECT_EQ(DownloadAdmin(1), 1);
        EXPECT_EQ(MenuCaption("menuoldinstall"), c.caption) << c.bytes;
        EXPECT_TRUE(MenuVisible("menuoldinstall"));
    }
    // No folder, or nothing that is an installer: hidden, and the caption stays.
    QDir(DownloadsFolder()).removeRecursively();
    EXPECT_EQ(DownloadAdmin(1), 0);
    EXPECT_FALSE(MenuVisible("menuoldinstall"));
    MakeFile(DownloadsFolder() + "/notes.txt", 5000);
    MakeFile(DownloadsFolder() + "/vrdown.tmp", 5000);
    EXPECT_EQ(DownloadAdmin(1), 0);
    EXPECT_FALSE(MenuVisible("menuoldinstall"));
    EXPECT_EQ(MenuCaption("menuoldinstall"), "Manage Old Install Files (2MB)");
}

TEST_F(DocumentsTest, TheReportShowsTheFolderOrDeletesTheInstallersOnly) {
    MakeFile(DownloadsFolder() + "/tvf1234.exe", 100 * 1024);
    MakeFile(DownloadsFolder() + "/tv1234.msi", 100 * 1024);
    MakeFile(DownloadsFolder() + "/keep.txt", 10);
    DownloadAdmin(1);
    EXPECT_EQ(MenuCaption("menuoldinstall"), "Manage Old Install Files (200KB)");
    // A third installer arrives after the survey: the count is new, the size the caption's.
    MakeFile(DownloadsFolder() + "/tv-update.deb", 100 * 1024);
    UrlCatcher catcher;
    answer = 2;  // Show
    Pick("menuoldinstall");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Online Update Install Files");
    EXPECT_TRUE(boxes[0].text.startsWith("There are 3 old installation files in your Velmorand Games\r\n"
                                         "download filefolder.  They occupy approximately 200KB.\r\n"))
        << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].captions, (QStringList{"Help", "Show", "Delete All", "Cancel"}));
    EXPECT_EQ(boxes[0].defaultButton, 2);
    EXPECT_EQ(boxes[0].style, 5);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(DownloadsFolder()));
    EXPECT_EQ(MenuCaption("menuoldinstall"), "Manage Old Install Files (300KB)");

    boxes.clear();
    answer = 4;  // Cancel
    clickmenuOldInstalls();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(QDir(DownloadsFolder()).entryList(QDir::Files).size(), 4);

    boxes.clear();
    answer = 3;  // Delete All
    clickmenuOldInstalls();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "3 files deleted.");
    EXPECT_EQ(boxes[1].title, "Install Files Deleted");
    EXPECT_EQ(QDir(DownloadsFolder()).entryList(QDir::Files), QStringList{"keep.txt"});
    EXPECT_FALSE(MenuVisible("menuoldinstall"));
    EXPECT_EQ(catcher.opened.size(), 1);
}

#include "documents_test.moc"
