#pragma once
// Online play: what the game's round control uses of it.

struct OnlineState {
    bool OnlineGame = false;  // an online game is in progress
};
extern OnlineState online;

// Speaks "Disconnecting" and drops the game link (or defers the drop while input is busy).
void IPLinkPrepareDrop(bool flag);
