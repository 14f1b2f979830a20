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
#include "prefs/options.h"
#include "retriever/retriever.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "shell/startup.h"
#include "support/httpserver.h"
#include "support/test_env.h"
#include "updater/onupd.h"
#include "updater/versiondir.h"

using namespace clearward;

namespace {
using Tree = std::set<QString>;

QString Home() { return testenv::Home(); }
// Both folders are written relative to Home() and end in "/". A file name can be appended
// directly, and the bare constant also equals the entry TreeOf() makes for the folder itself,
// which after.count(kDocs) relies on.
const QString kDocs = QStringLiteral("Documents/Velmorand Games/Rev Orari/");
const QString kData = QStringLiteral(".local/share/Velmorand Games/");

// Creates the parent folders first, so a fixture can name a deep path in one call, and replaces
// the text of a file that already exists. ASSERT_TRUE returns only from this helper: a failed open
// marks the test as failed, but the caller still runs on.
void Write(const QString& rel, const QByteArray& text = "x") {
    const QString path = Home() + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << rel.toStdString();
    f.write(text);
}

// Makes a symbolic link at rel, with target stored as given; callers pass absolute paths. A link
// cannot be made over an existing entry, so tests that swap a real folder for a link remove the
// folder first.
void Link(const QString& rel, const QString& target) {
    const QString path = Home() + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(QFile::link(target, path)) << rel.toStdString();
}

// Every entry below the home, links not followed: folders end in "/", links show their target.
Tree TreeOf(const QString& root) {
    Tree tree;
    // Hidden is needed for names such as ".local" and ".tvs", and System so that links with a
    // missing target are listed too. FollowSymlinks is left out, so what lies behind a link
    // appears only under its real place in the tree.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString rel = QDir(root).relativeFilePath(path);
        // The link test has to come before isDir(), which looks through a link: a link to a folder
        // would otherwise be entered as a plain folder ending in "/", and its target would be lost
        // from the comparison.
        if (info.isSymLink())
            rel += QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isDir())
            rel += QLatin1Char('/');
        // The set sorts the entries, so two trees compare equal whatever order the file system
        // lists them in.
        tree.insert(rel);
    }
    return tree;
}

// Turns a tree into one indented line per entry for failure messages, where the two sets would be
// hard to read side by side.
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
    // The update manager's and the downloader's, with the signatures beside what they fetched.
    ".local/share/Velmorand Games/Downloads/dmp2.exe.sig",
    ".local/share/Velmorand Games/Downloads/t5s1.msi.sig",
    ".local/share/Velmorand Games/Downloads/tvf90101.exe",
    ".local/share/Velmorand Games/Downloads/tvf90101.exe.sig",
    ".local/share/Velmorand Games/Downloads/vrdown.tmp",
    ".local/share/Velmorand Games/updater",
    ".local/share/Velmorand Games/updater.sig",
    ".local/share/Velmorand Games/newupd",
    ".local/share/Velmorand Games/newupd.sig",
    ".local/share/Velmorand Games/installer",
    ".local/share/Velmorand Games/installer.sig",
    ".local/share/Velmorand Games/install.dat",
    ".local/share/Velmorand Games/updater6.con",
    ".local/share/Velmorand Games/vrretrve.tmp",
    ".local/share/Velmorand Games/tavoline.pdf.sig",
    "Documents/Velmorand Games/Rev Orari/vrgprefs.reg",
};
// The end step's temporary and log files: the only ones De-Install deletes.
const char* kEndFiles[] = {
    "Documents/Velmorand Games/Rev Orari/tvstart.log",
    "Documents/Velmorand Games/Rev Orari/tavldiag.tmp",
    ".local/share/Velmorand Games/tavoli.tmp",
    ".local/share/Velmorand Games/tavoline.tmp",
};

// The settings file belongs to neither list on purpose. Tests that build the expected tree by
// erasing kGameFiles and kEndFiles therefore still expect registry.txt to be there after a full
// removal.
void WritePlayedGame() {
    for (const char* f : kGameFiles) Write(QString::fromLatin1(f));
    for (const char* f : kEndFiles) Write(QString::fromLatin1(f));
    Write(QStringLiteral(".config/Velmorand Games/registry.txt"), "TAVOLINE-SETTINGS 1\n");
}

