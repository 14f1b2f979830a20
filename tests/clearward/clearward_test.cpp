// The uninstaller on fixture trees: a home as a played game leaves it, with the player's own files, look-alike
// names, links pointing outside and a read-only scoreboard; each mode must leave exactly the expected tree.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

#include "clearward/mainform.h"
#include "clearward/unincode.h"
#include "support/test_env.h"

using namespace clearward;

namespace {
using Tree = std::set<QString>;

QString Home() { return testenv::Home(); }
const QString kDocs = QStringLiteral("Documents/Velmorand Games/Rev Orari/");
const QString kData = QStringLiteral(".local/share/Velmorand Games/");

void Write(const QString& rel, const QByteArray& text = "x") {
    const QString path = Home() + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << rel.toStdString();
    f.write(text);
}

void Link(const QString& rel, const QString& target) {
    const QString path = Home() + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(QFile::link(target, path)) << rel.toStdString();
}

// Every entry below the home, links not followed: folders end in "/", links show their target.
Tree TreeOf(const QString& root) {
    Tree tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString rel = QDir(root).relativeFilePath(path);
        if (info.isSymLink())
            rel += QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isDir())
            rel += QLatin1Char('/');
        tree.insert(rel);
    }
    return tree;
}

std::string Show(const Tree& tree) {
    std::string out;
    for (const QString& t : tree) out += "  " + t.toStdString() + "\n";
    return out;
}

// What a game leaves after some play: two players with scoreboards and backups, a parked and a temporary copy,
// turn files, the fetched guide, a forum file, an update download, the diagnostic files, the personal speech
// files, the start-up log, the finished-games list and a stale temporary of a save.
const char* kGameFiles[] = {
    "Documents/Velmorand Games/Rev Orari/alice.tvs",
    "Documents/Velmorand Games/Rev Orari/alice.tbk",
    "Documents/Velmorand Games/Rev Orari/bob.tvs",
    "Documents/Velmorand Games/Rev Orari/.tvs",
    "Documents/Velmorand Games/Rev Orari/alice.tvs.tavsave-Ab12Cd",
    "Documents/Velmorand Games/Rev Orari/vrgdiag.txt",
    "Documents/Velmorand Games/Rev Orari/tavldiag.txt",
    "Documents/Velmorand Games/Rev Orari/vrgdump.txt",
    "Documents/Velmorand Games/Rev Orari/vrgemail.txt",
    "Documents/Velmorand Games/Rev Orari/alicetavlspch.txt",
    "Documents/Velmorand Games/Rev Orari/alicetavlgram.xml",
    ".local/share/Velmorand Games/alice.tvsoff",
    ".local/share/Velmorand Games/alice.tbkoff",
    ".local/share/Velmorand Games/bob.tvstmp",
    ".local/share/Velmorand Games/bob.tbktmp",
    ".local/share/Velmorand Games/tavoline.pdf",
    ".local/share/Velmorand Games/10d0d0d7c54001Xalice.tvh",
    ".local/share/Velmorand Games/Turn Data/alice~g1r2t3.tvt",
    ".local/share/Velmorand Games/Turn Data/alice~g1r2t4.tvt",
    ".local/share/Velmorand Games/Downloads/tv110.deb",
    ".local/share/Velmorand Games/Downloads/dmp2.exe",
    ".local/share/Velmorand Games/Downloads/t5s1.msi",
};
// The end step's temporary and log files: the only ones De-Install deletes.
const char* kEndFiles[] = {
    "Documents/Velmorand Games/Rev Orari/tvstart.log",
    "Documents/Velmorand Games/Rev Orari/tavldiag.tmp",
    ".local/share/Velmorand Games/tavoli.tmp",
    ".local/share/Velmorand Games/tavoline.tmp",
};

void WritePlayedGame() {
    for (const char* f : kGameFiles) Write(QString::fromLatin1(f));
    for (const char* f : kEndFiles) Write(QString::fromLatin1(f));
    Write(QStringLiteral(".config/Velmorand Games/registry.txt"), "TAVOLINE-SETTINGS 1\n");
}

// The player's own files and names that only look like the game's, in and beside the game's folders.
void WriteForeignFiles() {
    for (const char* f : {
             "Documents/Velmorand Games/Rev Orari/notes.txt",
             "Documents/Velmorand Games/Rev Orari/vrgprefs.reg",
             "Documents/Velmorand Games/Rev Orari/alice.tvs.bak",
             "Documents/Velmorand Games/Rev Orari/ALICE.TVS",
             "Documents/Velmorand Games/Rev Orari/alice.tvsx",
             "Documents/Velmorand Games/Rev Orari/notes.txt.tavsave-Ab12Cd",
             "Documents/Velmorand Games/Rev Orari/CustomCards/Layouts/mine.txt",
             "Documents/Velmorand Games/Other Title/save.dat",
             "Documents/letter.txt",
             ".local/share/Velmorand Games/readme.txt",
             ".local/share/Velmorand Games/updater",
             ".local/share/Velmorand Games/Turn Data/keep.txt",
             ".local/share/Velmorand Games/Downloads/tv110.exe.part",
             ".local/share/Velmorand Games/Downloads/other.exe",
         })
        Write(QString::fromLatin1(f));
}
}  // namespace

