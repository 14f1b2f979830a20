#include "game/ai/assist.h"

#include "game/ai/tipday.h"
#include "platform/errors.h"
#include "shell/notbuilt.h"

void clickmenuShowTips() {
    Guard("Helpasst:clickmenuShowTips", [] { DisplayTip(); });
}

// not built yet: each records its call
void ShowWizard() { NoteNotBuilt(QStringLiteral("ShowWizard")); }
void OnlineAutoLoop(bool start) {
    NoteNotBuilt(QStringLiteral("OnlineAutoLoop (%1)").arg(start ? QStringLiteral("True") : QStringLiteral("False")));
}
