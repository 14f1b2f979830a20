/*
 * Takes a link from the player's request to the start of the handshake, for the host and for the
 * guest. The host listens, announces itself in the forum or tells the player its address, and is
 * then kept listening by a timer that polls the socket. The guest turns a typed or announced host
 * into an address, connects, and spins the event loop until the socket's state, the window or the
 * clock ends the wait. The socket's event handlers run inside that wait and share onlineLink,
 * commForm, forum and hostList with it, so flags are set before the call that may lead to an
 * event. Connecting, closing and failing all come back through these handlers, which decide by
 * side and game state whether to go on, listen again or disconnect.
 */
#include "online/connect.h"

#include <QDialog>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>

#include "game/scoring/playersstate.h"
#include "media/sound.h"
#include "online/addresses.h"
#include "online/commform.h"
#include "online/forum.h"
#include "online/onlinesettingsstate.h"
#include "online/hostlist.h"
#include "online/link.h"
#include "online/linksocket.h"
#include "online/online.h"
#include "online/onlineprefs.h"
#include "online/wirecodes.h"
#include "platform/errors.h"
#include "prefs/dialog/configstate.h"
#include "prefs/options.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "table/statusbar.h"

ConnectState connection;

namespace {
const QString kCrLfText = QStringLiteral("\r\n");

// Tells the player something with OK as the one button, so the answer is of no interest and is
// dropped.
void Box(const QString& text, const QString& title) {
    ShowMessage(text, 2, QStringLiteral("OK"), {}, {}, {}, 1, title);
}

// The hook may be unset, in which case nothing happens; MenusEnable below follows the same rule.
void CheckButtons() {
    if (linkHooks.checkOnlineButtons) linkHooks.checkOnlineButtons();
}

void MenusEnable(bool on) {
    if (linkHooks.onlineMenusEnable) linkHooks.onlineMenusEnable(on);
}

// Hides the window without unloading it, which is enough for a modal ShowCommForm to return.
void HideCommForm() {
    if (CommForm* form = CommFormWindow()) form->hide();
}

// The typed host's address: a literal as it stands, a name looked up (bounded by the connection's wait).
QString ResolveHost(const QString& typed) {
    QHostAddress literal;
    // A literal needs no name service and returns at once, in Qt's own spelling of it.
    if (literal.setAddress(typed)) return literal.toString();
    bool done = false;
    QString found;
    // The lookup's callback writes to locals of this function. It is bound to this object, which
    // is destroyed on return, so an answer that comes after the time limit is not delivered to
    // variables that are gone.
    QObject context;
    QHostInfo::lookupHost(typed, &context, [&](const QHostInfo& info) {
        // An address of the IPv4 world first: a host listening on both answers either.
        for (const QHostAddress& a : info.addresses())
            if (found.isEmpty() && a.protocol() == QAbstractSocket::IPv4Protocol) found = a.toString();
        // Without an IPv4 address the first one of the other kind is taken, so a host known by
        // IPv6 alone can still be reached.
        if (found.isEmpty() && !info.addresses().isEmpty()) found = info.addresses().first().toString();
        done = true;
    });
    qint64 start = 0;
    // Mode 1 marks the start and mode 2 reads the milliseconds since. The wait has to let events
    // run, because the lookup's answer arrives through the event loop. After 10 seconds, or when
    // the lookup fails, the result is empty, which ConnectAsGuest reports as an invalid address.
    IPElapsedTime(1, start);
    while (!done && IPElapsedTime(2, start) < 10000) SleepInEvents(5);
    return found;
}

// handle: the timer that ticks the host-waiting timer while it is enabled
QPointer<QTimer> hostTimer;
}  // namespace

// Replaces one for one, so the length stays the same: "Ann~" becomes "Ann?". Codes 32 to 255 other
// than "~" pass unchanged.
QString LinkSafeText(const QString& text) {
    QString safe;
    for (QChar c : text) safe += (c.unicode() < 32 || c.unicode() > 255 || c == QLatin1Char('~')) ? QLatin1Char('?') : c;
    return safe;
}