// The player's own files and names that only look like the game's, in and beside the game's folders.
void WriteForeignFiles() {
    // Each name misses a game name narrowly: an extra suffix (alice.tvs.bak), one letter more
    // (alice.tvsx), capitals only (ALICE.TVS, which needs a file system that tells case apart), or
    // a temporary's ending on a file that is not the game's. The files also sit in each game
    // folder, so none of those folders can become empty.
    for (const char* f : {
             "Documents/Velmorand Games/Rev Orari/notes.txt",
             "Documents/Velmorand Games/Rev Orari/vrgprefs.reg.txt",
             "Documents/Velmorand Games/Rev Orari/alice.tvs.bak",
             "Documents/Velmorand Games/Rev Orari/ALICE.TVS",
             "Documents/Velmorand Games/Rev Orari/alice.tvsx",
             "Documents/Velmorand Games/Rev Orari/notes.txt.tavsave-Ab12Cd",
             "Documents/Velmorand Games/Rev Orari/CustomCards/Layouts/mine.txt",
             "Documents/Velmorand Games/Other Title/save.dat",
             "Documents/letter.txt",
             ".local/share/Velmorand Games/readme.txt",
             ".local/share/Velmorand Games/updater.bak",
             ".local/share/Velmorand Games/Downloads/notes.sig",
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
    // An empty return value means there was nothing to tell the player; a kept file, a link or a
    // missing folder would give a text instead.
    UnInCodeState s;
    EXPECT_EQ(FullRemoval(s), QString());
    // The settings file and the player's letter are the only files left. The ".cache",
    // ".local/state" and "run" folders do not come from the Write calls here, but they belong to
    // the home and must stay as well.
    EXPECT_EQ(TreeOf(Home()), (Tree{".cache/", ".config/", ".config/Velmorand Games/",
                                    ".config/Velmorand Games/registry.txt", ".local/", ".local/share/",
                                    ".local/state/", "Documents/", "Documents/letter.txt", "run/"}))
        << Show(TreeOf(Home()));
    // The five are "Rev Orari" and its parent below Documents, then "Turn Data", "Downloads" and
    // their parent below .local/share. A new game folder in the fixture changes this number.
    EXPECT_EQ(s.FoldersRemoved, 5);
}

// The entries of the player's data and documents folders.
Tree PlayersFolders() {
    // Narrows the tree to the two places where the game keeps its files, so that whatever real
    // programs leave elsewhere in the home during a test does not matter. The two top folders
    // match their own prefix and are always part of the result when they exist.
    Tree tree;
    for (const QString& entry : TreeOf(Home())) {
        if (entry.startsWith(QStringLiteral(".local/share/")) || entry.startsWith(QStringLiteral("Documents/")))
            tree.insert(entry);
    }
    return tree;
}

// What the game's own programs leave after a real update from a server on 127.0.0.1: the update manager's new copy
// of itself, swapped in by the game, with the installer module and the install list; a package fetched; the user
// guide fetched; the preferences exported; and what a run ended in the middle leaves (the temporaries, the version
// directory while it is read, a new copy not yet swapped in). Full Removal leaves none of it, and the folders go.
TEST(ClearwardTest, FullRemovalAfterARealUpdateLeavesNoneOfTheGamesFiles) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Running());
    server.UseAsDownloadArea();
    // The probe answers yes without looking at the machine's real connection, so the run depends
    // on the local server alone.
    SetConnectedProbe([] { return true; });
    SetMessageResponder([](const MessageRequest&) { return 1; });  // Yes to the self-update, OK to the rest
    server.Publish(QStringLiteral("installer"), "#!/bin/sh\n");
    server.Publish(QStringLiteral("updater"), "#!/bin/sh\necho new updater\n");
    server.Publish(QStringLiteral("files/upd.bin"), "x");
    server.Publish(QStringLiteral("files/cards.bin"), QByteArray(3000, 'c'));
    server.Publish(QStringLiteral("tavoline.pdf"), "%PDF-1.4 the guide");
    // After the first field comes one record of comma-separated fields. The quotes keep the blank
    // in the name, empty fields hold their place, and the type code "upd" marks the row as the
    // update manager itself, build 502.
    server.Publish(kDirectoryName, "Live\r\n\"Update Manager\",5.1,502,files/,upd.bin,,,0,,0,,,n,upd,,,\r\n");
    {
        // The first session ends with the hand-over. Its window is destroyed at the end of the
        // block, before the new copy is swapped in and a second session begins.
        OnUpd self;
        ASSERT_TRUE(self.Form_Load(QStringLiteral("tv")));
        self.show();
        self.MainButtonAction();  // Start: the self-update is accepted, fetched and handed over
        EXPECT_TRUE(self.Ended());
    }
    // Plays the game's part between the two sessions: the fetched copy has to be in place as
    // "updater" for the existence check further down.
    CheckUpdaterIntegrity();
    // Published under the same name, so the second session reads a directory with a card package
    // and no self-update. Type "dmp" and build 100, in a row not marked "y", give the local name
    // "Downloads/dmp100.exe" that is checked below.
    server.Publish(kDirectoryName,
                   "Live\r\n\"Deckmore Pack\",1.0,100,files/,cards.bin,,1.1B,0,,0,,,n,dmp,,,\r\n");
    {
        OnUpd w;
        ASSERT_TRUE(w.Form_Load(QStringLiteral("tv")));
        w.show();
        // The same button action is called three times and does the next step each time, so the
        // order is fixed: the row can be ticked only once Start has read the directory, and must
        // be ticked before Retrieve.
        w.MainButtonAction();  // Start
        w.SetCheckValue(1, 1);
        w.Check1_Click(1);
        w.MainButtonAction();  // Retrieve
        // Has to be checked before the Install step, because writing the install list clears the
        // ready flag of the slots it lists.
        ASSERT_TRUE(w.st.pkgs[1].ready);
        w.MainButtonAction();  // Install
        EXPECT_TRUE(w.Ended());
    }
    {
        RetrieverForm r;
        ASSERT_TRUE(r.Form_Load(QStringLiteral("tavoline.pdf")));
        r.show();
        // The fetch goes on while events are handled. The loop gives up after 500 rounds, so a
        // download that never finishes fails the next assertion instead of hanging the test run.
        for (int i = 0; i < 500 && !r.Ended(); ++i) SleepInEvents(20);
        ASSERT_TRUE(r.Ended());
    }
    // Leaves vrgprefs.reg in the documents folder, the one file of this scenario that comes from
    // neither the updater nor the retriever.
    ExportReg(selAlternative);
    // Both hooks are shared by the whole test program, so empty functions take them out again
    // before other tests run.
    SetConnectedProbe({});
    SetMessageResponder({});
    const QString data = kData;
    // Proves that the real programs made these files; without this check the removal could pass
    // simply because there was nothing to remove. It must run before WritePlayedGame(), which
    // writes several of the same names and would hide a file that was never made.
    for (const char* made : {"updater", "updater.sig", "installer", "installer.sig", "install.dat",
                             "Downloads/dmp100.exe", "Downloads/dmp100.exe.sig", "tavoline.pdf", "tavoline.pdf.sig"})
        ASSERT_TRUE(QFileInfo::exists(Home() + QLatin1Char('/') + data + QLatin1String(made))) << made;
    ASSERT_TRUE(QFileInfo::exists(Home() + QLatin1Char('/') + kDocs + QStringLiteral("vrgprefs.reg")));
    // A session that runs to its end does not leave these behind, so they are written by hand to
    // stand for one that was broken off.
    for (const char* left : {"Downloads/vrdown.tmp", "vrretrve.tmp", "vrretrve.tmp.sig", "updater6.con",
                             "updater6.con.sig", "newupd", "newupd.sig"})
        Write(data + QLatin1String(left));
    WritePlayedGame();
    UnInCodeState s;
    EXPECT_EQ(FullRemoval(s), QString());
    // Only the two top folders themselves may remain. Documents is empty now and still stays,
    // since it is the player's folder and not the game's.
    EXPECT_EQ(PlayersFolders(), (Tree{".local/share/", "Documents/"})) << Show(TreeOf(Home()));
}

