/*
 * Decides, from flags that other modules own, whether a menu command, click, press, release,
 * hover, packet or automatic pointer move may go ahead. Nothing is stored here, but some gates act
 * as well as answer: the menu refusals ring the bell, and a refused table or status-bar press sets
 * tableInput.ActionBusy. That flag is what later makes StatusBarReleaseRefused and
 * StatusBarHoverAllowed say no, so a press has to pass its gate before its release is judged.
 */
#include "busygate.h"

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "online/linkstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "table/cards/carddispstate.h"
#include "ui/menusstate.h"
#include "game/moves/tableinputstate.h"

namespace {
// Another handler waits in the event loop, table input is blocked, or automatic play runs.
bool ProgramBusy() { return general.InDoEvents || tableInput.MouseInhibited || autoPlay.AutoPlayActive; }
}  // namespace

bool MenuBusyRule() { return ProgramBusy(); }

bool HelpMenuBusyRule() {
    // A pending cut wins over blocked table input, so this test has to stay first.
    if (game.CutState != 0) return false;
    return (!autoPlay.AutoPlayActive && tableInput.MouseInhibited) ||
           (autoPlay.AutoPlayerMode && autoPlay.AutoPlayActive);
}

bool MenuCommandRefused() {
    // Reads the value stored in menus.MenuBusy, not the live flags, so a change since it was
    // stored goes unseen.
    if (!menus.MenuBusy) return false;
    SoundBell();
    return true;
}

bool QuitCommandRefused() {
    if (onlineLink.OnlineGame || !menus.MenuBusy) return false;
    SoundBell();
    return true;
}

bool ToolbarClickAllowed(const QString& key) {
    if (!ProgramBusy()) return true;
    static const char* const kOnlineKeys[] = {"OLDisc", "OLStat", "Exit", "Help", "Music", "Speech", "Sound"};
    if (!onlineLink.OnlineGame) return false;
    for (const char* k : kOnlineKeys) {
        if (key == QLatin1String(k)) return true;
    }
    return false;
}

bool TableBusy() { return general.InDoEvents || tableInput.MouseInhibited; }

bool TablePressRefused() {
    // Tested before MouseInhibited, so when both flags are set the refusal stays silent.
    if (general.InDoEvents) {
        tableInput.ActionBusy = true;
        return true;
    }
    if (tableInput.MouseInhibited) {
        tableInput.ActionBusy = true;
        if (game.PlayStatus == psOpponentsTurn) {
            ErrorMessage(1);  // "Wait for your turn."
        } else {
            SoundBell();
        }
        return true;
    }
    return false;
}

bool PopupMenuAllowed() {
    return !general.InDoEvents && !autoPlay.AutoPlayActive && !carddisp.ShowingTableCards &&
           !tableInput.MouseInhibited;
}

StatusPress StatusBarPressGate(int item, int buttonCount, int chatButton) {
    const bool autoPilot = autoPlay.AutoPlayActive && onlineLink.OnlineGame;
    // Chat comes before the other tests, so neither the autopilot nor blocked input can stop it.
    if (item == chatButton && onlineLink.OnlineGame) return StatusPress::Chat;
    if (item == 0) return StatusPress::Ignore;
    if (item != buttonCount && autoPilot) return StatusPress::Ignore;
    if (game.CutState == 0 && !autoPlay.AutoPlayActive && tableInput.MouseInhibited) {
        tableInput.ActionBusy = true;
        // Online, or outside the opponent's turn, ActionBusy is the only trace of the refusal.
        if (game.PlayStatus == psOpponentsTurn && !onlineLink.OnlineGame) ErrorMessage(1);
        return StatusPress::Refused;
    }
    return StatusPress::Go;
}

bool StatusBarReleaseRefused(int item, int buttonCount) {
    const bool stopButtonOnline = item == buttonCount && onlineLink.OnlineGame;
    if (tableInput.ActionBusy && !autoPlay.AutoPlayActive && !stopButtonOnline) return true;
    return item != buttonCount && autoPlay.AutoPlayActive && onlineLink.OnlineGame;
}

bool StatusBarHoverAllowed() {
    return autoPlay.AutoPlayActive || !(tableInput.ActionBusy || tableInput.MouseInhibited);
}

bool SocketInputDiscarded() {
    const OnlineLinkState& l = onlineLink;
    // A pending partial packet, an awaited receipt or an awaited confirmation each lets input
    // through, even in the middle of handling.
    return l.LinkLevel >= 2 && !l.PartialPacketPending && (l.InputProcessing || l.DispatchDepth > 0) &&
           !l.AwaitingReceipt && !l.AwaitingConfirm;
}

bool PointerMoveAllowed() { return !shell.DialogOpen; }
