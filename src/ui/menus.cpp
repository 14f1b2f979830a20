#include "ui/menus.h"

#include "shell/general.h"
#include "shell/intro.h"
#include "shell/diagnostic.h"
#include "shell/emailer.h"
#include "shell/errorreport.h"
#include "shell/message.h"

MenusState menus;  // not built yet: the menus

void ClickmenuHomePage() {
    Guard("Menus:ClickmenuHomePage", [] {
        const int r = LaunchFile(MakerWebAddress());
        if (r == 2 || r == 31) {
            ShowMessage(QStringLiteral("Unable to access Internet"), 0, QStringLiteral("OK"), {}, {}, {}, 1,
                        QStringLiteral("Rev Orari"));
        }
    });
}

void menudiag_Click() {
    if (menus.MenuBusy) {
        SoundBell();
        return;
    }
    reporter.DiagFile = DocsFolder() + QStringLiteral("/tavldiag.txt");
    ClickmenuDiag(false);
}

void clickmenuemailVelmorand() {
    Guard("Menus:clickmenuemailVelmorand", [] { ShowEmailer(3, {}, {}); });
}
