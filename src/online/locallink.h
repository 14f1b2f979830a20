#pragma once
// The local link to the forum communicator Lobbyhost: the game listens on 127.0.0.1, starts Lobbyhost with the
// game code and the port and gives it a one-time token on its standard input; the first program that connects
// with that token is the link, any other connection is closed unheard. Then one message each way in turn.
#include <QString>

#include "online/locallinkstate.h"

// Listens, starts Lobbyhost and waits until it has connected back with its token. False when the port cannot
// be listened on (Lobbyhost is then not started), when it cannot be started, or when it never connected.
bool LocalIPOpen();
// Listens on the loopback address only; on failure the box "Initialization Failed" and false.
bool LocalIPListen(int port);
// Sends one message once the previous one was answered; on a link that is not connected, closes it and says so.
void LocalIPSend(const QString& message);
// Ends the link and clears its flags (the process is ended by its callers after SHUT).
void LocalIPClose();
// Takes what has arrived from Lobbyhost (the waits call it: a data-arrival handler would not run inside them).
void LocalLinkPoll();
// The link's socket is connected to the verified communicator.
bool LocalLinkConnected();
// Ends the started communicator process, if any, and forgets it.
void EndCommunicator();
// Puts the state back, ending what is open.
void ResetLocalLink();
