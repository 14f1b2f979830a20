/*
 * Turns each click on a menu item, and each opening of a menu, into a call of the command behind
 * it. Handlers run inside Guard under a location string that names them. Forward adds nothing else
 * and leaves a busy test to the command, while Refused makes the test itself before the body runs.
 * Handlers that need more, such as a caption to refresh, an index to translate or a flag to set,
 * call Guard directly. Before moving a command from one wrapper to the other, look where its busy
 * test stands, or it may be made twice or not at all.
 */
#include "ui/menuhandlers.h"

#include "game/ai/assist.h"
#include "game/ai/autoplay.h"
#include "game/backups.h"
#include "game/deadwood.h"
#include "game/gamestate.h"
#include "game/scoring/players.h"
#include "game/sessionstate.h"
#include "game/turnfilesstate.h"
#include "game/undostate.h"
#include "media/speech.h"
#include "online/link.h"
#include "online/online.h"
#include "platform/errors.h"
#include "prefs/options.h"
#include "shell/busygate.h"
#include "shell/diagnostic.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/cards/carddisp.h"
#include "table/layout.h"
#include "ui/menucommands.h"
#include "ui/menus.h"
#include "ui/menutree.h"
#include "shell/tray.h"
#include "game/moves/tableinputstate.h"

namespace {
// Reads the text as Latin-1, one character per byte. A letter outside ASCII in a UTF-8 source
// would come out as two or more wrong characters, so the literals passed here should stay plain
// ASCII.
QString S(const char* text) { return QString::fromLatin1(text); }

// A handler whose command carries its own guard, or none: only the handler's location around it.
template <class F>
void Forward(const char* location, F&& command) {
    Guard(location, std::forward<F>(command));
}

// A handler that begins with the busy refusal itself.
template <class F>
void Refused(const char* location, F&& body) {
    // The lambda holds body by reference, so Guard has to run it before returning and must not
    // store it for later.
    Guard(location, [&] {
        if (MenuCommandRefused()) return;
        body();
    });
}

// The preferences page of each item of the Preferences menu (its items stand in the order of their captions).
constexpr int kPrefPages[19] = {5, 2, 3, 1, 4, 9, 10, 19, 17, 7, 15, 12, 11, 16, 13, 14, 0, 6, 8};

// The game number each sibling item (1 to 7) switches to; no item uses 2, this game's own.
constexpr int kSiblingTargets[8] = {0, 1, 7, 8, 6, 5, 3, 4};

// Both flags are written on every start, so none is left over from an earlier mode: the tutorial
// passes false and true, the automatic step false and false, automatic play true and false. They
// are set before EnactAutoPlay, which is not given them as arguments.
void StartAutomatic(bool playerMode, bool tutorial) {
    autoPlay.AutoPlayerMode = playerMode;
    autoPlay.TutorialActive = tutorial;
    EnactAutoPlay(true);
}
}  // namespace

// ---- Opening handlers ----

void menuGame_Click() { Forward("Tavoline:menuGame_Click", ClickmenuGame); }
void menuonline_Click() { Forward("Tavoline:menuonline_Click", CheckOnlineMenu); }
void menuPlayer_Click() { Forward("Tavoline:menuPlayer_Click", ClickmenuPlayer); }
void menuEdit_Click() {
    Guard("Tavoline:menuEdit_Click", [] {
        // Written at each opening, because the current player may have changed since the menu was
        // last opened.
        SetMenuCaption(S("menuregreset"), S("Reset Preferences for ") + players.PlayerName);
        ClickmenuEdit();
    });
}
void menuView_Click() { Forward("Tavoline:menuView_Click", ClickmenuView); }
void menuAssistant_Click() { Forward("Tavoline:menuAssistant_Click", ClickmenuAssistant); }
void menuexplore_Click() { Forward("Tavoline:menuexplore_Click", CheckExploreMenu); }
void menuAdmin_Click() {
    Guard("Tavoline:menuAdmin_Click", [] {
        // This menu has no opening command to hand on to, so the handler refreshes MenuBusy and
        // resets the speech actions itself.
        menus.MenuBusy = MenuBusyRule();
        ResetSpeechActions();
    });
}
void menuHelp_Click() { Forward("Tavoline:menuHelp_Click", ClickmenuHelp); }
void menuPopup_Click() {
    Guard("Tavoline:menuPopup_Click", [] {
        ResetSpeechActions();
        // Skipped while table input is inhibited, as it is when menuDiscard_Click has begun its
        // work.
        if (!tableInput.MouseInhibited) ErrorMessage(0);
    });
}