// Unprintable characters are skipped without counting towards the 40. The blanks at the ends are
// cut only afterwards, so they do count: 5 leading blanks and 40 letters give 35 letters.
QString PeerDisplayText(const QString& text) {
    QString shown;
    for (QChar c : text)
        if (c.isPrint() && shown.size() < 40) shown += c;
    return shown.trimmed();
}

bool DefaultOnlineName(bool check) {
    return GuardOr("Commcode:DefaultOnlineName", false, [&] {
        // The word "UNDEFINED" counts as no name, just like an empty text.
        if (onlineSettings.OnlineName == QLatin1String("UNDEFINED") || onlineSettings.OnlineName.isEmpty()) {
            onlineSettings.OnlineName = WS_GetLocalHostName();
            // Stored under the player's own section, so each player name keeps its own online
            // name. The last argument is the name with an "X" before it and so can't equal the
            // value being written.
            IniWriteString(players.PlayerName, QStringLiteral("OnlineName"), onlineSettings.OnlineName,
                           QStringLiteral("X") + onlineSettings.OnlineName);
        }
        // Without check the answer is true even if the name is still empty; a caller that needs a
        // name must pass true.
        if (!check || !onlineSettings.OnlineName.isEmpty()) return true;
        Box(QStringLiteral("Your online name is not defined."), QStringLiteral("Online Configuration Error"));
        if (linkHooks.configureAtPage) linkHooks.configureAtPage(panelOnline);
        return false;
    });
}

// ---------------------------------------------------------------- hosting

void ConnectAsHost() {
    // The two ways differ in their order. The forum host listens first and announces itself
    // afterwards; the direct host is asked first and listens only after OK. Both end in the
    // host-waiting timer.
    Guard("Commcode:ConnectAsHost", [] {
        OnlineLinkState& l = onlineLink;
        const bool viaForum = commForm.HostConnectMode == 2;
        if (viaForum) {
            // The three buttons are off while the announcement is made, so that no second request
            // can be started from the window in the meantime.
            SetCommButton(cbConnect, buttonEnabled, false);
            SetCommButton(cbSend, buttonEnabled, false);
            SetCommButton(cbBeHost, buttonEnabled, false);
            hostList.SelectedHost = 0;
            l.LinkPort = forum.LinkPort;  // the forum hosts' port, 54001 (tests take a free one)
        } else {
            l.LinkPort = onlineSettings.OnlineIPPort;
        }
        IPReset();
        onlineLink.DropNoticeShown = false;
        // Set after IPReset, because a reset of the link forgets the side.
        l.OnlineSide = 1;
        forum.DecodedPort = l.LinkPort + 1;
        bool outcome = true;
        if (viaForum) {
            // Listening comes before the announcement, so a guest who picks the new entry finds
            // the port already open. Whether it worked is read from the socket's state.
            IPListen(l.LinkPort);
            if (GameSocket().State() != sckListening) {
                IPClose();
                return;
            }
            l.OnlineSide = 1;
            SpeakOut(1, QStringLiteral("Creating host reservation."));
            outcome = FTPAddHost();
        }
        // Only the forum way can get here, since outcome stays true for a direct host. The box
        // appears only if the host request is still pending; otherwise the attempt ends silently.
        if (!outcome) {
            if (forum.HostRequestPending)
                Box(QStringLiteral("Please try again"), QStringLiteral("Problem Initiating Connection"));
            // Nothing was announced: the port listened on is given up again.
            IPClose();
            SetCommButton(cbConnect, buttonEnabled, true);
            SetCommButton(cbSend, buttonEnabled, true);
            SetCommButton(cbBeHost, buttonEnabled, true);
            return;
        }
        GetIPAddresses();
        connection.OwnLinkIdentity = WS_GetLocalHostName() + QStringLiteral(" (") + addresses.PublishedIPAddress +
                                     QLatin1Char(':') + QString::number(l.LinkPort) + QLatin1Char(')');
        GoDoEvents();
        if (viaForum) {
            l.Hosting = true;
            CheckButtons();
            FTPGetHostList(false);
            SetCommButton(cbBeHost, buttonEnabled, true);
            // If the request is no longer pending after the listing, neither the button layout nor
            // the host-waiting timer follows.
            if (!forum.HostRequestPending) return;
            SetButtonPositions();
        } else {
            GetIPAddresses();
            // With two different addresses both are shown: a guest on the same network needs the
            // local one, a guest from outside the public one.
            const QString block = addresses.SingleIPAddress
                                      ? QStringLiteral("IP Address: ") + addresses.LocalIPAddress
                                      : QStringLiteral("Local IP Address: ") + addresses.LocalIPAddress + kCrLfText +
                                            QStringLiteral("Public IP Address: ") + addresses.PublicIPAddress;
            const QStringList lines = {QStringLiteral("You will be listening to..."),
                                       QStringLiteral("Port: ") + QString::number(l.LinkPort),
                                       block,
                                       QString(),
                                       QStringLiteral("Press \"OK\" and you will be notified "),
                                       QStringLiteral(" when your guest joins you."),
                                       QString(),
                                       QStringLiteral("NOTE: You must press \"OK\" before"),
                                       QStringLiteral("your guest attempts to connect.")};
            const int answer = ShowMessage(lines.join(kCrLfText), 2, QStringLiteral("Withdraw"), QStringLiteral("OK"),
                                           {}, {}, 2,
                                           QStringLiteral("Wait For ") + kProgramTitle + QStringLiteral(" Guest (Direct)"));
            // Answer 2 is OK, the second button; any other answer counts as Withdraw. Nothing
            // listens yet at this point, so giving the side back is all there is to undo.
            if (answer != 2) {
                l.OnlineSide = 0;
                return;
            }
            IPListen(l.LinkPort);
            if (GameSocket().State() != sckListening) {
                IPClose();
                return;
            }
            l.OnlineSide = 1;
            l.Hosting = true;
            SetButtonPositions();
            CheckButtons();
        }
        RunHostWaitingTimer(true);
        RedrawStatusBar(true);
    });
}

