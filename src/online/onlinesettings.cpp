#include "online/onlineprefsstate.h"
#include "online/onlinesettings.h"

#include "game/scoring/playersstate.h"
#include "online/link.h"
#include "platform/errors.h"
#include "platform/secretkeeper.h"
#include "prefs/options.h"
#include "prefs/optionsstate.h"
#include "shell/secrets.h"

OnlineSettingsState onlineSettings;

namespace {
const QString kPasswordValue = QStringLiteral("PrivateServerPassword");

const QString kPreSafe = QStringLiteral("-PreSafe");

// The player whose password a section holds: a preferences backup ("<player>-PreSafe") keeps none of its own.
QString PasswordOwner(const QString& section) {
    return section.endsWith(kPreSafe) ? section.chopped(kPreSafe.size()) : section;
}

// The keeper's name for a player's forum password.
QString KeeperName(const QString& player) { return QStringLiteral("PrivateServer/") + player; }

// A location that names an account and waits for its password: "host[/folder]:account".
bool NamesAccount(const QString& location) {
    return location.contains(QLatin1Char(':')) && ForumPasswordStart(location) < 0;
}

void ShowAutopilotItem() {
    if (linkHooks.showAutopilotItem) linkHooks.showAutopilotItem(onlineSettings.OnlineAutoPilotEnable);
}

// Takes the copies out of the settings store: the player's own and its backup's (older runs wrote both).
void DropStoredPasswords(const QString& owner, bool ownToo = true) {
    for (const QString& section : {owner, owner + kPreSafe}) {
        if (!ownToo && section == owner) continue;
        if (!IniReadString(section, kPasswordValue, QString()).isEmpty())
            IniDeleteValue(kBaseSection, section, kPasswordValue);
    }
}

bool KeepForumPassword(const QString& owner, const QString& password) {
    if (KeepSecret(KeeperName(owner), QStringLiteral("Rev Orari: forum password of ") + owner, password) !=
        SecretAnswer::Done)
        return false;
    onlineSettings.ForumPasswordKept = password;
    DropStoredPasswords(owner);
    return true;
}

// The password of the player's forum: from the Secret Service, else from the player's own section (the store is
// readable by the user alone). A password the store still holds moves to the Secret Service when one answers.
// location: the forum location read, for a backup read back in place of the player's section.
QString ReadForumPassword(const QString& section, const QString& location) {
    OnlineSettingsState& s = onlineSettings;
    const QString owner = PasswordOwner(section);
    QString password;
    const SecretAnswer a = LookUpSecret(KeeperName(owner), password);
    s.ForumPasswordKept = a == SecretAnswer::Done ? password : QString();
    if (a == SecretAnswer::Done) {
        DropStoredPasswords(owner);
        return password;
    }
    password = IniReadString(owner, kPasswordValue, QString());
    if (password.isEmpty() && owner != section) password = IniReadString(section, kPasswordValue, QString());
    // The backup read back while the player's section is being replaced: the password this run holds for it.
    if (password.isEmpty() && owner != section && ForumLocationWithoutPassword(s.PrivateServer) == location)
        password = ForumLocationPassword(s.PrivateServer);
    if (!password.isEmpty() && a == SecretAnswer::NotFound && KeepForumPassword(owner, password)) return password;
    s.ForumPasswordUnread = a == SecretAnswer::NoKeeper && password.isEmpty();
    return password;
}

void SaveForumPassword(const QString& section, const QString& password) {
    OnlineSettingsState& s = onlineSettings;
    // A backup keeps no copy: the player's own (in the Secret Service or in the player's section) is the one.
    if (PasswordOwner(section) != section) return;
    if (password.isEmpty()) {
        DropStoredPasswords(section);
        // A keeper that could not be asked at reading may hold one still: it stays for a run that reaches it.
        if (s.ForumPasswordUnread) return;
        if (!s.ForumPasswordKept.isEmpty() && ForgetSecret(KeeperName(section)) == SecretAnswer::Done)
            s.ForumPasswordKept.clear();
        return;
    }
    if (password == s.ForumPasswordKept) {
        DropStoredPasswords(section);
        return;
    }
    if (KeepForumPassword(section, password)) return;
    s.ForumPasswordKept.clear();
    IniWriteString(section, kPasswordValue, password, password + QStringLiteral("X"));
    DropStoredPasswords(section, false);
}
}  // namespace

