#pragma once
// The game link: packets and delivery levels over the one TCP socket, the dispatcher of received packets, the
// waits and resending that hang on them, and the developer mode's trace.
#include <QString>

#include <functional>

#include "online/linkstate.h"

// ---- Packets and delivery levels ----
// Sends one packet (waiting first for what the level makes outstanding). False when nothing was written: the
// socket is not connected, the link was dropped, or the data cannot travel in a packet. An "AK" at level 2 or
// more is never written and answers true.
bool IPSend(const QString& code, const QString& data);
// The socket's data-arrival event: takes what arrived and hands every complete packet on.
void Winsock_DataArrival();
// Drains the socket once: the arrival event runs when bytes or a complete packet wait. The waits call it.
void ServiceLinkSocket();
// The socket's close or error event while the packets of an arrival are still being handled: end is put off
// until they are (true), so what the peer sent before it went is handled first.
bool PutOffLinkEnd(std::function<void()> end);
// Puts the link back to its start: closes the socket and clears the link's flags (the trace, the resend store,
// the round-trip figure and the wait counters stay).
void IPReset();
// Closes the socket, switches the online autopilot off, resets the link and gives the online menus back.
void IPClose();
// Listens for a guest on the port (0: one the system picks); a failure is told in a box and the socket stays
// closed. True when listening.
bool IPListen(int port);
// The peer broke the protocol: the socket closes at once, the game goes on offline and the player is told why.
void IPProtocolError(const QString& reason);

// ---- The dispatcher ----
// Handles the received packet in ReceivedCode and ReceivedData.
void IPDataReceived();
// Tells the peer whether this copy waits for its move ("TRUE" / "FALSE").
void IPSendMCA(const QString& flag);

// ---- Waits and resending ----
// The level-4 waits for the receipt of the last data packet (resending it) and for the confirmation of the last
// receipt (repeating it); both give up after about 60 s.
void IPAwaitingReceipt();
void IPAwaitingConfirm();
void IPResendData();
// The interval of the level-4 waits and the number of tries before the give-up.
int IPResendInterval();
int IPResendTries();
// The level-0/1 wait for the peer's "AK", with its reminder every 15 s.
void IPWaitForAck();
// Waits up to ms, ending early on the mode's event: 1 the receipt arrived, 2 the confirmation arrived, 3 the peer
// waits for this copy's move and holds none of it yet; 0 waits the time out. Every mode ends once the link is
// gone.
void IPWaitAMoment(int mode, int ms);
// A wait's own stopwatch: mode 1 starts it (start := now) and gives 0, any other mode the ms since its start.
// Every call first spins the event loop once.
qint64 IPElapsedTime(int mode, qint64& start);
// Tells the player that the peer no longer answers and disconnects.
void IPGiveUpWait();

// ---- Developer mode ----
// Records a packet into the trace (only while DevMode is on).
void AddToCommStack(const QString& direction, const QString& sequence, const QString& code, const QString& data);
// The trace text of the newest count entries, oldest first.
QString CommStackString(int count);

// ---- Ending the link ----
// The tear-down every end of the link comes to: the online window, the socket, the own announcement, the forum
// session and the link's state; an online game gives the parked offline game back (not at the program's end).
// Shows "You are no longer online." with showNotice when no offline game was restored.
void IPLinkDisconnect(bool showNotice);
// The peer left ("EX"), declined ("DE") or is another game's host ("WG"): the player is told, and the link is
// torn down, or once the running action ends when the table's input is held.
void IPLinkDroppedByThem(const QString& code);
// The drop that waited for the message box to close: the tear-down, then the notice of how the peer left.
void CompleteBoxDrop();
// This player's drop now: "EX" to the peer in an online game, then the tear-down.
void CompleteOwnDrop(bool showNotice);
// A tear-down is running.
bool LinkTearingDown();
// A drop waits for the running action to end (this player's, the peer's, or one noticed while a box was open).
bool LinkDropHeld();
// The link's end while a drop waits and no game action is on the stack any more (the action's end calls it):
// this player's drop, the peer's, or the box's, with the notice each gives. Nothing while an action runs, a
// tear-down runs, or the box whose closing completes it is open.
void CompleteHeldDrop();
// The online game goes on: false once its link is dropped or a drop waits, so the action that unwinds plays
// nothing more into it.
bool OnlinePlayGoesOn();
// Ends the handling of a received packet.
void CompleteInputProcessing();
// One tick of the timer that keeps the link serviced while a box is open in an online game: false when the
// link is gone or going, the timer stops and the box completes the drop when it closes.
bool EventCatcher_Timer();
// Tests replace the tick's poll: true while the link is there.
using LinkServiceTick = std::function<bool()>;
LinkServiceTick SetLinkServiceTick(LinkServiceTick tick);
// Tests watch the packets: each one as it is written (sent true) or before it is handled (sent false).
using LinkPacketWatch = std::function<void(bool sent, const QString& code, const QString& data)>;
LinkPacketWatch SetLinkPacketWatch(LinkPacketWatch watch);

// What the window lends the link: the online menus, the AutoPilot item's caption, the toolbar's online buttons
// and the preferences window at a page.
struct LinkHooks {
    std::function<void(bool)> onlineMenusEnable;
    std::function<void()> resetAutopilotCaption;
    std::function<void()> checkOnlineButtons;
    std::function<void(int page)> configureAtPage;
    std::function<void(bool)> showAutopilotItem;  // the AutoPilot item offered or not (the online settings)
};
extern LinkHooks linkHooks;

// Tests of the game's rules stand in for the link: send one packet, service the link once (true: drop pending
// or link gone), wait while spinning the event loop. With no stand-in the real link serves.
struct LinkPort {
    std::function<void(const QString& code, const QString& data)> send;
    std::function<bool()> service;
    std::function<void(int mode, int ms)> wait;
};
LinkPort SetLinkPort(LinkPort port);
const LinkPort& CurrentLinkPort();
// The poll of every wait for the peer: true when the wait must end because the link is gone or going (the
// status bar's prompt and the pointer are put back; outside a GameAction a held action's pending drop
// completes). Spins the event loop once.
bool DoIPActionsAndDropPending();
void ClickOnlineChat();
// Ends the online game or the wait as host.
void ClickOnlineDisconnect();
