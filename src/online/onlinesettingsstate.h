#pragma once
// The state of the online settings (onlinesettings.h): the player's online values (the rule words are the
// rule word's own, onlineprefsstate.h).
#include <QString>

struct OnlineSettingsState {
    QString OnlineName = QStringLiteral("Name Withheld");
    // The private forum: host[/folder][:account:password]; the password is whole only in memory.
    QString PrivateServer;
    bool OnlinePrivate = false;  // use PrivateServer in place of the default forum
    QString OnlineDirectHost;    // the address the Direct Guest window first shows
    int OnlineIPPort = 54001;    // Direct Host's port
    bool OnlineMinDialog = false;
    bool OnlineAutoPilotEnable = false;
    // The password the Secret Service holds for the player, as far as this run knows ("": none, or not there).
    QString ForumPasswordKept;
    // The Secret Service did not answer when the settings were read: a save leaves what it keeps alone.
    bool ForumPasswordUnread = false;
};
extern OnlineSettingsState onlineSettings;
