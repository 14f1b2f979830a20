#pragma once
// Connecting as host and as guest: what the forum window calls of it.

// Hosts a game: posts this player in the forum and waits for a guest.
void ConnectAsHost();
// Connects to the host chosen in the forum's host list.
void ConnectAsGuest();
