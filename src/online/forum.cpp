/*
 * Lists, posts, reserves and removes game announcements on a forum, which is either an FTP server
 * driven by text commands over the local link or a shared folder handled with file calls;
 * IsFtpEndpoint picks the route in each operation. An announcement is a file whose name carries
 * address, port and player name, with ".tvh" while it waits and ".tvp" once reserved.
 * FTPGetHostList sets forum.ForumEndpoint, and the other operations then work on that same forum.
 * Replies arrive through localLink.ForumReply while events keep running, so one operation can
 * start inside another's wait; HeldReply keeps their replies apart. FTPClose withdraws the
 * player's own files before it shuts the communicator down.
 */
#include "online/forum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "online/addresses.h"
#include "online/commform.h"
#include "online/forumnames.h"
#include "online/hostlist.h"
#include "online/linkstate.h"
#include "online/locallink.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/savefile.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"

ForumState forum;

namespace {
const QString kTail = QStringLiteral(" the Forum Server, please try later.");
// A reply that does not come within this time counts as a lost link.
constexpr qint64 kReplyLimitMs = 90000;

// The failure of a forum server that offers no TLS: Lobbyhost sent nothing of the account.
constexpr int kNoTls = 5;

// Joins the parts without checking the name. Each caller has vetted it first, through
// IsAnnouncementFile, IsOwnAnnouncement or, for a new posting, IsValidOnlineName, so a name with a
// slash does not get this far.
QString InFolder(const QString& name) { return forum.ForumEndpoint + QLatin1Char('/') + name; }

// This player's own announcement or its twin: the only names a removal may touch.
bool IsOwnAnnouncement(const QString& name) {
    // The empty test matters: before anything is posted OwnHostFile is empty, and an empty name
    // would otherwise match it and lead a removal to the bare folder path.
    return !forum.OwnHostFile.isEmpty() && (name == forum.OwnHostFile || name == FTPBackupName(forum.OwnHostFile));
}

// Ends a listing that failed. Kind 4 is an error reported by the server, 3 an unusable folder, 1 a
// lost or silent link, kNoTls a server without TLS, and 0 the rest; kind 3, for instance, prints
// "Could not access the Forum Server, please try later." The pointer is reset even when the online
// window is closed, because the listing had changed it.
void FailListing(int kind) {
    if (commForm.CommFormActive && kind == kNoTls) {
        ClearLogBox();
        PrintLogLine(kNoTlsLine);
    } else if (commForm.CommFormActive) {
        ClearLogBox();
        const QString opening = kind == 4   ? QStringLiteral("Error returned from")
                                : kind == 3 ? QStringLiteral("Could not access")
                                : kind == 1 ? QStringLiteral("Lost connection with")
                                            : QStringLiteral("Could not communicate with");
        PrintLogLine(opening + kTail);
    }
    SetMousePointer(96);
}

// A command sent from inside the wait of a conversation further up the stack (a guest taken during a listing, say)
// finds that conversation's reply still to come: it is taken first and given back afterwards, so each reply
// reaches the command that asked for it and only one command is ever outstanding.
class HeldReply {
public:
    HeldReply() {
        if (!localLink.AwaitingReply) return;
        // Returns when the outer reply has come or the wait has given up; in the second case held_
        // is normally empty, which the outer conversation reads as no reply yet.
        WaitForForumReply();
        localLink.AwaitingReply = false;  // come, or given up on: the outer conversation then times out by itself
        held_ = localLink.ForumReply;
        holding_ = true;
        localLink.ForumReply.clear();
    }
    ~HeldReply() {
        // A session ended meanwhile has nobody left to answer.
        if (holding_ && localLink.LocalLinkActive) localLink.ForumReply = held_;
    }
    HeldReply(const HeldReply&) = delete;
    HeldReply& operator=(const HeldReply&) = delete;
    bool Holding() const { return holding_; }

private:
    QString held_;
    bool holding_ = false;
};

// One command and its reply ("" when none came).
QString ForumExchange(const QString& command) {
    // Declared before anything touches ForumReply, since the next line would wipe the outer reply.
    // Its destructor runs after the return value has been copied, so giving the held reply back
    // does not alter this command's result.
    HeldReply outer;
    localLink.ForumReply.clear();
    LocalIPSend(command);
    WaitForForumReply();
    // AwaitingReply still set after the wait means that the link went or the time ran out, so
    // ForumReply is not looked at.
    if (!localLink.AwaitingReply) return localLink.ForumReply;
    localLink.AwaitingReply = false;  // given up: the next command need not wait for it too
    return {};
}

// Sends SHUT, waits for its answer and ends the communicator.
void ShutCommunicator() {
    // A reply still outstanding is written off, because the conversation it belonged to ends
    // together with the communicator.
    localLink.AwaitingReply = false;
    LocalIPSend(QStringLiteral("SHUT"));
    WaitForForumReply();
    EndCommunicator();
    LocalIPClose();
}
}  // namespace

