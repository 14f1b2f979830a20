#include "online/online.h"

#include "online/link.h"

void IPLinkPrepareDrop(bool flag) {
    IPLinkDisconnect(flag);  // not built yet: "EX" to the peer, the deferred drop
}