// ---- Game menu ----

void menuRestartRound_Click() {
    Refused("Tavoline:menuRestartRound_Click", RestartRoundOrChoose);
}
void menuRestartgame_Click() { Forward("Tavoline:menuRestartgame_Click", ClickmenuRestartGame); }
// A few location strings differ from the function's name in their capitals, as here and in
// menuSwitch_Click, so search for them without regard to case.
void menuDeal_Click() { Forward("Tavoline:MenuDeal_Click", ClickmenuDeal); }
void menuReplicate_Click() { Forward("Tavoline:menuReplicate_Click", ClickmenuReplicate); }
// Item must be 1 to 7, since it indexes the table directly. Item 2, for example, runs under
// "Tavoline:menuswitchSibling2_Click" and switches to game 7.
void menuswitchSibling_Click(int item) {
    // Kept in a named variable so that the bytes behind constData stay alive for the whole Guard
    // call.
    const QByteArray location = QStringLiteral("Tavoline:menuswitchSibling%1_Click").arg(item).toLatin1();
    Guard(location.constData(), [item] { SwitchToGame(kSiblingTargets[item]); });
}
void menuTerminate_Click() { Forward("Tavoline:menuTerminate_Click", ClickmenuTerminate); }
void MenuQuit_Click() { Forward("Tavoline:MenuQuit_Click", ClickmenuQuit); }

// ---- Online menu ----

void menuolprefpanel_Click() { Refused("Tavoline:menuolprefpanel_Click", [] { ConfigureAtPage(15); }); }
void menuOnlinePrefs_Click() { Refused("Tavoline:menuOnlinePrefs_Click", ClickOnlinePrefs); }
void menuonlinedirecthost_Click() { Refused("Tavoline:menuonlinedirecthost_Click", ClickOnlineDirectConnect); }
void menuonlinedirectguest_Click() { Refused("Tavoline:menuonlinedirectguest_Click", ClickOnlineDirectGuest); }
void menuOnlineSeek_Click() { Refused("Tavoline:menuOnlineSeek_Click", ClickOnlineFind); }
void menuonlinechat_Click() { Forward("Tavoline:menuonlinechat_Click", ClickOnlineChat); }
void menuAutopilot_Click() {
    Guard("Tavoline:menuAutopilot_Click", [] {
        // The caption is the toggle's memory and is compared exactly, ampersand included. It is
        // read apart from AutoPlayerMode, which alone decides what OnlineAutoLoop is told.
        const bool wasOff = MenuCaption(S("menuAutopilot")) == S("&AutoPilot");
        // Written before OnlineAutoLoop is called, so the menu already shows the new caption while
        // that call runs.
        SetMenuCaption(S("menuAutopilot"), wasOff ? S("&AutoPilot Off") : S("&AutoPilot"));
        // A pick while the autopilot runs ends its loop after the current pass.
        OnlineAutoLoop(!autoPlay.AutoPlayerMode);
    });
}
void menuonlinestatus_Click() { Refused("Tavoline:menuonlinestatus_Click", ClickOnlineStatus); }
void menuonlinedisconnect_Click() { Forward("Tavoline:menuonlinedisconnect_Click", ClickOnlineDisconnect); }