bool IsFtpEndpoint(const QString& endpoint) { return endpoint.startsWith(QStringLiteral("ftp.")); }

QString DefaultForumEndpoint() {
    return RegistryRead(QStringLiteral("Rev Orari"), QStringLiteral("DefaultForum"),
                        QString::fromLatin1(kBuiltInForumEndpoint));
}

QString ChooseForumEndpoint() { return onlineSettings.OnlinePrivate ? onlineSettings.PrivateServer : DefaultForumEndpoint(); }

// The shared rule works on UTF-8 bytes but counts code points, so 20 accented letters pass
// although they take more than 20 bytes.
bool IsValidOnlineName(const QString& name) { return forumnames::IsOnlineName(name.toUtf8().toStdString()); }

bool IsAnnouncementFile(const QString& name, const QString& extension) {
    return forumnames::IsAnnouncementName(name.toUtf8().toStdString(), extension.toUtf8().toStdString());
}

// Turns "10d0d0d5c54001XAnna.tvh" into "10d0d0d5c54001XAnna.tvp". A name that already ends in
// ".tvp" comes back unchanged, so passing a twin is harmless. The extension is cut by length, not
// checked.
QString FTPBackupName(const QString& fileName) {
    return Guard("Commcode:FTPBackupName", [&] { return fileName.left(fileName.size() - 4) + QStringLiteral(".tvp"); },
                 fileName);
}

QString IPDecodeFiledAddress(const QString& text) {
    return Guard("Commcode:IPDecodeFiledAddress", [&] {
        forum.PeerAddress.clear();
        QString port;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isDigit() && c.unicode() < 128) {
                forum.PeerAddress += c;
            } else if (c == QLatin1Char('.') || c == QLatin1Char('d')) {
                forum.PeerAddress += QLatin1Char('.');
            } else if (c == QLatin1Char(':') || c == QLatin1Char('c') || c == QLatin1Char('X')) {
                port = text.mid(i + 1);
                // One character that is not an ASCII digit discards the whole port. A caller must
                // therefore cut off the "X" and the online name first: "54001XAnna" would yield no
                // port at all.
                for (QChar p : port) {
                    if (!p.isDigit() || p.unicode() >= 128) {
                        port.clear();
                        break;
                    }
                }
                break;
            } else {
                forum.PeerAddress.clear();
                break;
            }
        }
        if (!port.isEmpty()) {
            bool ok = false;
            const int value = port.toInt(&ok);
            // A port outside 1 to 65535 leaves DecodedPort as it was. A caller that must know
            // whether a port was found sets it to 0 beforehand, as HostListAdd does.
            if (ok && value >= 1 && value <= 65535) forum.DecodedPort = value;
        }
        return forum.PeerAddress;
    }, text);
}

// Polls until the reply is in, the link is gone or 90 seconds have passed. It returns nothing: the
// caller tells success by AwaitingReply having become false. Events run during the sleeps, so
// shared state may have changed by the time it returns and must be read again.
void WaitForForumReply() {
    const qint64 start = ProgramMs();
    LocalLinkPoll();
    while (localLink.AwaitingReply && LocalLinkConnected() && ProgramMs() - start < kReplyLimitMs) {
        SleepInEvents(5);
        LocalLinkPoll();
    }
}

