// The version directory read into found, the classification against what is installed, the package names and
// the install list.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "directory.h"
#include "platform/registry.h"
#include "shell/general.h"
#include "updater/versiondir.h"

namespace {
QString Q(const char* s) { return QString::fromUtf8(s); }

// Reads into a fresh array, so no slot carries over from an earlier call. The product name is
// fixed, which is why a record named "Rev Orari" counts as the game itself. A wrong result is
// reported but the slots still come back.
std::array<PackageSlot, kSlotCount> Read(const QString& text, DirectoryRead expected = DirectoryRead::Read,
                                         const QString& speech = Q("t5s")) {
    std::array<PackageSlot, kSlotCount> found;
    EXPECT_EQ(ReadVersionDirectory(text, Q("Rev Orari"), speech, found), expected);
    return found;
}
}  // namespace

TEST(SequentialInput, FieldsAsTheFormsRuntimeReadsThem) {
    // Blanks around an unquoted field are dropped, those inside quotes stay, and text between a
    // closing quote and the next comma is skipped: "x"junk gives x. A comma before a line end
    // leaves one more, empty field on that line.
    SequentialInput in(Q("  plain , \"quoted, with blanks \" ,7,\r\n,\"x\"junk,last\r\n"));
    QString f;
    int n = -1;
    ASSERT_TRUE(in.Field(f));
    EXPECT_EQ(f, Q("plain"));
    ASSERT_TRUE(in.Field(f));
    EXPECT_EQ(f, Q("quoted, with blanks "));
    ASSERT_TRUE(in.Number(n));
    EXPECT_EQ(n, 7);
    ASSERT_TRUE(in.Number(n));  // the empty field before the line end
    EXPECT_EQ(n, 0);
    ASSERT_TRUE(in.Field(f));  // the line's first, empty field
    EXPECT_EQ(f, Q(""));
    ASSERT_TRUE(in.Field(f));
    EXPECT_EQ(f, Q("x"));
    ASSERT_TRUE(in.Field(f));
    EXPECT_EQ(f, Q("last"));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.Field(f));
    // Digits with a letter behind them are refused as a whole, not read as 12.
    SequentialInput bad(Q("12x"));
    EXPECT_FALSE(bad.Number(n));
}

TEST(VersionDirectory, MarkerAndFailures) {
    // Only the marker: nothing listed, every slot empty.
    const auto empty = Read(Q("Live\r\n"));
    for (const PackageSlot& s : empty) EXPECT_TRUE(s.name.isEmpty());
    // The marker is compared with its case. Other text in its place means closed, while a text
    // with no field at all is a failed read.
    Read(Q("live\r\n"), DirectoryRead::Closed);
    Read(Q("<html><body>Not Found</body></html>"), DirectoryRead::Closed);
    Read(Q(""), DirectoryRead::Failed);
    // A record cut in the middle, as a directory longer than 2048 characters is.
    const QString whole = Directory({Rec(Q("Deckmore Pack"))});
    // Twelve characters back from the end lies just behind the comma after the minimum build, so
    // ten of the 17 fields are left and the install mark and the type are gone.
    Read(whole.left(whole.size() - 12), DirectoryRead::Failed);
    Read(Directory({Rec(Q("Deckmore Pack"))}).replace(Q(",100,"), Q(",1x0,")),
         DirectoryRead::Failed);
    // An empty name ends the reading; what follows is not read.
    const auto ended = Read(Q("Live\r\n,\r\n") + Rec(Q("Deckmore Pack")).Line());
    // Slot 1 is where the first ordinary record would go, so an empty name here shows that the
    // pack behind the empty name was passed over, although the read counts as good.
    EXPECT_TRUE(ended[1].name.isEmpty());
}