QString ForumLocationWithoutPassword(const QString& location) {
    const int at = ForumPasswordStart(location);
    return at < 0 ? location : location.left(at - 1);
}

QString ForumLocationPassword(const QString& location) {
    const int at = ForumPasswordStart(location);
    return at < 0 ? QString() : location.mid(at);
}

QString ForumLocationWithPassword(const QString& location, const QString& password) {
    if (password.isEmpty() || !NamesAccount(location)) return location;
    return location + QLatin1Char(':') + password;
}

void OnlineOptionsRead() {
    Guard("Commcode:OnlineOptionsRead", [] {
        OnlineSettingsState& s = onlineSettings;
        const QString P = players.PlayerName;
        const QString server = IniReadString(P, QStringLiteral("PrivateServer"), QString());
        s.OnlineName = IniReadString(P, QStringLiteral("OnlineName"), QStringLiteral("Name Withheld"));
        s.OnlineDirectHost = IniReadString(P, QStringLiteral("OnlineDirectHost"), s.OnlineDirectHost);
        s.OnlineIPPort = IniReadLong(P, QStringLiteral("OnlineIPPort"), 54001);
        if (s.OnlineIPPort < 1 || s.OnlineIPPort > 65535) s.OnlineIPPort = 54001;
        s.OnlineMinDialog = IniReadInteger(P, QStringLiteral("OnlineMinDialog"), 0) != 0;
        s.OnlinePrivate = IniReadInteger(P, QStringLiteral("OnlinePrivate"), 0) != 0;
        s.OnlineAutoPilotEnable = IniReadInteger(P, QStringLiteral("OnlineAutoPilotEnable"), 0) != 0;
        ShowAutopilotItem();
        onlinePrefs.SavedOnlinePrefs = IniReadLong(P, QStringLiteral("OnlinePrefs"), 0);
        onlinePrefs.OnlineRulePrefs = onlinePrefs.SavedOnlinePrefs;
        // A location stored with its password in it (an older store) is read as it stands; the next save moves
        // the password to its keeper.
        s.ForumPasswordUnread = false;
        s.ForumPasswordKept.clear();
        s.PrivateServer = NamesAccount(server) ? ForumLocationWithPassword(server, ReadForumPassword(P, server)) : server;
    });
}

void OnlineOptionsSave() {
    Guard("Commcode:OnlineOptionsSave", [] {
        const OnlineSettingsState& s = onlineSettings;
        const QString P = players.PlayerName;
        if (IsShutdownMarker(P)) return;
        const QString location = ForumLocationWithoutPassword(s.PrivateServer);
        const QString x = QStringLiteral("X");
        IniWriteString(P, QStringLiteral("PrivateServer"), location, location + x);
        IniWriteString(P, QStringLiteral("OnlineName"), s.OnlineName, s.OnlineName + x);
        IniWriteString(P, QStringLiteral("OnlineDirectHost"), s.OnlineDirectHost, s.OnlineDirectHost + x);
        IniWrite(P, QStringLiteral("OnlineIPPort"), s.OnlineIPPort, -1);
        IniWrite(P, QStringLiteral("OnlineMinDialog"), s.OnlineMinDialog ? 1 : 0, 0);
        IniWrite(P, QStringLiteral("OnlinePrivate"), s.OnlinePrivate ? 1 : 0, 0);
        IniWrite(P, QStringLiteral("OnlineAutoPilotEnable"), s.OnlineAutoPilotEnable ? 1 : 0, 0);
        IniWrite(P, QStringLiteral("OnlinePrefs"), onlinePrefs.SavedOnlinePrefs, -1);
        SaveForumPassword(P, ForumLocationPassword(s.PrivateServer));
    });
}
