#pragma once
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
