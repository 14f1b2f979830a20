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
