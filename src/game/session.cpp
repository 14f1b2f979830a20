#include "game/session.h"

void EndSession(int) {}  // not built yet: the session stays
