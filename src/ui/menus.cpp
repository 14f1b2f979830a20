#include "ui/menus.h"

#include "game/ai/autoplay.h"
#include "game/ai/hints.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/undo.h"
#include "table/cards/carddisp.h"
#include "game/scoring/players.h"
#include "media/music.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "prefs/dialog/config.h"
#include "prefs/options.h"
#include "prefs/prefs.h"
#include "shell/busygate.h"
#include "shell/diagnostic.h"
#include "shell/emailer.h"
#include "shell/entry.h"
#include "shell/errorreport.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/layout.h"
#include "table/statusbar.h"

MenusState menus;

void CheckGameMenu() {
    // not built yet
}

void DoRoundRestart() {
    Guard("Menus:DoRoundRestart", [] {
        SetPlayStatus(psDealing);
        DisplayGameCounter();
        game.RedealCount = 0;
        game.DoctoredHand = true;  // the same deck again
        game.DealStarted = true;
        NewDeal();
        game.DealStarted = false;
    });
}

int ToolBarTopOffset() {
    // not built yet: no toolbar
    return 0;
}

namespace {
bool AskSure(const QString& title) {
    return ShowMessage(QStringLiteral("Are you sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), QString(),
                       QString(), 1, title + players.PlayerName) == 1;
}

// Re-reads the preferences from a menu: the game's state is left alone and the table stays frozen meanwhile.
template <class F>
void Reread(F&& read) {
    const bool safe = options.SafeModeActive;
    const bool reread = options.MenuReread;
    const bool frozen = layout.DisplayFrozen;
    options.SafeModeActive = false;
    options.MenuReread = true;
    layout.DisplayFrozen = true;
    read();
    // not built yet: the toolbar is shown again when EnableToolbar is on, and the table is laid out again
    if (prefs.MusicEnabled) StartMusic(prefs.MusicFile);
    options.MenuReread = reread;
    layout.DisplayFrozen = frozen;
    RedrawDisplay();
    if (safe) options.SafeModeActive = true;
}
}  // namespace

void clickmenuSafeRestore() {
    Guard("Menus:clickmenuSafeRestore", [] {
        if (!AskSure(QStringLiteral("Recover Preferences for "))) return;
        ClearDisplay(selNormal);
        // The player's section is replaced in one write: a crash on the way keeps the old one whole.
        RegistryBatch batch;
        IniDelete(players.PlayerName);
        Reread([] {
            const QString name = players.PlayerName;
            players.PlayerName = name + QStringLiteral("-PreSafe");
            ReadOptions();
            IniWrite(players.PlayerName, QStringLiteral("PreSafeActive"), 0, -999);
            players.PlayerName = name;
            SaveOptions();
            menus.menusaferestore = false;
        });
        batch.Commit();
    });
}

void ClickMenuResetReg() {
    Guard("Menus:ClickMenuResetReg", [] {
        if (!AskSure(QStringLiteral("Reset Preferences for "))) return;
        ClearDisplay(selNormal);
        IniDelete(players.PlayerName);
        Reread([] {
            ReadOptions();
            SaveOptions();
        });
    });
}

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
    if (MenuCommandRefused()) return;
    shell.DiagFile = DocsFolder() + QStringLiteral("/tavldiag.txt");
    ClickmenuDiag(false);
}

void clickmenuemailVelmorand() {
    Guard("Menus:clickmenuemailVelmorand", [] { ShowEmailer(3, {}, {}); });
}

int ToolBarLeftOffset() { return 0; }  // not built yet: no toolbar

// not built yet: the preferences window and the rules panel's flip record the call
void ClickmenuConfigure() { menus.configured.append(config.ConfigStartPage); }
void ClickmenuRulesBonuses() { ++menus.rulesToggles; }

void ConfigureAtPage(int page) {
    config.ConfigStartPage = page;
    config.ConfigStartOption = config.PanelTreeNode[page];
    ClickmenuConfigure();
}

// not built yet: the menus' busy refusals and the assistant's form; undo and hint act
void ClickmenuPlayerUndo(int steps) {
    Guard(
        "Menus:ClickmenuPlayerUndo",
        [steps] {
            if (MenuCommandRefused()) return;
            if (autoPlay.AutoPlayActive || game.StockPtr == -1) return;
            ClearPlayerHilites();
            if (statusbar.CanUndo)
                UndoPlayer(steps);
            else
                ShowPlayer(true);
            SetPlayStatus(game.PlayStatus);
        },
        steps);
}

void ClickmenuHint() {
    Guard("Menus:ClickmenuHint", [] {
        if (MenuCommandRefused()) return;
        if (autoPlay.AutoPlayActive || game.StockPtr == -1) return;
        DoHint();
    });
}

void ClickmenuAssist() {}
