#include "online/online.h"

#include "shell/notbuilt.h"

// not built yet: each records its call
void IPFirstDealOffered(const QString& data) { NoteNotBuilt(QStringLiteral("IPFirstDealOffered (") + data + QStringLiteral(")")); }
void OnlineAutoLoop(bool start) {
    NoteNotBuilt(QStringLiteral("OnlineAutoLoop (%1)").arg(start ? QStringLiteral("True") : QStringLiteral("False")));
}

void DoFirstOnlineDeal() { NoteNotBuilt(QStringLiteral("DoFirstOnlineDeal")); }