// ---- Player menu ----

void menuchangename_Click() { Forward("Tavoline:menuchangename_Click", clickmenuchangename); }
// The index counts from 1, as SetPlayerMenu numbers the items. The name is taken from the caption
// and not from the roster, so the player chosen is the one the user saw, even if the roster has
// changed since.
void menuplayname_Click(int index) {
    Guard(
        "Tavoline:menuplayname_Click",
        [index] {
            if (MenuCommandRefused()) return;
            // The caption is: Switch To "name".
            QString name = MenuCaption(ItemName("menuplayname", index)).mid(11, 99);
            // Takes off the closing quote. From Switch To "Ace" the 11 leading characters are
            // dropped, which leaves Ace" and then Ace.
            name.chop(1);
            // ChangePlayers takes no name, so the choice is handed over here and has to be in
            // place before the call.
            shell.PresetPlayerName = name;
            ChangePlayers(100);
        },
        index);
}
void menuPlayerChange_Click() { Forward("Tavoline:menuPlayerChange_Click", ClickmenuPlayerChange); }
void menuSaveScoreboard_Click() { Forward("Tavoline:menuSaveScoreboard_Click", ClickmenuSaveScoreboard); }
void menuClearScoreboard_Click() { Forward("Tavoline:menuClearScoreboard_Click", ClickmenuClearScoreboard); }
void menuPlayerUndoAction_Click() {
    // UndoCount is read when the item is clicked, after the busy test, so it is the count of that
    // moment. menuPlayerUndo_Click calls the same command with 0.
    Refused("Tavoline:menuPlayerUndoAction_Click", [] { ClickmenuPlayerUndo(undo.UndoCount); });
}
void menuPlayerUndo_Click() { Refused("Tavoline:menuPlayerUndo_Click", [] { ClickmenuPlayerUndo(0); }); }
void menuReturnTurn_Click() { Refused("Tavoline:menuReturnTurn_Click", ClickmenuReturnTurn); }

// ---- Preferences menu ----

int PrefItemPage(int index) { return index >= 0 && index <= 18 ? kPrefPages[index] : 0; }

void menupref_Click(int index) {
    Guard(
        "Tavoline:menupref_Click",
        [index] {
            // Tests the table's input flag and not MenuCommandRefused, so the page does not open
            // while, for example, a Discard from the popup is running.
            if (tableInput.MouseInhibited) return;
            // The item's position is not its page number: index 0 opens page 5 and index 10 opens
            // page 15, the page that menuolprefpanel_Click opens too. An index outside 0 to 18
            // gives page 0, the same as index 16.
            ConfigureAtPage(PrefItemPage(index));
        },
        index);
}
void menusaferestore_Click() { Refused("Tavoline:menusaferestore_Click", clickmenuSafeRestore); }
void menuregreset_Click() { Refused("Tavoline:menuregreset_Click", ClickMenuResetReg); }

// ---- View menu ----

void menuScorerounds_Click() { Forward("Tavoline:menuScoreRounds_Click", ClickmenuScoreRounds); }
void MenuScoreBoard_Click() { Forward("Tavoline:menuScoreBoard_Click", ClickmenuScoreboard); }
void menuLeague_Click() { Forward("Tavoline:menuLeague_Click", ClickmenuLeague); }
void menuHallOfFame_Click() { Forward("Tavoline:menuHallOfFame_Click", ClickmenuHallOfFame); }
void menuMusicNowPlaying_Click() { Forward("Tavoline:menuMusicNowPlaying_Click", clickmenuMusicNowPlaying); }
void menuenabletoolbar_Click() { Forward("Tavoline:menuenabletoolbar_Click", clickmenuEnableToolbar); }
void menuRulesBonuses_Click() { Forward("Tavoline:menuRulesBonuses_Click", ClickmenuRulesBonuses); }
void menuRefreshDisplay_Click() {
    Guard("Tavoline:menuRefreshDisplay_Click", [] {
        // Clears first, since a clear after the redraw would wipe the new picture. The layout is
        // not worked out again, unlike in clickmenuEnableToolbar.
        ClearDisplay(selNormal);
        RedrawDisplay();
    });
}

