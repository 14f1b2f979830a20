#include "game/session.h"

#include "shell/notbuilt.h"

SessionState session;

void EndSession(int selector) {
    // not built yet: the session stays
    NoteNotBuilt(QStringLiteral("EndSession (%1)").arg(selector));
}

void SpeakSwitch() { NoteNotBuilt(QStringLiteral("SpeakSwitch")); }  // not built yet

void ExeSwitch() {
    // not built yet: there are no sibling programs to start, so the start fails
    NoteNotBuilt(QStringLiteral("ExeSwitch (%1)").arg(session.SwitchTarget));
    session.SwitchTarget = 0;
}