bool Winsock_ConnectionRequest() {
    return GuardOr("Icons:Winsock_ConnectionRequest", false, [] {
        // The listening socket stops listening as it takes the guest, so a second one is refused.
        return GameSocket().State() != sckClosed;
    });
}

void ListenAgainAsHost() {
    Guard("Commcode:ListenAgainAsHost", [] {
        // The port is carried over IPClose by hand, so the host comes back on the number its
        // guests were told, whatever the closing does to LinkPort.
        const int port = onlineLink.LinkPort;
        IPClose();
        onlineLink.LinkPort = port;
        // The notice flag belongs to one guest's stay; cleared here, the departure of the next one
        // can be told again.
        onlineLink.DropNoticeShown = false;
        // The reset of the link forgets the side; a waiting host stays one.
        if (IPListen(port)) onlineLink.OnlineSide = 1;
    });
}

void HostWaitingTimer_Timer() {
    Guard("Icons:HostWaitingTimer_Timer", [] {
        OnlineLinkState& l = onlineLink;
        // Noted first, so the next second is counted from the start of this tick and not from its
        // end.
        connection.HostWaitingLastTick = ProgramMs();
        const int state = GameSocket().State();
        // Only a closed or failed socket is opened again. One that listens or already has a guest
        // is left alone.
        if (state == sckClosed || state == sckError) {
            const int port = l.LinkPort;
            IPClose();
            l.LinkPort = port;
            if (GameSocket().Listen(static_cast<quint16>(port))) {
                l.OnlineSide = 1;
            } else {
                // Switched off before the box opens, since events keep running under it and the
                // poll must not start another tick.
                l.HostWaitingTimerEnabled = false;
                Box(QStringLiteral("A port error has occured.") + kCrLfText + kCrLfText +
                        QStringLiteral("You are no longer connected."),
                    QStringLiteral("Can No Longer Listen."));
                IPLinkDisconnect(false);
                l.Hosting = false;
                RunHostWaitingTimer(false);
                return;
            }
        }
        // The tag swings between 1 and -1, one step a tick, so a full blink takes two ticks, about
        // two seconds.
        l.HostWaitingTag = -l.HostWaitingTag;
        DrawButtonUp(statusbar.ChatButtonIndex);
        RefreshStatusBar();
        GoDoEvents();
        // The poll cleared this flag before calling. Setting it only after GoDoEvents keeps a tick
        // from starting inside another.
        l.HostWaitingTimerEnabled = true;
    });
}

