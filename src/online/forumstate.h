#pragma once
// The state of the forum client (forum.h).
#include <QString>

struct ForumState {
    QString ForumEndpoint;         // the forum of the current listing: an FTP location or a shared folder
    QString OwnHostFile;           // this player's own announcement, built by FTPAddHost
    bool ForumSessionOpen = false; // OPEN was sent to Lobbyhost
    bool HostRequestPending = false;
    int LinkPort = 54001;          // the port forum hosts listen on and announce (54001; tests take a free one)
    QString PeerAddress;           // output of IPDecodeFiledAddress
    int DecodedPort = 54001;
};
extern ForumState forum;
