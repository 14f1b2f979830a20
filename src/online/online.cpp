#include "online/online.h"

OnlineState online;

void IPLinkPrepareDrop(bool) {
    online.OnlineGame = false;  // not built yet: the game link
}