void RunHostWaitingTimer(bool run) {
    if (!run) {
        onlineLink.HostWaitingTimerEnabled = false;
        // The timer may not exist yet, or may be gone with the socket that owns it; the QPointer
        // is null in both cases.
        if (hostTimer) hostTimer->stop();
        return;
    }
    onlineLink.HostWaitingTag = 1;
    onlineLink.HostWaitingTimerEnabled = true;
    connection.HostWaitingLastTick = ProgramMs();
    // Made and connected once, then only restarted; a second connect would run the poll twice per
    // timeout. As a child of the socket it is deleted with it, and the QPointer then lets a new
    // one be made.
    if (!hostTimer) {
        hostTimer = new QTimer(&GameSocket());
        // Ticks on the program's clock: the poll looks at it often, the tick comes once a second of it.
        QObject::connect(hostTimer, &QTimer::timeout, [] {
            // The poll stops itself once hosting has ended, so code that merely clears Hosting
            // need not know about the timer.
            if (!onlineLink.Hosting) {
                hostTimer->stop();
                onlineLink.HostWaitingTimerEnabled = false;
                return;
            }
            if (!onlineLink.HostWaitingTimerEnabled || message.MessageShowing) return;
            // With a look every 50 ms, a tick comes at the first look at which 1000 ms or more
            // have passed. A look at 980 ms does nothing, the one at 1030 ms ticks.
            if (ProgramMs() - connection.HostWaitingLastTick < 1000) return;
            onlineLink.HostWaitingTimerEnabled = false;
            HostWaitingTimer_Timer();
        });
    }
    hostTimer->start(50);
}

// ---------------------------------------------------------------- the guest

bool InternetAttemptConnect() {
    if (connection.InternetCheck) return connection.InternetCheck();
    // Only the state of this machine's interfaces is read and nothing is sent, so true means that
    // a network is there, not that the host can be reached.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (!e.ip().isLinkLocal() && !e.ip().isLoopback()) return true;
    }
    return false;
}

