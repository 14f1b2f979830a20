#include "game/ai/assist.h"

#include "shell/notbuilt.h"

// not built yet: each records its call
void clickmenuShowTips() { NoteNotBuilt(QStringLiteral("clickmenuShowTips")); }
void ShowWizard() { NoteNotBuilt(QStringLiteral("ShowWizard")); }
void OnlineAutoLoop(bool start) {
    NoteNotBuilt(QStringLiteral("OnlineAutoLoop (%1)").arg(start ? QStringLiteral("True") : QStringLiteral("False")));
}
