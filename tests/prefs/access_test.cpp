/*
 * Checks reads and writes of single values in a player's section of the store. The read tests put
 * raw text in with Store and compare the typed result; the write tests go the other way and look
 * at the stored text. A missing value reads as the default the caller passes, and a value equal to
 * the skip argument is left out of the store. Later tests cover how section names resolve,
 * deletion and the export to a file.
 */
#include "prefs_fixture.h"

namespace {
using AccessTest = PrefsTest;

struct IntCase {
    const char* stored;  // nullptr: not stored
    int def;
    int expected;
};

TEST_F(AccessTest, IniReadIntegerAcceptsNumbersTrueFalseAndRoundsHalvesToEven) {
    // Text that is no number reads as 0, not as the default: "abc" with default 5 gives 0. The
    // default comes back for a missing value and for a number outside 16 bits, so "40000" gives 5.
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const IntCase cases[] = {
        {nullptr, 7, 7},    {"-1", 0, -1},     {"0", -1, 0},       {"True", 0, -1},  {"False", -1, 0},
        {"abc", 5, 0},      {"", 5, 0},        {"40000", 5, 5},    {"-40000", 5, 5}, {"2.5", 0, 2},
        {"3.5", 0, 4},      {" 12 ", 0, 12},   {"32767", 0, 32767}, {"-32768", 0, -32768},
        {"Trueish", 0, -1}, {"1e2", 0, 100},   {"0x10", 3, 0},     {"inf", 3, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // Clears the value of the row before, so that a nullptr row really reads a missing value
        // wherever it stands in the table.
        RegistryDeleteValue(Section("alice"), "V");
        if (c.stored) Store("alice", "V", c.stored);
        EXPECT_EQ(IniReadInteger("alice", "V", c.def), c.expected);
    }
    EXPECT_TRUE(IniReadBool("nobody", "V", true));
    EXPECT_FALSE(IniReadBool("nobody", "V", false));
}

TEST_F(AccessTest, IniReadLongTakesNumbersOnly) {
    // Unlike the integer read, "True" gives 0 here, not -1. 2147483648 is one past the largest
    // 32-bit value and gives the default 9.
    const IntCase cases[] = {
        {nullptr, 9, 9}, {"True", 9, 0}, {" 12 ", 9, 12}, {"2147483647", 9, 2147483647},
        {"2147483648", 9, 9}, {"-2147483640", 0, -2147483640}, {"x", 9, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        RegistryDeleteValue(Section("alice"), "V");
        if (c.stored) Store("alice", "V", c.stored);
        EXPECT_EQ(IniReadLong("alice", "V", c.def), c.expected);
    }
}

TEST_F(AccessTest, IniReadStringTrimsAndIniReadFilenameFallsBack) {
    Store("alice", "Name", "  Standard  ");
    EXPECT_EQ(IniReadString("alice", "Name", "x"), "Standard");
    EXPECT_EQ(IniReadString("alice", "Missing", " def "), "def");

    const QString existing = MakeFile("default.wav");
    const QString other = MakeFile("other.wav");
    // A stored "[none]" is a choice of no file, so the existing default is not used in its place.
    Store("alice", "F", "[none]");
    EXPECT_EQ(IniReadFilename("alice", "F", existing), "");
    Store("alice", "F", other);
    EXPECT_EQ(IniReadFilename("alice", "F", existing), other);
    // With the stored file gone the default takes over, but a default that does not exist either
    // gives an empty name.
    QFile::remove(other);
    EXPECT_EQ(IniReadFilename("alice", "F", existing), existing);
    EXPECT_EQ(IniReadFilename("alice", "F", existing + ".gone"), "");
    Store("alice", "F", "/somewhere/CardBack/[none]");
    EXPECT_EQ(IniReadFilename("alice", "F", existing), "/somewhere/CardBack/[none]");
}

TEST_F(AccessTest, WritesLeaveOutTheSkipValue) {
    // The last argument is the skip value. True counts as -1, so -1 with skip true is left out,
    // while -1 with skip false is stored.
    IniWrite("alice", "Zero", 0, 0);
    IniWrite("alice", "TrueSkip", -1, true);
    IniWrite("alice", "FalseSkip", -1, false);
    IniWrite("alice", "Bool", true, 99);
    IniWrite("alice", "Number", 1000, 500);
    // The comparison with the skip text ignores case and the trailing space, so nothing is stored
    // for Design.
    IniWriteString("alice", "Design", "Standard ", "standard");
    IniWriteString("alice", "Lang", "Mixed Case", "");
    // An empty sound that differs from its default must be stored as "[none]"; left out, it would
    // read back as the default.
    IniWriteSoundFile("alice", "SoundA", "", "/x/a.wav");
    IniWriteSoundFile("alice", "SoundB", "", "");
    IniWriteSoundFile("alice", "SoundC", "/X/A.WAV ", "/x/a.wav");
    EXPECT_EQ(StoredNames("alice"), QStringList({"FalseSkip", "Bool", "Number", "Lang", "SoundA"}));
    EXPECT_EQ(StoredValue("alice", "FalseSkip"), "-1");
    EXPECT_EQ(StoredValue("alice", "Bool"), "-1");
    EXPECT_EQ(StoredValue("alice", "Number"), "1000");
    EXPECT_EQ(StoredValue("alice", "Lang"), "Mixed Case");
    EXPECT_EQ(StoredValue("alice", "SoundA"), "[none]");
}

TEST_F(AccessTest, NumbersAreStoredAsTheProgramWritesThemAndReadBack) {
    struct Case { double value; const char* stored; };
    const Case cases[] = {
        {-7, "-7"}, {2.5, "2.5"}, {32767, "32767"}, {16777215, "16777215"}, {-2147483648.0, "-2147483648"},
        {1e15, "1E+15"}, {0.00001, "1E-05"},
    };
    for (const Case& c : cases) {
        IniWrite("alice", "N", c.value, 99);
        EXPECT_EQ(StoredValue("alice", "N"), c.stored) << c.value;
    }
    IniWrite("alice", "N", 16777215, 99);
    EXPECT_EQ(IniReadLong("alice", "N", 0), 16777215);
    IniWrite("alice", "N", 2.5, 99);
    EXPECT_EQ(IniReadInteger("alice", "N", 0), 2);
}

TEST_F(AccessTest, TheShutdownMarkerStopsPerPlayerWritesButNotSharedOnes) {
    for (const char* marker : {"!!!Finishing!!!", "!!!FINISHING!!!", "!!!finishing!!!"}) {
        IniWrite(marker, "AutoSave", 0, 99);
        IniWriteString(marker, "CardLang", "x", "");
        IniWriteSoundFile(marker, "SoundEntry", "", "/a.wav");
        EXPECT_FALSE(RegistryExists(Section(marker))) << marker;
    }
    IniWrite(kBaseSection, "LastExitOK", -1, 99);
    IniWrite("", "LastGameRun", "Rev Orari", "");
    EXPECT_EQ(RegistryRead("Rev Orari", "LastExitOK", "x"), "-1");
    EXPECT_EQ(RegistryRead("", "LastGameRun", "x"), "Rev Orari");
}

TEST_F(AccessTest, SectionsResolveBelowTheGameKeyWithExactCase) {
    // The exact name "Rev Orari" is the game's own key. In any other case it counts as a player's
    // name and goes below that key.
    EXPECT_EQ(ResolveSection(kBaseSection, ""), "");
    EXPECT_EQ(ResolveSection(kBaseSection, "Rev Orari"), "Rev Orari");
    EXPECT_EQ(ResolveSection(kBaseSection, "rev orari"), "Rev Orari\\rev orari");
    EXPECT_EQ(ResolveSection(kBaseSection, "alice-PreSafe"), "Rev Orari\\alice-PreSafe");
}

TEST_F(AccessTest, DeletesAndTheExistenceCheck) {
    IniWrite("alice", "A", 1, 0);
    IniWrite("alice", "B", 2, 0);
    // Value names are matched without regard to case: "a" removes "A".
    IniDeleteValue(kBaseSection, "alice", "a");
    EXPECT_EQ(StoredNames("alice"), QStringList({"B"}));
    IniDelete("Alice");
    EXPECT_FALSE(RegistryExists(Section("alice")));
    IniDelete("nobody");  // nothing to delete

    // A section without a key of its own reads its defaults; once written, it is read at once.
    EXPECT_EQ(IniReadInteger("carol", "X", 5), 5);
    // Set by the read of a section that has no key; it is off again after the reads below, once
    // carol's section exists.
    EXPECT_TRUE(options.UseLegacySettings);
    IniWrite("carol", "X", 3, 0);
    EXPECT_EQ(IniReadInteger("carol", "X", 5), 3);
    EXPECT_EQ(IniReadInteger(kBaseSection, "Y", 1), 1);
    EXPECT_FALSE(options.UseLegacySettings);
}

TEST_F(AccessTest, ExportWritesTheStoreAsRegTextWithoutSecrets) {
    IniWrite("alice", "OpponentSkill", 3, 2);
    IniWriteString("alice", "OnlinePassword", "hunter2", "");
    // The number passed chooses the outcome: 803 writes vrgprefs.reg and shows a message, 800
    // writes tavldiag.tmp without one.
    ExportReg(803);
    QFile f(DocsFolder() + "/vrgprefs.reg");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith("REGEDIT4\r\n"));
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\Velmorand Games\\Rev Orari\\alice]\r\n"
                              "\"OpponentSkill\"=\"3\"\r\n"));
    EXPECT_FALSE(text.contains("hunter2"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, "Preference Backup");
    EXPECT_EQ(boxes[0].text, "All Velmorand Games preferences have been backed up to \r\n" + f.fileName() + ".");

    boxes.clear();
    ExportReg(800);
    EXPECT_TRUE(QFile::exists(DocsFolder() + "/tavldiag.tmp"));
    EXPECT_TRUE(boxes.isEmpty());
}
}  // namespace