// A game folder that is a symbolic link: nothing behind it is touched, and the window says which folders those
// are.
TEST(ClearwardTest, AGameFolderThatIsALinkIsToldInTheWindow) {
    WritePlayedGame();
    const QString outside = Home() + QStringLiteral("/outside");
    // Both links below lead to this one store, which holds a turn file and a program file, so
    // following either link would find a name that resembles the game's own.
    Write(QStringLiteral("outside/store/dave~g1r1t1.tvt"));
    Write(QStringLiteral("outside/store/tv2.exe"));
    Write(QStringLiteral("outside/docs/eve.tvs"));
    QDir(Home() + QLatin1Char('/') + kData + QStringLiteral("Turn Data")).removeRecursively();
    QDir(Home() + QLatin1Char('/') + kData + QStringLiteral("Downloads")).removeRecursively();
    QDir(Home() + QLatin1Char('/') + kDocs).removeRecursively();
    Link(kData + QStringLiteral("Turn Data"), outside + QStringLiteral("/store"));
    Link(kData + QStringLiteral("Downloads"), outside + QStringLiteral("/store"));
    // Spelled out without the final "/" of kDocs: with it, Link() would take the folder itself for
    // the parent, create it, and then fail to put the link in its place.
    Link(QStringLiteral("Documents/Velmorand Games/Rev Orari"), outside + QStringLiteral("/docs"));
    QStringList messages;
    // Collects the texts in place of a message box, which would wait for a click. The taker holds
    // a reference to the local list, so it has to be removed before the list goes out of scope.
    SetClearwardMessageTaker([&](const QString& text) { messages << text; });
    {
        // Command1 is the Full Removal button and Command2 the De-Install button; the window test
        // further down shows the difference by what each one leaves.
        MainForm window;
        window.Form_Load();
        QTest::mouseClick(window.Command1, Qt::LeftButton);
    }
    SetClearwardMessageTaker({});
    // Three links give one message, not three.
    ASSERT_EQ(messages.size(), 1);
    const QString& message = messages[0];
    EXPECT_TRUE(message.startsWith(QStringLiteral("These folders of Rev Orari are symbolic links, so nothing in "
                                                  "them was removed")))
        << message.toStdString();
    const QStringList lines = message.split(QLatin1Char('\n'));
    // Compares whole lines, so each path must stand alone on its line, in full and without a final
    // "/".
    for (const QString& link : {kData + QStringLiteral("Turn Data"), kData + QStringLiteral("Downloads"),
                                QStringLiteral("Documents/Velmorand Games/Rev Orari")})
        EXPECT_TRUE(lines.contains(Home() + QLatin1Char('/') + link)) << link.toStdString() << "\n" << message.toStdString();
    for (const char* kept : {"outside/store/dave~g1r1t1.tvt", "outside/store/tv2.exe", "outside/docs/eve.tvs"})
        EXPECT_TRUE(QFileInfo::exists(Home() + QLatin1Char('/') + QLatin1String(kept))) << kept;
    // What is not behind a link went.
    EXPECT_FALSE(QFileInfo::exists(Home() + QLatin1Char('/') + kData + QStringLiteral("alice.tvsoff")));
}