TEST(VersionDirectory, SlotsByName) {
    Rec upd1{Q("Online Update")}, upd2{Q("Update Manager")}, game{Q("Rev Orari")};
    upd1.type = upd2.type = Q("upd");
    upd2.build = 502;
    game.type = Q("tv");
    Rec a{Q("Deckmore Pack")}, b{Q("Speech Pack")}, c{Q("Other")}, v5{Q("Speech v5")};
    v5.type = Q("t5s");
    // In list order: the first update goes to slot 0, the two packs to 1 and 2, the game to 3 and
    // Other to 4. Then the second update overwrites slot 0, and the speech record overwrites
    // Speech Pack in slot 2.
    const auto found = Read(Directory({upd1, a, b, game, c, upd2, v5}));
    EXPECT_EQ(found[0].name, Q("Update Manager"));  // the second "Update" replaces the first
    // The build comes from the second update too; the first one carried the default 100.
    EXPECT_EQ(found[0].build, 502);
    EXPECT_EQ(found[3].name, Q("Rev Orari"));
    EXPECT_EQ(found[3].section, Q("Rev Orari"));
    EXPECT_EQ(found[1].name, Q("Deckmore Pack"));
    EXPECT_EQ(found[2].name, Q("Speech v5"));  // "ch v5" on a "t5s" system replaces the second unmatched record
    EXPECT_EQ(found[4].name, Q("Other"));
    // On a "mmv" system the same record is an ordinary one.
    const auto xp = Read(Directory({a, b, v5}), DirectoryRead::Read, Q("mmv"));
    // Ordinary records take slots 1, 2 and then 4. Slot 3 is kept for the game even when, as here,
    // the list has none.
    EXPECT_EQ(xp[2].name, Q("Speech Pack"));
    EXPECT_EQ(xp[4].name, Q("Speech v5"));
    // Thirteen unmatched records reach slot 14: the read fails.
    QList<Rec> many;
    // Twelve is the most that fits: slots 1 and 2, then 4 to 13, as slot 3 is passed over.
    for (int i = 0; i < 12; ++i) many << Rec(Q("Pack %1").arg(i));
    Read(Directory(many));
    many << Rec(Q("Pack 12"));
    Read(Directory(many), DirectoryRead::Failed);
}

