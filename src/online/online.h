#pragma once
// Online play: what the end of a round uses of it.

// Speaks "Disconnecting" and drops the game link (or defers the drop while input is busy).
void IPLinkPrepareDrop(bool flag);
