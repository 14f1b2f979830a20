/*
 * Lists each call before running the hook, so a throwing hook leaves it recorded.
 */
#include "shell/notbuilt.h"

NotBuiltState notBuilt;

void NoteNotBuilt(const QString& call) {
    notBuilt.calls << call;
    if (notBuilt.onCall) notBuilt.onCall(call);
}