// Works in three steps: find the numeric address, start the connection, then wait in a loop that
// lets events run. On success it merely returns; the handshake is sent by Winsock_Connect, which
// the socket's event calls. The ways out that give up put the pointer back or leave that to the
// handler that ended the attempt.
void ConnectAsGuest(const QString& address, const QString& port) {
    Guard("Commcode:ConnectAsGuest", [&] {
        OnlineLinkState& l = onlineLink;
        SetMousePointer(ptWaiting);
        IPReset();
        onlineLink.DropNoticeShown = false;
        // Counts the boxes of this attempt only, so the first one says "not responding" and later
        // ones "still not responding".
        connection.ConnectTimeouts = 0;
        l.Hosting = false;
        l.LinkPort = onlineSettings.OnlineIPPort;
        bool numeric = false;
        const int typedPort = port.trimmed().toInt(&numeric);
        // A blank or non-numeric port leaves DecodedPort as it is. The forum passes an empty one
        // and gets its port from the announcement below.
        if (numeric) forum.DecodedPort = typedPort;
        const bool fromForum = commForm.GuestConnectMode >= 2;
        QString remote;
        if (fromForum) {
            // An announcement's name carries its address and port.
            IPDecodeFiledAddress(address);
            // The host list counts from 1, and 0 means that none is chosen. A port listed for the
            // chosen host goes before the one decoded from the announcement's name.
            if (hostList.SelectedHost >= 1 && hostList.HostPorts[hostList.SelectedHost] > 0)
                forum.DecodedPort = hostList.HostPorts[hostList.SelectedHost];
            if (!forum.PeerAddress.isEmpty()) remote = ResolveHost(forum.PeerAddress);
        } else {
            // A typed address is an address or a name to look up, never an announcement.
            forum.PeerAddress = address.trimmed();
            if (!forum.PeerAddress.isEmpty()) remote = ResolveHost(forum.PeerAddress);
        }
        // Covers an address left empty as well as a name that could not be looked up. A forum
        // entry that leads nowhere is also taken off the list, and the list is fetched again.
        if (remote.isEmpty()) {
            SetMousePointer(ptNormal);
            Box(QStringLiteral("The IP address is not valid."), QStringLiteral("Invalid IP Address"));
            if (fromForum && hostList.SelectedHost >= 1) {
                FTPRemoveHost(hostList.HostFiles[hostList.SelectedHost]);
                ClearLogBox();
                FTPGetHostList(true);
            }
            return;
        }
        // A host beyond this machine needs a network to reach it by.
        if (!QHostAddress(remote).isLoopback() && !InternetAttemptConnect()) {
            // The direct guest's window goes before the box opens, while the forum window stays
            // and gets its host list drawn again afterwards.
            if (commForm.CommFormMode == 1) CloseCommForm();
            SetMousePointer(ptNormal);
            Box(QStringLiteral("Cannot connect to the Internet."), QStringLiteral("Connection Failure"));
            if (fromForum && CommFormWindow()) HostListDisplay();
            return;
        }
        // Set before connecting, because Winsock_Connect begins the handshake only for side 2 and
        // Winsock_Error tells a failed attempt from a lost opponent by it.
        l.OnlineSide = 2;
        connection.ConnectedAddress = forum.PeerAddress;
        if (GameSocket().State() != sckClosed) IPClose();
        PointToCommButton(cbCancel);
        const int hostPort = forum.DecodedPort;
        // Cleared before the attempt starts, since Winsock_Error sets it on a refusal and the loop
        // below reads it.
        l.ConnectRefused = false;
        // The guest uses the port after the host's at its own end: host port 54001 goes with
        // 54002. The limit of 65534 keeps that second number within 65535; one more would wrap to
        // 0 in a quint16.
        const bool portOk = hostPort >= 1 && hostPort <= 65534 &&
                            GameSocket().Connect(remote, static_cast<quint16>(hostPort),
                                                 static_cast<quint16>(hostPort + 1));
        if (!portOk) {
            CloseCommForm();
            SetMousePointer(ptNormal);
            l.OnlineSide = 0;
            // Names the guest's own port, the host's plus one, as that is the one that could not
            // be opened.
            Box(QStringLiteral("IP Port ") + QString::number(hostPort + 1) +
                    QStringLiteral(" is reported as being in use."),
                QStringLiteral("Cannot Open Port"));
            return;
        }
        qint64 start = 0;
        IPElapsedTime(1, start);
        if (commForm.GuestConnectMode == 2 && commForm.CommFormActive) {
            ClearLogBox();
            PrintLogLine(QStringLiteral("Connecting to \"") + hostList.HostNames[hostList.SelectedHost] +
                         QStringLiteral("\"..."));
            commForm.GuestConnectMode = 3;
        }
        // The state is polled, but it changes only through events. SleepInEvents at the end of
        // each pass lets them in, so the socket's handlers run inside this loop and the next pass
        // sees what they did.
        for (;;) {
            const int state = GameSocket().State();
            // Looked at before the window, because Winsock_Connect hides the window on success and
            // that must not be taken for the player giving up.
            if (state == sckConnected) {
                MenusEnable(false);
                return;
            }
            if (state == sckClosed || commForm.GuestConnectMode == 2) return;
            if (!commForm.CommFormActive) {
                // The window was closed: the attempt ends with it.
                commForm.GuestConnectMode = 0;
                IPClose();
                SetMousePointer(ptNormal);
                return;
            }
            // A refusal is an answer already, so it ends the wait at once instead of after the 10
            // seconds.
            if (IPElapsedTime(2, start) > 10000 || l.ConnectRefused) {
                SetMousePointer(ptNormal);
                // A forum host gets no second chance: its entry is removed, the list is fetched
                // anew, and mode 0 makes the window a plain list again.
                if (commForm.GuestConnectMode == 3) {
                    ClearLogBox();
                    Box(QStringLiteral("\"") + hostList.HostNames[hostList.SelectedHost] +
                            QStringLiteral("\" did not respond."),
                        QStringLiteral("Connection Timed Out"));
                    FTPRemoveHost(hostList.HostFiles[hostList.SelectedHost]);
                    FTPGetHostList(true);
                    IPClose();
                    commForm.GuestConnectMode = 0;
                    return;
                }
                // The count is tested before it is raised: 0 at the first box gives no "still", 1
                // at the second gives it.
                const QString still = connection.ConnectTimeouts++ > 0 ? QStringLiteral("still ") : QString();
                const int answer = ShowMessage(forum.PeerAddress + QStringLiteral(" is ") + still +
                                                   QStringLiteral("not responding."),
                                               2, QStringLiteral("Wait"), QStringLiteral("OK"), {}, {}, 2,
                                               QStringLiteral("Connection Timed Out"));
                // Answer 1 is Wait; any other one closes the window and gives up.
                if (answer != 1) {
                    CloseCommForm();
                    IPClose();
                    return;
                }
                SetMousePointer(ptWaiting);
                PointToCommButton(cbCancel);
                IPElapsedTime(1, start);
                continue;
            }
            SleepInEvents(5);
        }
    }, address, port);
}

