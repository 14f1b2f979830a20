#pragma once
// The state of the forum client (forum.h).
#include <QString>

struct ForumState {
    QString ForumEndpoint;         // the forum of the current listing: an FTP location or a shared folder
    QString OwnHostFile;           // this player's own announcement, built by FTPAddHost
    bool ForumSessionOpen = false; // OPEN was sent to Lobbyhost
    bool HostRequestPending = false;
    int LinkPort = 54001;          // the game's port written into the announcement (forum hosts use 54001)
    QString PeerAddress;           // output of IPDecodeFiledAddress
    int DecodedPort = 54001;
    // What the online settings give (their reading is not built yet).
    QString OnlineName = QStringLiteral("Name Withheld");
    QString PrivateServer;
    int OnlinePrivate = 0;
    QString OnlineDirectHost;      // the address first shown in the Direct Guest window
    int OnlineIPPort = 54001;      // the port of Direct Host, and first shown in the Direct Guest window
    bool OnlineMinDialog = false;  // minimal dialogs: the online boxes that only inform are not shown
};
extern ForumState forum;