TEST(ClearwardTest, FullRemovalKeepsThePlayersFilesAndTheFoldersThatHoldThem) {
    WritePlayedGame();
    WriteForeignFiles();
    // Taken after both sets are written, so the expected tree is simply this one without the
    // game's files. No folder is erased from it, because a foreign file remains in each. The empty
    // return value also shows that foreign files are left without a word.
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
    // Only the four end files leave the expected tree; scoreboards, backups, downloads and turn
    // files all have to survive this mode.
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
    // Here the links have names of the game's own files and lead to a file outside, unlike the
    // folder links further down. Neither link may be removed, nor the file they point to.
    Link(kDocs + QStringLiteral("dave.tvs"), outside + QStringLiteral("/precious.tvs"));
    Link(kData + QStringLiteral("dave.tvsoff"), outside + QStringLiteral("/precious.tvs"));
    // Turn Data and Downloads replaced by links to a folder outside.
    QDir(Home() + QLatin1Char('/') + kData + QStringLiteral("Turn Data")).removeRecursively();
    QDir(Home() + QLatin1Char('/') + kData + QStringLiteral("Downloads")).removeRecursively();
    Link(kData + QStringLiteral("Turn Data"), outside + QStringLiteral("/store"));
    Link(kData + QStringLiteral("Downloads"), outside + QStringLiteral("/store"));
    // Taken once all links are in place, so that the loop below can look for each of them in the
    // later tree.
    const Tree before = TreeOf(Home());

    UnInCodeState s;
    const QString message = FullRemoval(s);
    const Tree after = TreeOf(Home());
    for (const QString& kept : {QStringLiteral("outside/precious.tvs"), QStringLiteral("outside/store/dave~g1r1t1.tvt"),
                                QStringLiteral("outside/store/tv2.exe"), QStringLiteral("outside/docs/Rev Orari/eve.tvs")})
        EXPECT_TRUE(after.count(kept)) << kept.toStdString();
    // The links themselves stay, and with them the folders that hold them; the links of a game name are told.
    for (const QString& link : before) {
        // TreeOf() writes a link as "name -> target", so finding the same entry again proves that
        // the link is still there and still points to the same place.
        if (!link.contains(QStringLiteral(" -> "))) continue;
        EXPECT_TRUE(after.count(link)) << link.toStdString();
    }
    // Shows that the removal really worked in this folder and did not merely stop at the first
    // link.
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
    // On Unix, deleting a file needs write permission on its folder, not on the file, so the
    // system itself would let carol.tvs go. It survives only if the uninstaller looks at the
    // file's own permissions.
    ASSERT_TRUE(QFile::setPermissions(carol, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // By name, zed.tvs sorts after carol.tvs and alice.tvs before it, so a removal that stopped at
    // the kept file would be noticed.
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
    // Only for failure output, to tell which case went wrong.
    const char* name;
    // Runs on a freshly written game and breaks one folder setting: it removes the folder, names
    // another one, or changes the environment variable.
    std::function<void()> arrange;
    const char* named;  // what the message must name
};

// The parameter is an index into the case table inside the test body, not a case itself.
class ClearwardMissingFolderTest : public ::testing::TestWithParam<int> {};

TEST_P(ClearwardMissingFolderTest, StopsWithAMessageAndRemovesNothing) {
    // In the second case the ordinary Documents folder still exists but the desktop names another,
    // and in the last two the usual data folder is still full of game files. The uninstaller must
    // stop there too, and not fall back on the usual place.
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
        // The round before has already damaged its home, so the second mode needs a new one to
        // start from the same state.
        testenv::FreshHome();
        WritePlayedGame();
        Write(QStringLiteral("Documents/letter.txt"));
        const MissingFolder& c = cases[GetParam()];
        c.arrange();
        // Must follow arrange(), which changes the tree itself; taken earlier, the comparison
        // would blame the uninstaller for that change.
        const Tree before = TreeOf(Home());
        UnInCodeState s;
        const QString message = full ? FullRemoval(s) : DeInstall(s);
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.named))) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Nothing was removed."))) << c.name;
        EXPECT_EQ(TreeOf(Home()), before) << c.name;
    }
}

