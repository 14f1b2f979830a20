#pragma once
#include <QString>
// Online play: what the end of a round uses of it.

// Speaks "Disconnecting" and drops the game link (or defers the drop while input is busy).
void IPLinkPrepareDrop(bool flag);

// The Online menu's commands.
void ClickOnlinePrefs();
void ClickOnlineDirectConnect();
void ClickOnlineDirectGuest();
void ClickOnlineFind();
void ClickOnlineStatus();

// The online AutoPilot: true plays the local side while the online game lasts; false ends the running loop
// after its current pass.
void OnlineAutoLoop(bool start);
// The first deal of an online session: the host's once it has accepted the guest, the guest's once it has
// confirmed the host's "DF".
void DoFirstOnlineDeal();
// The guest's side of the host's first deal ("DF" with the seed).
void IPFirstDealOffered(const QString& data);
// The chat: a line into the history (1 sent, 2 received) and the history into the online window.
void ChatUpdate(int direction, const QString& text);
void ChatShow();
