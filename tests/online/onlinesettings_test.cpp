// The online settings in the player's section, and the forum password kept apart from the forum location.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include "game/scoring/playersstate.h"
#include "online/link.h"
#include "online/onlineprefsstate.h"
#include "online/onlinesettings.h"
#include "platform/registry.h"
#include "platform/secretkeeper.h"
#include "prefs/options.h"
#include "prefs/optionsstate.h"
#include "shell/programstate.h"
#include "shell/secrets.h"
#include "support/childprogram.h"
#include "support/secretservice.h"
#include "support/test_env.h"

namespace {
// The form is host/folder:account; a password would follow after a second colon.
const QString kLocation = QStringLiteral("ftp.example.net/forum:alice7");
// Holds a colon itself, so splitting at the last colon instead of the second one would cut it in
// two.
const QString kPassword = QStringLiteral("Qx7:Tz41 pw");

QString Section(const QString& player) { return ResolveSection(kBaseSection, player); }

// The player's stored values, by name.
QMap<QString, QString> Stored(const QString& player) {
    QMap<QString, QString> out;
    for (const RegistryValue& v : RegistryValues(Section(player))) out.insert(v.name, v.data);
    return out;
}

// Reads the raw file, so a check on it covers every section and value at once. A file that cannot
// be opened reads as empty.
QByteArray StoreFileBytes() {
    QFile f(RegistryStoreFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A save as the preferences make it: the player's section emptied first.
void SaveFresh() {
    // A save leaves cleared flags out instead of writing 0, so without this an earlier 1 would
    // stay in the section.
    IniDelete(players.PlayerName);
    OnlineOptionsSave();
}

struct OnlineSettings : ::testing::Test {
    void SetUp() override {
        ResetProgramState();
        players.PlayerName = QStringLiteral("Alice");
        // Records each call, so the tests can compare both the number of calls and their values.
        linkHooks.showAutopilotItem = [this](bool shown) { autopilotShown.push_back(shown); };
    }
    // The hook holds a pointer to this fixture, which is destroyed after the test.
    void TearDown() override { linkHooks.showAutopilotItem = nullptr; }
    std::vector<bool> autopilotShown;
};
}  // namespace

TEST_F(OnlineSettings, ANewPlayerReadsTheDefaults) {
    onlineSettings.OnlineName = "someone else";
    OnlineOptionsRead();
    const OnlineSettingsState& s = onlineSettings;
    EXPECT_EQ(s.OnlineName, "Name Withheld");
    EXPECT_EQ(s.OnlineIPPort, 54001);
    EXPECT_EQ(s.PrivateServer, "");
    EXPECT_FALSE(s.OnlinePrivate);
    EXPECT_FALSE(s.OnlineMinDialog);
    EXPECT_FALSE(s.OnlineAutoPilotEnable);
    EXPECT_EQ(onlinePrefs.SavedOnlinePrefs, 0);
    EXPECT_EQ(onlinePrefs.OnlineRulePrefs, 0);
    EXPECT_EQ(autopilotShown, std::vector<bool>{false});
}

TEST_F(OnlineSettings, SavedValuesComeBackAndTheStoredFormsAreTheChecksBoxes) {
    OnlineSettingsState& s = onlineSettings;
    s.OnlineName = "Alice M";
    s.OnlineDirectHost = "192.0.2.7";
    s.OnlineIPPort = 54111;
    s.OnlineMinDialog = s.OnlinePrivate = s.OnlineAutoPilotEnable = true;
    // Written as the decimal sum, 1 + 64 = 65. The read puts that word into OnlineRulePrefs as
    // well, which this test never assigns itself.
    onlinePrefs.SavedOnlinePrefs = 1 + 64;
    s.PrivateServer = "/srv/forum";
    SaveFresh();
    const auto stored = Stored("Alice");
    EXPECT_EQ(stored.value("OnlineName"), "Alice M");
    EXPECT_EQ(stored.value("OnlineIPPort"), "54111");
    EXPECT_EQ(stored.value("OnlineMinDialog"), "1");
    EXPECT_EQ(stored.value("OnlinePrivate"), "1");
    EXPECT_EQ(stored.value("OnlineAutoPilotEnable"), "1");
    EXPECT_EQ(stored.value("OnlinePrefs"), "65");
    EXPECT_EQ(stored.value("PrivateServer"), "/srv/forum");
    // s refers to the global onlineSettings, so this empties the live state and the fields of s
    // checked below must come from the store.
    s = {};
    OnlineOptionsRead();
    EXPECT_EQ(s.OnlineName, "Alice M");
    EXPECT_EQ(s.OnlineDirectHost, "192.0.2.7");
    EXPECT_EQ(s.OnlineIPPort, 54111);
    EXPECT_TRUE(s.OnlineMinDialog && s.OnlinePrivate && s.OnlineAutoPilotEnable);
    EXPECT_EQ(onlinePrefs.SavedOnlinePrefs, 65);
    EXPECT_EQ(onlinePrefs.OnlineRulePrefs, 65);
    EXPECT_EQ(s.PrivateServer, "/srv/forum");
    // One entry only: the read calls the hook once and the save does not.
    EXPECT_EQ(autopilotShown, std::vector<bool>{true});
}

TEST_F(OnlineSettings, EmptyTextsAreWrittenAndClearedFlagsLeftOut) {
    onlineSettings.OnlineMinDialog = true;
    SaveFresh();
    EXPECT_EQ(Stored("Alice").value("OnlineMinDialog"), "1");
    onlineSettings.OnlineMinDialog = false;
    SaveFresh();
    const auto stored = Stored("Alice");
    EXPECT_TRUE(stored.contains("PrivateServer"));
    // The fallback is returned only for an absent name, which tells an empty stored text from one
    // left out.
    EXPECT_EQ(stored.value("PrivateServer", "missing"), "");
    EXPECT_TRUE(stored.contains("OnlineDirectHost"));
    EXPECT_EQ(stored.value("OnlineDirectHost", "missing"), "");
    EXPECT_FALSE(stored.contains("OnlineMinDialog"));
    EXPECT_FALSE(stored.contains("OnlinePrivate"));
    EXPECT_FALSE(stored.contains("OnlineAutoPilotEnable"));
}

TEST_F(OnlineSettings, APlayerWithoutADirectHostKeepsThePreviousPlayersAndABadPortIsTheDefault) {
    RegistryWrite(Section("Alice"), "OnlineDirectHost", "  host.example.org ");
    OnlineOptionsRead();
    EXPECT_EQ(onlineSettings.OnlineDirectHost, "host.example.org");
    // onlineSettings is not reset between the players. Bob's section has no OnlineDirectHost, so
    // the read leaves Alice's trimmed host in place, while a port out of range or not a number
    // becomes 54001.
    players.PlayerName = "Bob";
    for (const char* port : {"0", "70000", "-5", "port"}) {
        RegistryWrite(Section("Bob"), "OnlineIPPort", port);
        OnlineOptionsRead();
        EXPECT_EQ(onlineSettings.OnlineDirectHost, "host.example.org");
        EXPECT_EQ(onlineSettings.OnlineIPPort, 54001) << port;
    }
}

TEST_F(OnlineSettings, ThePasswordNeverGoesIntoTheForumLocationNorTheExport) {
    // No Secret Service answers here: the password stays in the player's own section of the store (the user's
    // alone), beside the location and never in it.
    onlineSettings.PrivateServer = kLocation + ":" + kPassword;
    // The save splits the text at the second colon: the location goes to PrivateServer and the
    // rest to PrivateServerPassword.
    SaveFresh();
    const auto stored = Stored("Alice");
    EXPECT_EQ(stored.value("PrivateServer"), kLocation);
    EXPECT_EQ(stored.value("PrivateServerPassword"), kPassword);
    EXPECT_EQ(QFile::permissions(RegistryStoreFile()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_FALSE(RegistryExportText().contains(kPassword));
    EXPECT_FALSE(MaskedRegistryExport().contains(kPassword));
    EXPECT_EQ(MaskForumPasswords("login failed: " + kPassword), "login failed: ********");
    onlineSettings = {};
    OnlineOptionsRead();
    EXPECT_EQ(onlineSettings.PrivateServer, kLocation + ":" + kPassword);
    // A cleared password is gone from the store.
    onlineSettings.PrivateServer = kLocation;
    SaveFresh();
    EXPECT_FALSE(StoreFileBytes().contains(kPassword.toUtf8()));
}

// Without a Secret Service the store holds the password once: in the player's section, never in its preferences
// backup ("-PreSafe"), which reads the player's own copy back; a backup an older run wrote loses its copy.
TEST_F(OnlineSettings, WithoutASecretServiceThePasswordIsStoredOnce) {
    RegistryWrite(Section("Alice-PreSafe"), "PrivateServerPassword", kPassword);
    onlineSettings.PrivateServer = kLocation + ":" + kPassword;
    SaveFresh();
    // Only the name changes; the settings in memory still hold the password, so it is the save
    // that must leave it out for the backup.
    players.PlayerName = "Alice-PreSafe";
    SaveFresh();
    EXPECT_EQ(Stored("Alice").value("PrivateServerPassword"), kPassword);
    EXPECT_FALSE(Stored("Alice-PreSafe").contains("PrivateServerPassword"));
    EXPECT_EQ(Stored("Alice-PreSafe").value("PrivateServer"), kLocation);
    EXPECT_EQ(StoreFileBytes().count(kPassword.toUtf8()), 1);
    // PlayerName is still the backup's, whose section has no password, so the read must find
    // Alice's.
    onlineSettings = {};
    OnlineOptionsRead();
    EXPECT_EQ(onlineSettings.PrivateServer, kLocation + ":" + kPassword);
    // The backup read back while the player's section is replaced (its values gone): the password stays.
    IniDelete("Alice");
    // Neither section holds the password now, so it can only come from what the program still has
    // in memory.
    OnlineOptionsRead();
    EXPECT_EQ(onlineSettings.PrivateServer, kLocation + ":" + kPassword);
}

TEST_F(OnlineSettings, AnOlderLocationWithItsPasswordIsReadAsItStandsAndMovedOutAtTheNextSave) {
    RegistryWrite(Section("Alice"), "PrivateServer", kLocation + ":" + kPassword);
    OnlineOptionsRead();
    EXPECT_EQ(onlineSettings.PrivateServer, kLocation + ":" + kPassword);
    SaveFresh();
    EXPECT_EQ(Stored("Alice").value("PrivateServer"), kLocation);
}

TEST_F(OnlineSettings, TheLocationsPartsApartAndTogether) {
    struct Case {
        const char* whole;
        const char* location;
        const char* password;
    };
    // The first colon ends the host and folder, the second ends the account, and all that follows
    // is password: in ftp.x/f:acct:p:w: the password is p:w: with its own colons, the last one
    // included.
    const Case cases[] = {
        {"ftp.x/f:acct:pw", "ftp.x/f:acct", "pw"},
        {"ftp.x/f:acct:p:w:", "ftp.x/f:acct", "p:w:"},
        {"ftp.x/f:acct", "ftp.x/f:acct", ""},
        {"/srv/forum", "/srv/forum", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ForumLocationWithoutPassword(c.whole), c.location) << c.whole;
        EXPECT_EQ(ForumLocationPassword(c.whole), c.password) << c.whole;
        if (*c.password) {
            EXPECT_EQ(ForumLocationWithPassword(c.location, c.password), c.whole) << c.whole;
        }
    }
    // A password needs an account to go with.
    EXPECT_EQ(ForumLocationWithPassword("/srv/forum", "pw"), "/srv/forum");
    // A location that already carries a password is returned as it is, so joining cannot add a
    // second one.
    EXPECT_EQ(ForumLocationWithPassword("ftp.x:acct:old", "pw"), "ftp.x:acct:old");
}

TEST_F(OnlineSettings, WritesStopAtTheShutdownMarker) {
    players.PlayerName = kShutdownMarker;
    onlineSettings.PrivateServer = kLocation + ":" + kPassword;
    // Called directly, not through SaveFresh, so that the save alone is tested under the marker's
    // name.
    OnlineOptionsSave();
    EXPECT_FALSE(StoreFileBytes().contains("OnlineName"));
}

// The half that runs as a child on the test's own Secret Service (the parent's bus address in its environment).
TEST_F(OnlineSettings, ChildKeepsThePasswordInTheSecretService) {
    // In an ordinary run the variable is empty and this test is skipped; the parent test below
    // sets it and names the step.
    if (qEnvironmentVariableIsEmpty(testenv::kChildHomeVariable)) GTEST_SKIP() << "runs only as a child";
    const QString step = qEnvironmentVariable("TAVOLINE_TEST_STEP");
    if (step == "keep") {
        onlineSettings.PrivateServer = kLocation + ":" + kPassword;
        SaveFresh();
        EXPECT_EQ(Stored("Alice").value("PrivateServer"), kLocation);
        EXPECT_FALSE(Stored("Alice").contains("PrivateServerPassword"));
        QString kept;
        EXPECT_EQ(LookUpSecret("PrivateServer/Alice", kept), SecretAnswer::Done);
        EXPECT_EQ(kept, kPassword);
    } else if (step == "move") {
        // A store written before the Secret Service was used: reading moves the password over, no save needed.
        OnlineOptionsRead();
        EXPECT_EQ(onlineSettings.PrivateServer, kLocation + ":" + kPassword);
        QString kept;
        EXPECT_EQ(LookUpSecret("PrivateServer/Alice", kept), SecretAnswer::Done);
        EXPECT_EQ(kept, kPassword);
        EXPECT_FALSE(Stored("Alice").contains("PrivateServerPassword"));
        // One read has to clear both copies, the player's and the backup's, once the service holds
        // the password.
        EXPECT_FALSE(Stored("Alice-PreSafe").contains("PrivateServerPassword"));
    } else if (step == "read") {
        // A new process with no password in the store, so both the joined location and the mask
        // depend on what the service returns.
        OnlineOptionsRead();
        EXPECT_EQ(onlineSettings.PrivateServer, kLocation + ":" + kPassword);
        EXPECT_EQ(MaskForumPasswords("said " + kPassword), "said ********");
    } else if (step == "clear") {
        // Read first, so that the password is known before the location is saved without it; that
        // save then has to delete the kept secret.
        OnlineOptionsRead();
        onlineSettings.PrivateServer = kLocation;
        SaveFresh();
        QString kept;
        EXPECT_EQ(LookUpSecret("PrivateServer/Alice", kept), SecretAnswer::NotFound);
    } else {
        ADD_FAILURE() << "no step";
    }
}

TEST_F(OnlineSettings, ThePasswordIsKeptByTheSecretServiceWhereOneAnswers) {
    if (!qEnvironmentVariableIsEmpty(testenv::kChildHomeVariable)) GTEST_SKIP() << "the parent half";
    // Lives until the end of the test, so the secret one child stores is there for the next child.
    TestSecretService service;
    ASSERT_TRUE(service.Running());
    // An older store: the password in the player's section and in its backup.
    RegistryWrite(Section("Alice"), "PrivateServer", kLocation);
    RegistryWrite(Section("Alice"), "PrivateServerPassword", kPassword);
    RegistryWrite(Section("Alice-PreSafe"), "PrivateServer", kLocation);
    RegistryWrite(Section("Alice-PreSafe"), "PrivateServerPassword", kPassword);
    RegistryForget();
    // Runs the child test above in a new process with the service's bus address and this test's
    // home, so both processes work on the same store file. The steps must keep their order, as
    // each starts from what the one before left.
    auto child = [&](const char* step) {
        fx::ChildProgram p;
        QProcessEnvironment env = service.Environment();
        env.insert(QString::fromLatin1(testenv::kChildHomeVariable), testenv::Home());
        env.insert("TAVOLINE_TEST_STEP", step);
        p.SetEnvironment(env);
        ASSERT_TRUE(p.Start(QCoreApplication::applicationFilePath(),
                            {"--gtest_filter=OnlineSettings.ChildKeepsThePasswordInTheSecretService"}));
        // A failed check in the child gives a non-zero exit code, which shows up here with the
        // step's name.
        EXPECT_TRUE(p.EndsInOrder(0, testenv::Deadline(12 * testenv::kStartMs))) << step;
    };
    child("move");
    EXPECT_FALSE(StoreFileBytes().contains(kPassword.toUtf8()));
    child("keep");
    EXPECT_FALSE(StoreFileBytes().contains(kPassword.toUtf8()));
    // A run that reaches no Secret Service (this one) reads the location alone and leaves the kept password be.
    RegistryForget();
    OnlineOptionsRead();
    EXPECT_EQ(onlineSettings.PrivateServer, kLocation);
    // The text in memory has no password here, yet this save must not remove the kept one; the
    // read step below finds it still there.
    SaveFresh();
    RegistryForget();
    child("read");
    // Last, because it deletes the secret that the read step needs.
    child("clear");
    EXPECT_FALSE(StoreFileBytes().contains(kPassword.toUtf8()));
}