// Sends OPEN and returns without waiting for the answer; the loop in FTPGetHostList picks up the
// replies that follow. If the local link did not start, LocalLinkActive stays false, and that is
// how the caller learns of it.
void FTPOpen() {
    Guard("Commcode:FTPOpen", [] {
        LocalIPOpen();
        if (localLink.LocalLinkActive) {
            GoDoEvents();
            forum.ForumSessionOpen = true;
            LocalIPSend(QStringLiteral("OPEN") + forum.ForumEndpoint);
        } else if (commForm.CommFormActive) {
            PrintLogLine(QStringLiteral("Could not access Forum server, please try later."));
        }
    });
}

// Starts a fresh listing: the old rows go, the buttons are disabled while it runs, and the names
// reach HostListAdd one at a time from either kind of forum. ShowHostList is called at the end of
// a listing that succeeded; the failure paths return before it.
void FTPGetHostList(bool keepLog) {
    Guard("Commcode:FTPGetHostList", [&] {
        PointToCommButton(cbCancel);
        forum.ForumEndpoint = ChooseForumEndpoint();
        if (hostList.HostCount > 0) ClearHostList();
        hostList.HostCount = 0;
        hostList.SelectedHost = 0;
        SetCommButton(cbConnect, buttonEnabled, false);
        SetCommButton(cbSend, buttonEnabled, false);
        SetCommButton(cbBeHost, buttonEnabled, false);
        SetMousePointer(98);
        if (!keepLog) ClearLogBox();
        // -1 marks a listing under way with no row yet. HostListAdd turns it into 0 before it
        // counts, and the end of the listing does so when no name was offered.
        hostList.HostCount = -1;
        if (IsFtpEndpoint(forum.ForumEndpoint)) {
            HeldReply outer;
            if (!forum.ForumSessionOpen) {
                FTPOpen();
            } else {
                // The session is already open, so no OPEN is sent. This made-up reply lets the
                // loop start at the "ACCS" step and send CONN directly.
                localLink.ForumReply = QStringLiteral("ACCS");
            }
            if (!localLink.LocalLinkActive) return FailListing(0);
            const qint64 start = ProgramMs();
            qint64 lastReply = start;
            // Each pass handles at most one reply and answers it with the command or ACK that
            // moves Lobbyhost on. A fresh session starts from OPEN; CONN asks for access, LIST for
            // the names, and each name is acknowledged by itself until "<end filelist>".
            for (;;) {
                LocalLinkPoll();
                // Ended by this game from inside the wait (its guest taken, its window closed): nothing to tell.
                if (!localLink.LocalLinkActive && !localLink.Communicator) {
                    SetMousePointer(96);
                    return;
                }
                if (commForm.CommFormCancelled) {
                    ShutCommunicator();
                    return;
                }
                const QString reply = localLink.ForumReply;
                if (reply.isEmpty() || reply == QStringLiteral("ACK")) {
                    // The limit runs from the last real reply, not from the start of the listing,
                    // so a long list may take over 90 seconds in all as long as no single gap
                    // does. A bare ACK does not restart the clock.
                    if (!LocalLinkConnected() || ProgramMs() - lastReply > kReplyLimitMs) return FailListing(1);
                    SleepInEvents(5);
                    continue;
                }
                lastReply = ProgramMs();
                // Emptied before the answer goes out, so that the next pass does not handle the
                // same reply twice.
                localLink.ForumReply.clear();
                if (reply == QStringLiteral("ICON")) {
                    PrintLogLine(QStringLiteral("Establishing Internet connection..."));
                    LocalIPSend(QStringLiteral("ACK"));
                } else if (reply == QStringLiteral("SERV")) {
                    PrintLogLine(QStringLiteral("Connecting to server (typically 10-20 seconds)..."));
                    LocalIPSend(QStringLiteral("ACK"));
                } else if (reply == QStringLiteral("ACCS")) {
                    PrintLogLine(QStringLiteral("Accessing server..."));
                    LocalIPSend(QStringLiteral("CONN"));
                } else if (reply == QStringLiteral("SCAN")) {
                    if (!CommButton(cbSend, buttonEnabled))
                        PrintLogLine(QStringLiteral("Connecting to online directory..."));
                    LocalIPSend(QStringLiteral("ACK"));
                } else if (reply == QStringLiteral("RETR")) {
                    PrintLogLine(commForm.ForumScanned ? QStringLiteral("Rescanning...")
                                                       : QStringLiteral("Retrieving waiting hosts..."));
                    LocalIPSend(QStringLiteral("LIST"));
                } else if (reply == QStringLiteral("FTPFAIL")) {
                    return FailListing(4);
                } else if (reply == QStringLiteral("NOTLS")) {
                    return FailListing(kNoTls);
                } else if (reply == QStringLiteral("<end filelist>")) {
                    // Nothing answers this ACK. Inside another conversation it is not sent at all: Lobbyhost
                    // would take it for that conversation's answer.
                    if (!outer.Holding()) LocalIPSend(QStringLiteral("ACK"));
                    // Cleared by hand: left set, it would make the next command's HeldReply wait
                    // up to 90 seconds for a reply that does not come.
                    localLink.AwaitingReply = false;
                    if (hostList.HostCount == -1) hostList.HostCount = 0;
                    break;
                } else {
                    // Anything that is not a known word is taken as a file name. HostListAdd may
                    // refuse it, but the ACK goes out all the same so that the next name follows.
                    HostListAdd(reply, false);
                    LocalIPSend(QStringLiteral("ACK"));
                }
            }
        } else {
            const QFileInfo folder(forum.ForumEndpoint);
            // The empty endpoint must be stopped here, because QDir takes an empty path as the
            // current directory.
            if (forum.ForumEndpoint.isEmpty() || !folder.isDir() || !folder.isReadable()) return FailListing(3);
            PrintLogLine(commForm.ForumScanned ? QStringLiteral("Rescanning...")
                                               : QStringLiteral("Retrieving waiting hosts..."));
            // The pattern leaves out the ".tvp" twins, so a reserved host is not offered to a
            // second guest.
            const QStringList names =
                QDir(forum.ForumEndpoint, QStringLiteral("*.tvh"), QDir::Name, QDir::Files | QDir::CaseSensitive)
                    .entryList();
            for (const QString& name : names) HostListAdd(name, false);
            if (hostList.HostCount == -1) hostList.HostCount = 0;
        }
        ShowHostList();
    }, keepLog);
}

