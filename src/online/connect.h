#pragma once
// Connecting as host and as guest: listening for a guest, connecting to a host, the game socket's events and
// the host-waiting timer.
#include <QString>

#include "online/connectstate.h"

// Hosts a game: with HostConnectMode 2 posts this player in the forum and listens on 54001; with 1 (Direct
// Host) tells the player the address and port and listens on OnlineIPPort once the player agrees.
void ConnectAsHost();
// Connects to a host: a typed address (a name is looked up) and port, or with GuestConnectMode 2 the chosen
// forum announcement's name and an empty port. Returns when connected or given up.
void ConnectAsGuest(const QString& address, const QString& port);

// This machine has a network to reach other machines by: an interface up and running, not the loopback, with an
// address beyond its own link (what connecting to a host beyond this machine needs). ConnectState::InternetCheck
// answers in its place when set.
bool InternetAttemptConnect();

// The game socket's events.
void Winsock_Connect();
// A guest asks to connect while this copy listens; true accepts it.
bool Winsock_ConnectionRequest();
void Winsock_Close();
void Winsock_Error(int number, const QString& description);
// One tick of the host-waiting timer (once a second while hosting): listens again when the socket was lost and
// blinks the hosting button.
void HostWaitingTimer_Timer();
// Starts and stops the timer that ticks HostWaitingTimer_Timer while HostWaitingTimerEnabled is set.
void RunHostWaitingTimer(bool run);

// The first step of the Online menu's connecting commands: an online name that is not set becomes this
// computer's name, stored at once. With check, a name still empty is told and the Online page opened: false.
bool DefaultOnlineName(bool check);
// Listens again as the waiting host after a guest left or was declined.
void ListenAgainAsHost();
// A peer's name or identity text as this copy shows it: printable characters only, at most 40 of them.
QString PeerDisplayText(const QString& text);
// A name as it may travel in a packet: what the link cannot carry, and "~", become "?".
QString LinkSafeText(const QString& text);
