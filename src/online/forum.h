#pragma once
// The forum client: lists the forum's announcements into the host list, posts, reserves, reinstates and removes
// announcement files, and closes the forum session. An endpoint beginning "ftp." is an FTP forum reached through
// Lobbyhost over the local link; any other is a shared folder the game works in itself.
#include <QString>

#include "online/forumstate.h"
#include "online/onlinesettingsstate.h"

// Lists the forum into the host list and shows it; on failure prints an error line into the online window.
void FTPGetHostList(bool keepLog);
// Starts Lobbyhost through the local link and sends OPEN with the endpoint.
void FTPOpen();
// Builds OwnHostFile and posts it; true when posted.
bool FTPAddHost();
// Renames the named announcement to its reserved twin; true when reserved.
bool FTPReserveHost(const QString& fileName);
// Renames the twin back to the named announcement; true when reinstated.
bool FTPReInstateHost(const QString& fileName);
// Removes this player's own announcement or its twin (and on every forum the twin as well).
void FTPRemoveHost(const QString& fileName);
// Withdraws this player's announcement (and its reserved twin) when it has one, closes the session and ends
// Lobbyhost.
void FTPClose();
// The name with its last four characters replaced by ".tvp".
QString FTPBackupName(const QString& fileName);
// Decodes an address written in an announcement name (digits, "d" or "." for dots, then "c", ":" or "X" and
// the port); sets PeerAddress and, when port digits follow, DecodedPort.
QString IPDecodeFiledAddress(const QString& text);

// The forum of a listing: the private one when OnlinePrivate is 1, else the installation's default.
QString ChooseForumEndpoint();
// The installation's default forum: the setting "DefaultForum" of the "Rev Orari" section, by default this one
// (its account is public, shared by every installation; the password is masked like any other all the same).
inline constexpr const char* kBuiltInForumEndpoint = "ftp.velmorand.net/forum/tavoline:tavoline:rv4rum";
// The default forum in force.
QString DefaultForumEndpoint();
// The endpoint names an FTP forum: it begins with "ftp." exactly.
bool IsFtpEndpoint(const QString& endpoint);
// An online name that may go into an announcement: 1 to 20 letters, digits, blanks, "-" or "_" (the rule of
// online/forumnames.h, which Lobbyhost keeps too).
bool IsValidOnlineName(const QString& name);
// An announcement file name of this game: "<address>c<port>X<online name>" and the extension (".tvh", ".tvp").
bool IsAnnouncementFile(const QString& name, const QString& extension = QStringLiteral(".tvh"));
// The line a listing prints when the FTP server offers no TLS for the login (the password is then never sent).
inline const QString kNoTlsLine = QStringLiteral(
    "The Forum Server offers no encrypted connection (TLS), so your forum password was not sent. Please ask its "
    "keeper to offer TLS, or choose another forum.");
// Waits for Lobbyhost's reply to the last command (the online window's Cancel and a lost link end it too).
void WaitForForumReply();