void Winsock_Connect() {
    Guard("Icons:Winsock_Connect", [] {
        // Only a guest's own attempt goes on into the handshake.
        if (GameSocket().State() != sckConnected || onlineLink.OnlineSide != 2) {
            SetMousePointer(ptNormal);
            return;
        }
        if (commForm.CommFormMode == 1) HideCommForm();
        bool result = true;
        if (commForm.GuestConnectMode == 2) result = FTPReserveHost(hostList.HostFiles[hostList.SelectedHost]);
        if (!result) {
            // Nobody waits at the other end for this guest: the connection goes again.
            IPClose();
            Box(QStringLiteral("Another guest beat you to it."), QStringLiteral("Host No Longer Available"));
            FTPGetHostList(false);
        } else {
            // The peer's address is the connection's.
            forum.PeerAddress = GameSocket().RemoteHost();
            connection.ConnectedAddress = forum.PeerAddress;
            GetIPAddresses();
            connection.OwnLinkIdentity = WS_GetLocalHostName() + QStringLiteral(" (") + addresses.LocalIPAddress +
                                         QLatin1Char(':') + QString::number(onlineLink.LinkPort) + QLatin1Char(')');
            // Encoded once and kept, so the number sent below is the same one this side remembers.
            onlinePrefs.OnlineRulePrefs = OnlinePrefsEncode();
            // The level and name go out ahead of the rules. For a player "Ann~" the text is
            // "4%Ann?%"; 4 is also the highest link level that the first deal settles on.
            IPSend(wcLinkLevel, QStringLiteral("4%") + LinkSafeText(players.PlayerName) + QLatin1Char('%'));
            IPSend(wcRuleWord, QString::number(onlinePrefs.OnlineRulePrefs));
            HideCommForm();
        }
        SetMousePointer(ptNormal);
    });
}