// ---- Assist menu ----

void menututorial_Click() { Refused("Tavoline:menututorial_Click", [] { StartAutomatic(false, true); }); }
void menuAssist_Click() { Forward("Tavoline:menuAssist_Click", ClickmenuAssist); }
void menuHint_Click() { Forward("Tavoline:menuHint_Click", ClickmenuHint); }
void menuautostep_Click() {
    Refused("Tavoline:menuautostep_Click", [] {
        // The backup is written before the automatic step starts, so it holds the game as the
        // player left it. Written afterwards it could already contain the program's move.
        WriteBackup(3);
        StartAutomatic(false, false);
    });
}
// Starts with AutoPlayerMode true, the flag that menuAutopilot_Click reads to decide between
// starting and ending its loop. No backup is written here, unlike in menuautostep_Click.
void menuAutoPlay_Click() { Refused("Tavoline:menuAutoPlay_Click", [] { StartAutomatic(true, false); }); }

// ---- Explore menu ----

void menudeadanal_Click() { Forward("Tavoline:menudeadanal_Click", DescribeDeadwood); }
void menuShowDistribution_Click() { Forward("Tavoline:menuShowDistribution_Click", ClickmenuShowDistribution); }
// This item and the next two share one command and differ only in the number passed: 1 recalls, 2
// is for menudeduce_Click and 3 for menurecded_Click.
void menuRecall_Click() { Guard("Tavoline:menuRecall_Click", [] { ClickmenuRecall(1); }); }
void menudeduce_Click() { Guard("Tavoline:menudeduce_Click", [] { ClickmenuRecall(2); }); }
void menurecded_Click() { Guard("Tavoline:menurecded_Click", [] { ClickmenuRecall(3); }); }
void menudoctorhand_Click() { Refused("Tavoline:menudoctorhand_Click", [] { ShowCardsOnTable(true, selNormal); }); }
void menuswitch_Click() { Forward("Tavoline:menuSwitch_Click", ClickmenuSwitch); }

// ---- Admin menu ----

void menuUpdater_Click() { Refused("Tavoline:menuUpdater_Click", ClickMenuUpdate); }
void menuoldinstall_Click() { Forward("Tavoline:menuoldinstall_Click", clickmenuOldInstalls); }
void menudiag_Click() {
    Refused("Tavoline:menudiag_Click", [] {
        // ClickmenuDiag is not given the path, so it is set first. It is set after the busy test,
        // so a refused click leaves the earlier path alone.
        shell.DiagFile = DocsFolder() + QStringLiteral("/tavldiag.txt");
        ClickmenuDiag(false);
    });
}
void menuprefback_Click() { Refused("Tavoline:menuprefback_Click", [] { ExportReg(selAlternative); }); }
void menuspeechtrain_Click() { Forward("Tavoline:menuspeechtrain_Click", clickmenuspeechtrain); }
void menuspreccheck_Click() {
    Guard("Tavoline:menuspreccheck_Click", [] {
        const QString title = S("Speech System Recognition");
        // Only the answer 1, the Yes button, goes on; No or any other result leaves the setting
        // untouched.
        if (ShowMessage(S("Do you wish to reinstate Speech Recognition detection on this system?"), 3, S("Yes"),
                        S("No"), {}, {}, 1, title) != 1)
            return;
        // Only the stored setting changes and no detection runs now, which is why the second
        // message speaks of the next run.
        IniWrite(S("Rev Orari"), S("CheckSprec"), 0, 99);
        ShowMessage(S("Detection is reinstated for when you next run this program."), 3, S("OK"), {}, {}, {}, 1,
                    title);
    });
}

// ---- Help menu ----