TEST(ClearwardTest, FullRemovalOfAPlayedGameRemovesEveryFileAndFolderOfTheGame) {
    WritePlayedGame();
    Write(QStringLiteral("Documents/letter.txt"));
    UnInCodeState s;
    EXPECT_EQ(FullRemoval(s), QString());
    EXPECT_EQ(TreeOf(Home()), (Tree{".cache/", ".config/", ".config/Velmorand Games/",
                                    ".config/Velmorand Games/registry.txt", ".local/", ".local/share/",
                                    ".local/state/", "Documents/", "Documents/letter.txt", "run/"}))
        << Show(TreeOf(Home()));
    EXPECT_EQ(s.FoldersRemoved, 5);
}

TEST(ClearwardTest, FullRemovalKeepsThePlayersFilesAndTheFoldersThatHoldThem) {
    WritePlayedGame();
    WriteForeignFiles();
    const Tree before = TreeOf(Home());
    UnInCodeState s;
    EXPECT_EQ(FullRemoval(s), QString());
    Tree expected = before;
    for (const char* f : kGameFiles) expected.erase(QString::fromLatin1(f));
    for (const char* f : kEndFiles) expected.erase(QString::fromLatin1(f));
    EXPECT_EQ(TreeOf(Home()), expected) << Show(TreeOf(Home()));
}

TEST(ClearwardTest, DeInstallDeletesOnlyTheTemporaryAndLogFiles) {
    WritePlayedGame();
    WriteForeignFiles();
    const Tree before = TreeOf(Home());
    UnInCodeState s;
    EXPECT_EQ(DeInstall(s), QString());
    Tree expected = before;
    for (const char* f : kEndFiles) expected.erase(QString::fromLatin1(f));
    EXPECT_EQ(TreeOf(Home()), expected) << Show(TreeOf(Home()));
    EXPECT_EQ(s.FoldersRemoved, 0);
}

TEST(ClearwardTest, LinksAreNeverFollowedOutOfTheGamesFolders) {
    WritePlayedGame();
    const QString outside = Home() + QStringLiteral("/outside");
    Write(QStringLiteral("outside/precious.tvs"));
    Write(QStringLiteral("outside/store/dave~g1r1t1.tvt"));
    Write(QStringLiteral("outside/store/tv2.exe"));
    Write(QStringLiteral("outside/docs/Rev Orari/eve.tvs"));
    Link(kDocs + QStringLiteral("dave.tvs"), outside + QStringLiteral("/precious.tvs"));
    Link(kData + QStringLiteral("dave.tvsoff"), outside + QStringLiteral("/precious.tvs"));
    // Turn Data and Downloads replaced by links to a folder outside.
    QDir(Home() + QLatin1Char('/') + kData + QStringLiteral("Turn Data")).removeRecursively();
    QDir(Home() + QLatin1Char('/') + kData + QStringLiteral("Downloads")).removeRecursively();
    Link(kData + QStringLiteral("Turn Data"), outside + QStringLiteral("/store"));
    Link(kData + QStringLiteral("Downloads"), outside + QStringLiteral("/store"));
    const Tree before = TreeOf(Home());

    UnInCodeState s;
    const QString message = FullRemoval(s);
    const Tree after = TreeOf(Home());
    for (const QString& kept : {QStringLiteral("outside/precious.tvs"), QStringLiteral("outside/store/dave~g1r1t1.tvt"),
                                QStringLiteral("outside/store/tv2.exe"), QStringLiteral("outside/docs/Rev Orari/eve.tvs")})
        EXPECT_TRUE(after.count(kept)) << kept.toStdString();
    // The links themselves stay, and with them the folders that hold them; the links of a game name are told.
    for (const QString& link : before) {
        if (!link.contains(QStringLiteral(" -> "))) continue;
        EXPECT_TRUE(after.count(link)) << link.toStdString();
    }
    EXPECT_FALSE(after.count(kDocs + QStringLiteral("alice.tvs")));
    EXPECT_TRUE(message.contains(kDocs + QStringLiteral("dave.tvs"))) << message.toStdString();
    EXPECT_TRUE(message.contains(kData + QStringLiteral("dave.tvsoff"))) << message.toStdString();

    // The game's documents folder itself a link to a folder outside: nothing behind it is touched.
    QDir(Home() + QStringLiteral("/Documents/Velmorand Games")).removeRecursively();
    Link(QStringLiteral("Documents/Velmorand Games"), outside + QStringLiteral("/docs"));
    UnInCodeState again;
    FullRemoval(again);
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/docs/Rev Orari/eve.tvs")));
    EXPECT_TRUE(QFileInfo(Home() + QStringLiteral("/Documents/Velmorand Games")).isSymLink());
}