void Winsock_Close() {
    Guard("Icons:Winsock_Close", [] {
        // Asked before anything is touched: when the end is put off, the whole handler runs again
        // later and must find the link's state as it was.
        if (PutOffLinkEnd([] { Winsock_Close(); })) return;
        OnlineLinkState& l = onlineLink;
        // A packet half received when the peer left never comes in full.
        l.PacketCarryOver.clear();
        l.PartialPacketPending = false;
        // A close while this side ends the link (the peer closing on this side's "EX") is part of that end.
        if (l.LinkDropped || LinkTearingDown()) return;
        // A guest that goes before the game begins (declined, or leaving at the agreement) leaves the host
        // waiting as it was.
        if (l.Hosting && !l.OnlineGame) {
            ListenAgainAsHost();
            return;
        }
        // In a game the peer's close is its leaving: told once, and put off while an action runs or a box is open.
        if (l.OnlineGame && l.LinkCloseState != 1) {
            IPLinkDroppedByThem(wcExit);
            return;
        }
        if (l.LinkCloseState != 1 && !l.DropNoticeShown) {
            SpeakOut(0, QStringLiteral("Your opponent has disconnected."));
            // Set before the box, because events run while it is open and a further close or error
            // must not tell the player a second time.
            l.DropNoticeShown = true;
            Box(QStringLiteral("Your opponent has disconnected.") + kCrLfText + kCrLfText +
                    QStringLiteral("You are no longer online."),
                kProgramTitle + QStringLiteral(" - Offline"));
        }
        // Tested again, as the link may have been dropped while the box was open.
        if (!l.LinkDropped) IPLinkDisconnect(false);
    });
}

void Winsock_Error(int number, const QString& description) {
    Guard("Icons:Winsock_Error", [&] {
        // The handler to be run later holds copies of both values, since the parameters are gone
        // by then.
        if (PutOffLinkEnd([number, description] { Winsock_Error(number, description); })) return;
        OnlineLinkState& l = onlineLink;
        if (l.LinkDropped || LinkTearingDown()) return;
        if (l.OnlineSide == 2 && !l.OnlineGame) {
            // A refusal is only noted here. ConnectAsGuest is still waiting and tells the player
            // itself, with the choice to go on or, for a forum host, by removing the entry.
            if (number == sckRefused) {
                l.ConnectRefused = true;
                return;
            }
            CloseMessageBox();
            CloseCommForm();
            Box(QStringLiteral("Cannot communicate with specified host."),
                kProgramTitle + QStringLiteral(" - Cannot Connect"));
        } else {
            CloseMessageBox();
            CloseCommForm();
            // Shares its flag with Winsock_Close, so an error and a close of the same link give
            // one notice between them.
            if (!onlineLink.DropNoticeShown) {
                onlineLink.DropNoticeShown = true;
                Box(QStringLiteral("Can no longer communicate with opponent.") + kCrLfText + kCrLfText +
                        QStringLiteral("You are no longer online."),
                    kProgramTitle + QStringLiteral(" - Offline"));
            }
        }
        if (!l.LinkDropped) IPLinkDisconnect(false);
    }, number, description);
}

// ---------------------------------------------------------------- the Online menu

void ClickOnlineDirectConnect() {
    Guard("Commcode:ClickOnlineDirectConnect", [] {
        // Has to be set before ConnectAsHost, which picks the direct or the forum way by it.
        commForm.HostConnectMode = 1;
        DefaultOnlineName(false);
        SpeakOut(0, QStringLiteral("Online host connection"));
        ConnectAsHost();
    });
}

void ClickOnlineDirectGuest() {
    Guard("Commcode:ClickOnlineDirectGuest", [] {
        commForm.GuestConnectMode = 1;
        // Without a name nothing is opened here; the player has already been told and sent to the
        // Online page.
        if (!DefaultOnlineName(true)) return;
        CommFormSetup(1);
        // Returns only when the window is hidden or unloaded, so the tests below see how the
        // player's visit to it ended.
        ShowCommForm();
        if (commForm.CommFormCancelled || onlinePrefs.GuestAgreement == -1) {
            hostList.SelectedHost = 0;
            SetMousePointer(ptNormal);
        }
    });
}