bool FTPAddHost() {
    return Guard("Commcode:FTPAddHost", [] {
        GetIPAddresses();
        const QString address = addresses.PublishedIPAddress;
        forum.OwnHostFile.clear();
        QString name;
        for (QChar c : address) {
            if (c.isDigit() && c.unicode() < 128) {
                name += c;
            } else if (c == QLatin1Char('.')) {
                name += QLatin1Char('d');
            } else {
                SystemMessage(QStringLiteral("Bad IP address format!"), QString(), sysNoIcon);
                return false;
            }
        }
        // The name becomes part of a file name on the forum: nothing that could make it a path.
        if (!IsValidOnlineName(onlineSettings.OnlineName)) {
            ShowMessage(QStringLiteral("Your online name may hold only letters, digits, blanks, \"-\" and \"_\", "
                                       "at most 20 of them.\r\n\r\nPlease change it in the online preferences."),
                        2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Online Name"));
            return false;
        }
        // Set before the posting is tried, since removal goes by this name and a posting whose
        // reply is lost may still have reached the forum.
        forum.OwnHostFile = name + QStringLiteral("c%1X").arg(forum.LinkPort) + onlineSettings.OnlineName + QStringLiteral(".tvh");
        if (IsFtpEndpoint(forum.ForumEndpoint)) {
            if (!localLink.LocalLinkActive) {
                ShowMessage(QStringLiteral("Your connection has dropped."), 2, QStringLiteral("OK"), {}, {}, {}, 1,
                            QStringLiteral("Connection Lost"));
                return false;
            }
            // The request was dropped before anything was sent, so the name is forgotten as well
            // and no later removal goes looking for it.
            if (!forum.HostRequestPending) {
                forum.OwnHostFile.clear();
                return false;
            }
            const QString reply = ForumExchange(QStringLiteral("ADDH") + forum.OwnHostFile);
            // Tested again because the wait runs events and the player may have withdrawn
            // meanwhile. OwnHostFile is kept here, so that FTPClose can still remove what was
            // posted.
            if (!forum.HostRequestPending) return false;
            if (reply == QStringLiteral("DONE")) return true;
            if (reply == QStringLiteral("FTPFAIL") || reply == QStringLiteral("FAIL")) {
                if (reply == QStringLiteral("FTPFAIL")) {  // Lobbyhost has ended
                    EndCommunicator();
                    LocalIPClose();
                }
                ShowMessage(QStringLiteral("Unable to add host.  Reason Unknown."), 2, QStringLiteral("OK"), {}, {}, {},
                            1, QStringLiteral("Connection Failure"));
                return false;
            }
            // Any other reply ends here, including the empty one ForumExchange returns when none
            // came.
            ShowMessage(QStringLiteral("Your connection has dropped."), 2, QStringLiteral("OK"), {}, {}, {}, 1,
                        QStringLiteral("Connection Lost"));
            return false;
        }
        const QString path = InFolder(forum.OwnHostFile);
        // A file left from an earlier posting under the same name is removed first. The listing
        // goes by file names alone, so the text written here plays no part in it.
        KillFile(path);
        if (!WriteFileWhole(path, ("\"FN=" + forum.OwnHostFile + "\"\r\n").toUtf8())) {
            ShowMessage(QStringLiteral("Unable to add host.  Reason Unknown."), 2, QStringLiteral("OK"), {}, {}, {}, 1,
                        QStringLiteral("Connection Failure"));
            return false;
        }
        return true;
    });
}

namespace {
// An FTP forum uses command and ignores reserve, a shared folder the other way round, so callers
// must keep the two in step: RESV with true, REIN with false. fileName is the ".tvh" name in both
// directions; a ".tvp" name is refused by the check.
bool RenameOnForum(const QString& command, const QString& fileName, bool reserve) {
    if (!IsAnnouncementFile(fileName)) return false;
    if (IsFtpEndpoint(forum.ForumEndpoint)) {
        if (!forum.ForumSessionOpen) return false;
        return ForumExchange(command + fileName) == QStringLiteral("DONE");
    }
    const QString twin = FTPBackupName(fileName);
    // A rename never replaces a file: a second guest finds the announcement gone.
    return reserve ? QFile::rename(InFolder(fileName), InFolder(twin))
                   : QFile::rename(InFolder(twin), InFolder(fileName));
}
}  // namespace

bool FTPReserveHost(const QString& fileName) {
    return Guard("Commcode:FTPReserveHost", [&] { return RenameOnForum(QStringLiteral("RESV"), fileName, true); },
                 fileName);
}

bool FTPReInstateHost(const QString& fileName) {
    return Guard("Commcode:FTPReInstateHost", [&] { return RenameOnForum(QStringLiteral("REIN"), fileName, false); },
                 fileName);
}

// In a shared folder one call deletes both files, and deleting one that is not there does no harm.
// On an FTP forum a call sends REMH for the given name alone, so FTPClose calls it a second time
// for the twin.
void FTPRemoveHost(const QString& fileName) {
    Guard("Commcode:FTPRemoveHost", [&] {
        // Only this player's own announcement is ever removed.
        if (!IsOwnAnnouncement(fileName)) return;
        if (IsFtpEndpoint(forum.ForumEndpoint)) {
            if (!forum.ForumSessionOpen) return;
            ForumExchange(QStringLiteral("REMH") + fileName);
            return;
        }
        // Its reserved twin goes with it, so finished sessions leave nothing behind.
        QFile::remove(InFolder(fileName));
        QFile::remove(InFolder(FTPBackupName(fileName)));
    }, fileName);
}

// The removals have to come before ShutCommunicator, since they need the link and an open session.
// ForumSessionOpen is cleared last for the same reason: FTPRemoveHost returns at once on an FTP
// forum when it is false.
void FTPClose() {
    Guard("Commcode:FTPClose", [] {
        // This player's announcement goes with the session, also once hosting has ended: a game begun from it
        // leaves its reserved twin, and a set-up cancelled midway the posting it had made.
        const bool own = !forum.OwnHostFile.isEmpty();
        if (forum.ForumSessionOpen || localLink.LocalLinkActive) {
            if (localLink.LocalLinkActive) {
                if (own) {
                    FTPRemoveHost(forum.OwnHostFile);
                    FTPRemoveHost(FTPBackupName(forum.OwnHostFile));
                    GoDoEvents();
                }
                ShutCommunicator();
            }
            forum.ForumSessionOpen = false;
        } else if (!IsFtpEndpoint(forum.ForumEndpoint) && own) {
            FTPRemoveHost(forum.OwnHostFile);
        }
    });
}