TEST(VersionDirectory, WhatReachesAPathAListOrAnAddressIsChecked) {
    struct Case {
        const char* what;
        Rec rec;
        DirectoryRead read;
    };
    // Starts from a record that reads well and changes only what the case names, so a failure can
    // come from that change alone.
    auto with = [](auto change) {
        Rec r(Q("Deckmore Pack"));
        change(r);
        return r;
    };
    // The name is refused for a comma or a line end although its quotes carry both through the
    // reader: the install list writes names without quotes, one entry to a line, and either would
    // break an entry apart there.
    const std::vector<Case> cases = {
        {"plain", with([](Rec&) {}), DirectoryRead::Read},
        {"comma in the name", with([](Rec& r) { r.name = Q("Pack, C:/x.exe"); }), DirectoryRead::Failed},
        {"line end in the name", with([](Rec& r) { r.name = Q("Pack\r\nEND"); }), DirectoryRead::Failed},
        {"folder climbs", with([](Rec& r) { r.folder = Q("../../"); }), DirectoryRead::Failed},
        {"folder climbs, no package file", with([](Rec& r) {
             r.folder = Q("../../../outside-the-area/");
             // With no file name left, only the folder can fail the read, so its check must not
             // depend on there being a file to fetch.
             r.full.clear();
         }), DirectoryRead::Failed},
        {"hidden folder, no package file", with([](Rec& r) {
             // Nothing climbs here; the leading dot is enough, as it is for the upgrade file
             // below.
             r.folder = Q(".git");
             r.full.clear();
         }), DirectoryRead::Failed},
        {"folder, no package file", with([](Rec& r) { r.full.clear(); }), DirectoryRead::Read},
        {"no folder, no package file", with([](Rec& r) {
             r.folder.clear();
             r.full.clear();
         }), DirectoryRead::Read},
        {"folder as a name's start", with([](Rec& r) { r.folder = Q("tv"); }), DirectoryRead::Read},
        {"absolute folder", with([](Rec& r) { r.folder = Q("/etc/"); }), DirectoryRead::Failed},
        {"another server", with([](Rec& r) { r.folder = Q("http://evil/"); }), DirectoryRead::Failed},
        {"query in the file", with([](Rec& r) { r.full = Q("a.bin?x=1"); }), DirectoryRead::Failed},
        {"hidden upgrade file", with([](Rec& r) { r.upgrade = Q(".profile"); }), DirectoryRead::Failed},
        {"negative build", with([](Rec& r) { r.build = -5; }), DirectoryRead::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<PackageSlot, kSlotCount> found;
        EXPECT_EQ(ReadVersionDirectory(Directory({c.rec}), Q("Rev Orari"), Q("t5s"), found), c.read);
    }
    // A type code outside the table is never offered: its build becomes 0.
    const auto odd = Read(Directory({with([](Rec& r) { r.type = Q("../x"); })}));
    // Unlike the refused fields above, an unknown type lets the read succeed; only the offered
    // build changes, from 100 to 0.
    EXPECT_EQ(odd[1].build, 0);
}

// The installed versions and the status codes against what the settings and the marker files say.
TEST(Classification, StatusOfEachRow) {
    struct Case {
        const char* what;
        QString type;
        int offered;
        // Set straight into the slot, in place of a look at the marker files.
        bool installed;
        QString regVersion, regBuild;  // "" leaves the setting out
        int status;
        const char* message;
    };
    // Equal builds give 3 and a higher offer gives 9, but the version text 4.1B turns the same
    // equal builds into 8, and a missing file turns them into 7. A marker with no build recorded
    // counts as the latest. The msi type has its own pair, 4 and 2, instead of 5 and 3.
    const std::vector<Case> cases = {
        {"latest game", Q("tv"), 71019, true, Q("2008"), Q("71019"), 3, "You have the latest version"},
        {"newer game", Q("tv"), 71020, true, Q("2008"), Q("71019"), 9, "This is a newer version"},
        {"beta installed", Q("tv"), 71019, true, Q("4.1B"), Q("71019"), 8, "Revert to latest non-beta"},
        {"missing file", Q("tv"), 71019, false, Q("2.0"), Q("71019"), 7, "Installed version is missing"},
        {"not installed", Q("dmp"), 101, false, {}, {}, 5, "Not currently installed"},
        {"marker, no build", Q("dmp"), 101, true, {}, {}, 3, "You have the latest version"},
        {"runtime missing", Q("msi"), 101, false, {}, {}, 4, "Needed for TTS5 install"},
        {"runtime there", Q("msi"), 101, true, {}, {}, 2, "Already installed"},
        {"voices without speech 5", Q("mmv"), 511, false, {}, {}, 6, "Add-on for Windows XP users"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share the section Row, so a setting left behind would be read by a case that
        // leaves it out: "not installed" would find build 71019 from the case before it.
        RegistryForget();
        QFile::remove(RegistryStoreFile());
        UpdaterState st;
        st.productCode = Q("tv");
        st.windowsVersion = Q("Vista");
        PackageSlot& row = st.pkgs[1];
        row.name = row.section = Q("Row");
        row.type = c.type;
        row.build = c.offered;
        row.installed = c.installed;
        if (!c.regVersion.isEmpty()) RegistryWrite(Q("Row"), Q("VersionNumber"), c.regVersion);
        if (!c.regBuild.isEmpty()) RegistryWrite(Q("Row"), Q("BuildNumber"), c.regBuild);
        // The settings have to be in the state before the rows are classified, as the installed
        // build is compared with the offered one.
        ReadInstalledVersions(st);
        ClassifyItems(st);
        EXPECT_EQ(row.status, c.status);
        EXPECT_EQ(StatusOf(row).message, Q(c.message));
    }
}

TEST(Classification, PreReleaseAndPackageKinds) {
    UpdaterState st;
    st.productCode = Q("tv");
    st.windowsVersion = Q("Vista");
    st.pkgs[1].type = Q("dmp");
    // A dmp row that is not installed gets status 5 in the table above, at build 101. Offered as
    // build 10004 with version 1.0, it gets the pre-release message instead.
    st.pkgs[1].build = 10004;
    st.pkgs[1].version = Q("1.0");
    st.pkgs[3].type = Q("tv");
    st.pkgs[3].build = 200;
    // The lowest installed build the upgrade package can start from; anything older, or no game at
    // all, needs the full one.
    st.pkgs[3].minBuild = 150;
    ReadInstalledVersions(st);
    ClassifyItems(st);
    EXPECT_EQ(StatusOf(st.pkgs[1]).message, Q("Pre-release available"));
    EXPECT_EQ(StatusOf(st.pkgs[1]).colour, kGreen);
    // No game installed at an upgradable build: this game takes the full package.
    EXPECT_TRUE(st.needsFull);
    EXPECT_EQ(st.pkgs[3].kind, kindFull);
    st.pkgs[3].installed = true;
    RegistryWrite(Q(""), Q("x"), Q("y"));
    st.pkgs[3].section = Q("Rev Orari");
    // Build 160 is not below the minimum of 150, so the upgrade fits, and it is below the offered
    // 200, so the row is also a newer version, status 9.
    RegistryWrite(Q("Rev Orari"), Q("BuildNumber"), Q("160"));
    ReadInstalledVersions(st);
    ClassifyItems(st);
    // The same state was left with this flag set by the first pass, so classifying again must also
    // take it back.
    EXPECT_FALSE(st.needsFull);
    EXPECT_EQ(st.pkgs[3].kind, kindUpgrade);
    EXPECT_EQ(st.pkgs[3].status, 9);
}

TEST(Classification, MarkerFiles) {
    const QString install = DataFolder() + Q("/install/");
    // Opening a file for writing does not create its folder, so without this the game's marker
    // below would not come into being.
    QDir().mkpath(install);
    MarkerPlaces places{DataFolder(), install, {}, {}, 0};
    EXPECT_FALSE(IsItemInstalled(Q("tv"), places));
    EXPECT_FALSE(IsItemInstalled(Q("upd"), places));
    // Only the file's existence counts: the temporary object creates it empty and closes it at the
    // end of the statement. The game's marker lies in the install folder, the updater's in the
    // data folder.
    QFile(install + Q("Tavoline")).open(QIODevice::WriteOnly);
    QFile(DataFolder() + Q("/updater")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(IsItemInstalled(Q("tv"), places));
    EXPECT_TRUE(IsItemInstalled(Q("upd"), places));
    EXPECT_FALSE(IsItemInstalled(Q("zz"), places));
    // A known type stays uninstalled as well while its own marker is absent; the two files made
    // above do not count for it.
    EXPECT_FALSE(IsItemInstalled(Q("t5s"), places));
}

TEST(PackageNames, LocalAndRemote) {
    struct Case {
        QString type;
        int kind;
        QString mark;
        const char* remote;
        const char* local;
    };
    // The remote name is the folder followed by the file. The local one is built from the type and
    // build, so tv at 123 becomes tvf123 for the full package and tvu123 for the upgrade. Other
    // types get no such letter, and dmp takes the full file even when marked as an upgrade.
    const std::vector<Case> cases = {
        {Q("tv"), kindFull, Q("n"), "tv/full.exe", "/d/Downloads/tvf123.exe"},
        {Q("tv"), kindUpgrade, Q("n"), "tv/up.exe", "/d/Downloads/tvu123.exe"},
        {Q("msi"), kindFull, Q("y"), "tv/full.exe", "/d/Downloads/msi123.msi"},
        {Q("dmp"), kindUpgrade, Q("n"), "tv/full.exe", "/d/Downloads/dmp123.exe"},
    };
    for (const Case& c : cases) {
        PackageSlot s;
        s.type = c.type;
        s.kind = c.kind;
        s.installLast = c.mark;
        s.build = 123;
        s.folder = Q("tv/");
        s.fullFile = Q("full.exe");
        s.upgradeFile = Q("up.exe");
        SetDownloadNames(s, Q("/d"));
        EXPECT_EQ(s.remoteName, Q(c.remote));
        EXPECT_EQ(s.localPath, Q(c.local));
    }
}

TEST(InstallList, ExactLines) {
    UpdaterState st;
    st.productCode = Q("tv");
    PackageSlot& runtime = st.pkgs[1];
    runtime.name = Q("Installer Runtime");
    runtime.type = Q("msi");
    // This mark moves the runtime behind the game in the list, although its slot comes first.
    runtime.installLast = Q("y");
    runtime.localPath = Q("/d/Downloads/msi101.msi");
    runtime.ready = true;
    PackageSlot& game = st.pkgs[3];
    game.name = Q("Rev Orari");
    game.type = Q("tv");
    game.localPath = Q("/d/Downloads/tvf123.exe");
    game.ready = true;
    PackageSlot& notReady = st.pkgs[4];
    notReady.name = Q("Other");
    // It has a path but was never set ready, so it must not appear in the list.
    notReady.localPath = Q("/d/Downloads/dmp1.exe");
    EXPECT_EQ(InstallListText(st, Q("/usr/games/updater")),
              Q("Rev Orari,/d/Downloads/tvf123.exe, /silent\r\n"
                "Installer Runtime,/d/Downloads/msi101.msi,\r\n"
                "END,END,\r\n"));
    // Now the game and the runtime are left out although both are ready. The one entry before END
    // starts the given updater program again, with RERUN and the product code joined into RERUNtv.
    st.selfUpdate = true;
    EXPECT_EQ(InstallListText(st, Q("/usr/games/updater")),
              Q("VRGRERUN,/usr/games/updater, RERUNtv\r\nEND,END,\r\n"));
    // A folder that would carry a separator is refused: no list at all.
    st.selfUpdate = false;
    game.ready = true;
    // The comma in a,b would split the path into two fields. The runtime's path is still good, but
    // one bad entry empties the whole text, END line included.
    game.localPath = Q("/home/a,b/Downloads/tvf123.exe");
    EXPECT_EQ(InstallListText(st, Q("/usr/games/updater")), Q(""));
}