// The range must match the number of entries in the case table: a fifth entry would not run until
// the end is raised to 5, and a larger end without a new entry would read past the array.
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
        // For the two longer texts only the closing sentence is compared, the one that states what
        // each choice means for a later installation.
        EXPECT_TRUE(window.Label2->text().endsWith(
            QStringLiteral("If you install Rev Orari again in the future, these files will remain intact.")));
        EXPECT_TRUE(window.Label3->text().endsWith(
            QStringLiteral("Should you install Rev Orari again in the future, it will be a fresh installation.")));
        EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QSignalSpy finished(&window, &QDialog::finished);
        // De-Install is pressed first because it leaves the scoreboards in place; one fixture then
        // serves for Full Removal as well. In the other order the first window would leave nothing
        // for the second to show.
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
    // The parent folder is gone too, not just "Rev Orari", because nothing of another title was in
    // it.
    EXPECT_FALSE(QFileInfo::exists(Home() + QStringLiteral("/Documents/Velmorand Games")));
    // Both modes finish without a message when there is nothing to report.
    EXPECT_TRUE(messages.isEmpty());
    // A folder that cannot be found is told in the window's message.
    QDir(Home() + QStringLiteral("/Documents")).removeRecursively();
    {
        MainForm window;
        window.Form_Load();
        QTest::mouseClick(window.Command1, Qt::LeftButton);
    }
    // The list has been collecting since the start of the test, so a count of one means that only
    // this third window had something to say.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Nothing was removed.")));
    SetClearwardMessageTaker({});
}