void menushowtips_Click() { Forward("Tavoline:menushowtips_Click", clickmenuShowTips); }
void menuHelpContents_Click() { Forward("Tavoline:menuHelpContents_Click", clickmenuHelpContents); }
void menuHelpTopics_Click() { Forward("Tavoline:menuHelpTopics_Click", ClickmenuHelpTopics); }
void menuuserguide_Click() { Forward("Tavoline:menuuserguide_Click", ClickMenuUserGuide); }
void menuReadMe_Click() { Forward("Tavoline:menuReadMe_Click", ClickmenuReadMe); }
void menuReadVelms_Click() { Forward("Tavoline:menuReadVelms_Click", ClickmenuReadVelms); }
void menuHomePage_Click() { Forward("Tavoline:menuHomePage_Click", ClickmenuHomePage); }
void menuemailsupp_Click() { Forward("Tavoline:menuemailsupp_Click", clickmenuemailVelmorand); }
void MenuAbout_Click() { Forward("Tavoline:menuAbout_Click", ShowAbout); }

// ---- The table popup ----

void menuDiscard_Click() {
    Guard("Tavoline:menuDiscard_Click", [] {
        // Tested before the flag is set, or every click would refuse itself. The early return also
        // skips ClearMustWait, which belongs to the click that got through.
        if (tableInput.MouseInhibited) return;
        tableInput.MouseInhibited = true;  // table input and a second Discard wait for this one
        ClickmenuDiscard();
        // Called only once ClickmenuDiscard has returned, because the wait has to cover the whole
        // command.
        ClearMustWait();
    });
}
void menuPopPreferences_Click() { Forward("Tavoline:menuPopPreferences_Click", ClickmenuConfigure); }
void menuPopPlaying_Click() { Forward("Tavoline:menuPopPlaying_Click", clickmenuMusicNowPlaying); }
// The popup's items call the same commands as their twins in the menu bar, here menuAssist_Click,
// so a change to the command shows in both places.
void menupopexplain_Click() { Forward("Tavoline:menupopexplain_Click", ClickmenuAssist); }
void menupophint_Click() { Forward("Tavoline:menupophint_Click", ClickmenuHint); }
void menupopundo_Click() { Guard("Tavoline:menupopundo_Click", [] { ClickmenuPlayerUndo(0); }); }
void menuPopChangePlayers_Click() { Forward("Tavoline:menuPopChangePlayers_Click", ClickmenuPlayerChange); }
void menuPopChangeSkill_Click() { Forward("Tavoline:menuPopChangeSkill_Click", clickmenuchangeskill); }
void menuPopRoundScoreboard_Click() { Forward("Tavoline:menuPopRoundScoreboard_Click", ClickmenuScoreRounds); }
void menuPopGameScoreboard_Click() { Forward("Tavoline:menuPopGameScoreboard_Click", ClickmenuScoreboard); }
void menuPopHelp_Click() { Forward("Tavoline:menuPopHelp_Click", clickmenuHelpContents); }
void menupopquit_Click() { Forward("Tavoline:menupopquit_Click", ClickmenuQuit); }

// ---- The tray menu ----

void mPopRestore_Click() { Forward("Tavoline:mPopRestore_Click", RestoreFromTray); }
void mPopExit_Click() {
    Guard("Tavoline:mPopExit_Click", [] {
        // The icon goes and InTray is cleared before anything else, so the later steps find the
        // program out of the tray.
        RemoveTrayIcon();
        tray.InTray = false;
        // Stands after both tray steps, so whatever runs during this call sees the icon gone and
        // InTray false.
        GoDoEvents();
        // -1 is none of the game numbers in kSiblingTargets, so no sibling is named as the target
        // when the program ends. It is set after GoDoEvents, so nothing run there can replace it
        // before ClickmenuTerminate.
        session.SwitchTarget = -1;
        ClickmenuTerminate();
    });
}