TEST(ClearwardTest, AReadOnlyScoreboardIsKeptAndToldWhileTheOtherMatchesGo) {
    WritePlayedGame();
    Write(kDocs + QStringLiteral("carol.tvs"));
    const QString carol = Home() + QLatin1Char('/') + kDocs + QStringLiteral("carol.tvs");
    ASSERT_TRUE(QFile::setPermissions(carol, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    Write(kDocs + QStringLiteral("zed.tvs"));
    UnInCodeState s;
    const QString message = FullRemoval(s);
    EXPECT_TRUE(message.contains(carol)) << message.toStdString();
    const Tree after = TreeOf(Home());
    EXPECT_TRUE(after.count(kDocs + QStringLiteral("carol.tvs")));
    for (const QString& gone : {QStringLiteral("alice.tvs"), QStringLiteral("bob.tvs"), QStringLiteral("zed.tvs"),
                                QStringLiteral("alice.tbk"), QStringLiteral("vrgdiag.txt"), QStringLiteral("tvstart.log")})
        EXPECT_FALSE(after.count(kDocs + gone)) << gone.toStdString();
    // Its folder stays; the data folder, emptied, goes.
    EXPECT_TRUE(after.count(kDocs));
    EXPECT_FALSE(after.count(kData));
}

// A folder the desktop names that cannot be found: both modes stop with a message that names it, and nothing is
// removed anywhere.
struct MissingFolder {
    const char* name;
    std::function<void()> arrange;
    const char* named;  // what the message must name
};

class ClearwardMissingFolderTest : public ::testing::TestWithParam<int> {};

TEST_P(ClearwardMissingFolderTest, StopsWithAMessageAndRemovesNothing) {
    const MissingFolder cases[] = {
        {"documents folder missing", [] { QDir(Home() + QStringLiteral("/Documents")).removeRecursively(); },
         "documents folder cannot be found"},
        {"documents folder named elsewhere",
         [] { Write(QStringLiteral(".config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Nowhere\"\n"); },
         "/Nowhere"},
        {"data folder missing",
         [] { ::setenv("XDG_DATA_HOME", (Home() + QStringLiteral("/gone")).toLocal8Bit().constData(), 1); },
         "data folder cannot be found"},
        {"data folder relative", [] { ::setenv("XDG_DATA_HOME", "relative/share", 1); }, "data folder cannot be found"},
    };
    for (const bool full : {false, true}) {
        testenv::FreshHome();
        WritePlayedGame();
        Write(QStringLiteral("Documents/letter.txt"));
        const MissingFolder& c = cases[GetParam()];
        c.arrange();
        const Tree before = TreeOf(Home());
        UnInCodeState s;
        const QString message = full ? FullRemoval(s) : DeInstall(s);
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.named))) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Nothing was removed."))) << c.name;
        EXPECT_EQ(TreeOf(Home()), before) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearwardMissingFolderTest, ::testing::Range(0, 4));

TEST(ClearwardTest, TheWindowExplainsAndEachButtonDoesItsWorkAndCloses) {
    WritePlayedGame();
    QStringList messages;
    SetClearwardMessageTaker([&](const QString& text) { messages << text; });
    {
        MainForm window;
        window.Form_Load();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Additional Files"));
        EXPECT_EQ(window.Label1->text(), QStringLiteral("In the period since you installed Rev Orari, scoreboard "
                                                        "files and other information files have been created."));
        EXPECT_TRUE(window.Label2->text().endsWith(
            QStringLiteral("If you install Rev Orari again in the future, these files will remain intact.")));
        EXPECT_TRUE(window.Label3->text().endsWith(
            QStringLiteral("Should you install Rev Orari again in the future, it will be a fresh installation.")));
        EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QSignalSpy finished(&window, &QDialog::finished);
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_FALSE(QFileInfo::exists(Home() + QLatin1Char('/') + kDocs + QStringLiteral("tvstart.log")));
    EXPECT_TRUE(QFileInfo::exists(Home() + QLatin1Char('/') + kDocs + QStringLiteral("alice.tvs")));
    {
        MainForm window;
        window.Form_Load();
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_FALSE(QFileInfo::exists(Home() + QStringLiteral("/Documents/Velmorand Games")));
    EXPECT_TRUE(messages.isEmpty());
    // A folder that cannot be found is told in the window's message.
    QDir(Home() + QStringLiteral("/Documents")).removeRecursively();
    {
        MainForm window;
        window.Form_Load();
        QTest::mouseClick(window.Command1, Qt::LeftButton);
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Nothing was removed.")));
    SetClearwardMessageTaker({});
}
