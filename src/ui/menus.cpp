/*
 * Carries out the menu commands of the main window and keeps the items' captions, visibility and
 * enabled states in step with the game, the online link and the preferences. The opening
 * procedures work out the busy flag in menus and refresh what their menu shows, just before the
 * user sees it. Many command procedures first ask MenuCommandRefused, some then ask for
 * confirmation, and the work itself goes to the game, sound, registry or window modules through
 * shared state such as game, session and prefs. That state has to be set before the call that
 * reads it, so the order of the assignments matters. Nearly all the work runs inside Guard, under
 * the procedure's name.
 */
#include "ui/menus.h"

#include <QAction>
#include <QToolBar>
#include <QtMath>

#include "game/ai/assist.h"
#include "game/ai/autoplaystate.h"
#include "game/ai/hints.h"
#include "game/ai/oppnent.h"
#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "table/panels.h"
#include "game/gamestate.h"
#include "game/moves/mouseact.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboard.h"
#include "game/session.h"
#include "game/turnfiles.h"
#include "game/undo.h"
#include "media/music.h"
#include "media/sound.h"
#include "media/speech.h"
#include "online/link.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "platform/registry.h"
#include "prefs/dialog/config.h"
#include "shell/pointers.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/diagnostic.h"
#include "shell/emailer.h"
#include "shell/entrystate.h"
#include "shell/errorreportstate.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "shell/shutdown.h"
#include "shell/tray.h"
#include "table/cards/carddispstate.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/menutree.h"
#include "game/moves/tableinputstate.h"
#include "ui/toolbar.h"
#include "game/cardcodes.h"
#include "table/cards/handdisplay.h"

// Shared menu state: the flags that ApplyPreferenceItems copies to the items, and MenuBusy, worked
// out anew whenever one of the opening procedures below runs.
MenusState menus;

namespace {
QString S(const char* text) { return QString::fromLatin1(text); }

// Sets several items to the same enabled state. It does nothing until the menus are built, so the
// enabling procedures can be called earlier than that.
void SetEach(std::initializer_list<const char*> names, bool on) {
    if (!MenusBuilt()) return;
    for (const char* name : names) SetMenuEnabled(S(name), on);
}

// The suffixes run from 1 to 7, while the click handlers pass the game numbers 1 and 3 to 8, so a
// suffix must not be taken for a switch target.
const std::initializer_list<const char*> kSiblingItems = {
    "menuswitchSibling1", "menuswitchSibling2", "menuswitchSibling3", "menuswitchSibling4",
    "menuswitchSibling5", "menuswitchSibling6", "menuswitchSibling7"};

// Text form of a flag, for the last argument of Guard.
QString TrueFalse(bool on) { return on ? S("True") : S("False"); }

// The confirmation of the game commands; NoRUSure answers Yes without a box.
bool Confirmed(const QString& title) {
    if (prefs.NoRUSure) return true;
    // Only the first button gives 1, so No or any other result counts as a refusal.
    return ShowMessage(S("Are You Sure?"), 2, S("Yes"), S("No"), {}, {}, 1, title) == 1;
}

// isHidden tells the toolbar's own state, so the toolbar still counts as shown while the window
// around it is off the screen. Without a window or a toolbar the answer is false.
bool ToolbarShown() {
    MainForm* form = MainWindow();
    return form && form->Toolbar && !form->Toolbar->isHidden();
}
}  // namespace

// Copies the stored flags to the four items that can be hidden. A change of a flag, such as the
// one in clickmenuSafeRestore, reaches the menu only when this runs again, which happens as the
// Game, Player or View menu opens.
void ApplyPreferenceItems() {
    SetMenuVisible(S("menusaferestore"), menus.menusaferestore);
    SetMenuVisible(S("menuTerminate"), menus.menuTerminate);
    SetMenuVisible(S("menuReturnTurn"), menus.menuReturnTurn);
    SetMenuVisible(S("menuenabletoolbar"), menus.menuenabletoolbar);
}

// ---- Opening of the menus ----

void ClickmenuGame() {
    Guard("Menus:ClickmenuGame", [] {
        ResetSpeechActions();
        ApplyPreferenceItems();
        // A single round can't be restarted in an online game, nor while the start button is still
        // armed.
        SetMenuEnabled(S("menuRestartRound"), !(onlineLink.OnlineGame || game.StartButtonArmed));
        // The numbered captions keep the access keys of the captions they replace.
        SetMenuCaption(S("menuRestartRound"), game.RoundNo == 1 ? S("&Restart Round ") + QString::number(game.RoundNo)
                                                                : S("&Restart Round..."));
        SetMenuCaption(S("menuRestartgame"), S("Restart &Game ") + QString::number(game.GameNo));
        SetMenuCaption(S("menuDeal"), S("Redeal Fre&sh Game ") + QString::number(game.GameNo));
        // In game 5 this reads "Replicate Game 4 As Game 5". In game 1 it would name game 0, but
        // CheckGameMenu hides the item there.
        SetMenuCaption(S("menuReplicate"), S("Re&plicate Game ") + QString::number(game.GameNo - 1) + S(" As Game ") +
                                               QString::number(game.GameNo));
        // Reads the visibility that ApplyPreferenceItems has just set, so that call has to come
        // first. While Terminate is offered as well, the caption says that Exit only sleeps.
        SetMenuCaption(S("MenuQuit"), MenuVisible(S("menuTerminate")) ? S("E&xit (Sleep)") : S("E&xit"));
        menus.MenuBusy = MenuBusyRule();
    });
}

// Starts with the items on and then takes away what the state of the link forbids, so later lines
// override earlier ones. StartMenusEnabled also calls it, to let these rules decide instead of
// enabling the items outright.
void CheckOnlineMenu() {
    Guard("Menus:CheckOnlineMenu", [] {
        ResetSpeechActions();
        menus.MenuBusy = MenuBusyRule();
        // The busy flag is already up to date at this point, so leaving here skips nothing but the
        // item states.
        if (game.CutState != 0 || !MenusBuilt()) return;  // the rest sets menu items only
        const bool online = onlineLink.OnlineGame;
        SetEach({"menuonlinechat", "menuOnlineSeek", "menuonlinedirecthost", "menuonlinedirectguest",
                 "menuonlinedisconnect", "menuonlinestatus", "menuAutopilot", "menuOnlinePrefs"},
                true);
        SetMenuEnabled(S("menuOnlinePrefs"), !online);
        SetMenuEnabled(S("menuolprefpanel"), true);
        // AutoPilot can't be switched while a turn is being sent or received in an online game.
        if ((onlineLink.Transmitting || onlineLink.Receiving) && online) SetMenuEnabled(S("menuAutopilot"), false);
        if (online) {
            // The caption tells whether AutoPilot can be started or is already on. Starting is
            // barred during the opponent's turn, while under any other caption the item stays
            // usable. The comparison includes the access key mark, so a changed caption must be
            // changed here too.
            if (MenuCaption(S("menuAutopilot")) == S("&AutoPilot") && game.PlayStatus == psOpponentsTurn)
                SetMenuEnabled(S("menuAutopilot"), false);
        } else {
            SetEach({"menuAutopilot", "menuonlinechat", "menuonlinedisconnect"}, false);
        }
        // From here on a game is running or a host is waiting for one.
        if (!(onlineLink.Hosting || online)) return;
        // A waiting host has nobody to chat with yet but can still reach the preferences. With a
        // game running and no hosting, both preference items go off.
        if (onlineLink.Hosting)
            SetMenuEnabled(S("menuonlinechat"), false);
        else
            SetEach({"menuOnlinePrefs", "menuolprefpanel"}, false);
        SetEach({"menuonlinedirecthost", "menuonlinedirectguest", "menuOnlineSeek"}, false);
        // Turns the item on again for a host without a game: the offline branch above has just
        // disabled it, and the host needs it to stop waiting.
        SetMenuEnabled(S("menuonlinedisconnect"), true);
    });
}

void ClickmenuPlayer() {
    Guard("Menus:ClickmenuPlayer", [] {
        ResetSpeechActions();
        ApplyPreferenceItems();
        QString autoCaption = S("&AutoPlay");
        // An online game offers a loop instead of plain AutoPlay, and the caption then shows
        // whether the click starts or stops it. With the item disabled the plain caption stays.
        if (MenuEnabled(S("menuAutoPlay")) && onlineLink.OnlineGame)
            autoCaption = autoPlay.AutoPlayActive ? S("Stop AutoLoop") : S("AutoLoop");
        SetMenuCaption(S("menuAutoPlay"), autoCaption);
        menus.MenuBusy = MenuBusyRule();
        // Highlighted cards alone are enough, since ClickmenuPlayerUndo clears the highlights even
        // when there is no move to take back.
        SetMenuEnabled(S("menuPlayerUndo"), game.HiliteCount > 0 || statusbar.CanUndo);
        const bool saving = SavingTurns();
        // The turn to return to must lie before the current one: at turn 5 the values 1 to 4 are
        // accepted, 0 and 5 are not.
        SetMenuEnabled(S("menuReturnTurn"), saving && game.PrevReturnTurn > 0 && game.PrevReturnTurn < game.TurnNo);
    });
}

void ClickmenuEdit() {
    Guard("Menus:ClickmenuEdit", [] {
        ResetSpeechActions();
        menus.MenuBusy = MenuBusyRule();
    });
}

void ClickmenuView() {
    Guard("Menus:ClickmenuView", [] {
        ResetSpeechActions();
        ApplyPreferenceItems();
        SetMenuEnabled(S("menuRulesBonuses"), !prefs.NoRulesPanel);
        if (prefs.EnableToolbar)
            SetMenuCaption(S("menuenabletoolbar"), ToolbarShown() ? S("Hide &Toolbar") : S("Show &Toolbar"));
        menus.MenuBusy = MenuBusyRule();
    });
}

void ClickmenuAssistant() {
    Guard("Menus:ClickmenuAssistant", [] {
        ResetSpeechActions();
        menus.MenuBusy = MenuBusyRule();
    });
}

void CheckExploreMenu() {
    Guard("Menus:CheckExploreMenu", [] {
        ResetSpeechActions();
        menus.MenuBusy = MenuBusyRule();
        // These items deal with the cards of a round in play, so they are off while the round is
        // idle.
        SetEach({"menuswitch", "menuRecall", "menudeduce", "menurecded", "menuShowDistribution"}, !game.RoundIdle);
    });
}

void ClickmenuHelp() {
    Guard("Menus:ClickmenuHelp", [] {
        ResetSpeechActions();
        // Help has a busy rule of its own, apart from the one the other menus share.
        menus.MenuBusy = HelpMenuBusyRule();
    });
}

// ---- Enabled states ----

void DisableMenus() {
    Guard("Menus:DisableMenus", [] {
        SetEach({"menuGame", "menuOnline", "menuPlayer", "menuEdit", "menuView", "menuAdmin", "menuexplore",
                 "menuAssistant", "menuHelp"},
                false);
        // Toolbar buttons are counted from 1, so the last index is the count itself.
        for (int i = 1; i <= ToolbarButtonCount(); ++i) ToolbarButton(i)->setEnabled(false);
    });
}

void EnableMenus() {
    Guard("Menus:EnableMenus", [] {
        // Once access is closed, a general enabling must not bring the menus back.
        if (shell.AccessClosed) return;
        // The top menus stay as they are during an online game or while table cards are shown. The
        // toolbar buttons below are enabled regardless.
        if (!onlineLink.OnlineGame && !carddisp.ShowingTableCards)
            SetEach({"menuGame", "menuOnline", "menuPlayer", "menuEdit", "menuView", "menuAdmin", "menuAssistant",
                     "menuexplore", "menuHelp"},
                    true);
        for (int i = 1; i <= ToolbarButtonCount(); ++i) ToolbarButton(i)->setEnabled(true);
        // Comes after the general enabling, so that what it sets for the online buttons is not
        // overwritten.
        CheckOnlineButtons();
    });
}

// Switches the items that need a started game. An online game is left alone, because
// OnlineMenusEnable rules the items there.
void StartMenusEnabled(bool enabled) {
    Guard(
        "Menus:StartMenusEnabled",
        [enabled] {
            if (onlineLink.OnlineGame) return;
            // These three stay usable even with enabled false, as long as CutState is 0, so
            // players can be changed before the start.
            SetEach({"menuAutoPlay", "menuPlayerChange", "menuPopChangePlayers"}, enabled || game.CutState == 0);
            SetEach({"menuReturnTurn", "menuRestartRound", "menuDeal", "menuRestartgame", "menuReplicate",
                     "menuAssist", "menuHint", "menuswitch", "menuShowDistribution", "menuRecall", "menudeduce",
                     "menurecded", "menuClearScoreboard", "menuSaveScoreboard", "menuautostep", "menudoctorhand",
                     "menuPopChangeSkill", "menupophint", "menupopexplain"},
                    enabled);
            if (enabled)
                CheckOnlineMenu();
            else
                SetEach({"menuonlinechat", "menuOnlineSeek", "menuonlinedirecthost", "menuonlinedirectguest",
                         "menuonlinedisconnect", "menuonlinestatus", "menuAutopilot", "menuOnlinePrefs",
                         "menuolprefpanel"},
                        false);
            CheckStartToolButtons(enabled);
        },
        TrueFalse(enabled));
}

// Locks or frees the commands that would disturb an online game. Unlike EnableMenus it takes the
// items one by one, so the menus that stay useful online remain open.
void OnlineMenusEnable(bool enabled) {
    Guard(
        "Menus:OnlineMenusEnable",
        [enabled] {
            // This name is a marker for a program that is finishing, not a player, and the menus
            // are then left alone.
            if (players.PlayerName == S("!!!Finishing!!!")) return;
            if (shell.AccessClosed) return;
            SetEach({"menuReturnTurn", "menuRestartRound", "menuRestartgame", "menuDeal", "menuReplicate"}, enabled);
            SetEach(kSiblingItems, enabled);
            SetEach({"menuPlayer", "menututorial", "menuAdmin", "menuPopChangePlayers", "menuPopChangeSkill",
                     "menuPopPreferences", "menuexplore", "menuSaveScoreboard", "menuEdit", "menuautostep",
                     "menuAutoPlay"},
                    enabled);
            for (int i = 1; i <= ToolbarButtonCount(); ++i) {
                QAction* button = ToolbarButton(i);
                const QString key = button->objectName();
                // The buttons for switching games are known by their tooltip; the 7 characters
                // include the blank after the word.
                if (button->toolTip().left(7) == S("Switch ")) button->setEnabled(enabled);
                // While the start button is armed, the game buttons must stay off even when
                // enabled is true, so the start rule replaces the flag for them.
                if (game.StartButtonArmed) {
                    CheckStartToolButtons(false);
                } else if (key == S("Restart Game") || key == S("Restart Round") || key == S("New Game") ||
                           key == S("ChangePlayer") || key == S("OppSkill")) {
                    button->setEnabled(enabled);
                }
                // Tested apart from the chain above, so these buttons follow the flag even while
                // the start button is armed.
                if (key == S("ChangeName") || key.startsWith(S("Pref")) || key.startsWith(S("Update")))
                    button->setEnabled(enabled);
            }
            CheckOnlineButtons();
        },
        TrueFalse(enabled));
}

void CheckGameMenu() {
    Guard("Menus:CheckGameMenu", [] {
        // A fresh deal is offered only outside a tournament sequence, and a replica only from game
        // 2 on, as game 1 has no game before it.
        const bool deal = prefs.TournamentSequenceCode < 1;
        const bool replicate = game.GameNo > 1;
        SetMenuVisible(S("menuDeal"), deal);
        SetMenuVisible(S("menuReplicate"), replicate);
        // Shown as long as at least one of the two items above is visible.
        SetMenuVisible(S("nonesuch33"), deal || replicate);
    });
}

// ---- Game commands ----

void ClickmenuDeal() {
    Guard("Menus:ClickmenuDeal", [] {
        if (MenuCommandRefused()) return;
        if (!Confirmed(S("Redeal Fresh Game"))) return;
        ClearScoresheet();
        // This is what sets a fresh deal apart from ClickmenuRestartGame, which leaves the seed
        // alone. It must be in place before InitiateRedeal runs.
        game.DealSeed = -1.0;
        // Raised only for the length of the deal, as in the other restart commands.
        game.DealStarted = true;
        InitiateRedeal(selNormal, false);
        game.DealStarted = false;
    });
}

// In round 1 there is only one round to go back to, so it restarts directly. Later rounds need the
// form to choose from.
void RestartRoundOrChoose() {
    if (game.RoundNo == 1) {
        ClickmenuRestartRound(false);
        return;
    }
    // Tells the form which choice to offer: 2 for rounds here, 1 for turns in ClickmenuReturnTurn.
    // It must be set before the form opens.
    turnfiles.RestartMode = 2;
    ShowRestartForm();
}

// Switching is an exit with a target. The target must be set right before ClickmenuQuit, which
// clears it again on the way out, whatever the outcome.
void SwitchToGame(int target) {
    session.SwitchTarget = target;
    session.SwitchPlayerName = players.PlayerName;
    ClickmenuQuit();
}

void ClickmenuRestartGame() {
    Guard("Menus:ClickmenuRestartGame", [] {
        if (MenuCommandRefused()) return;
        if (!Confirmed(S("Restart Game"))) return;
        ClearScoresheet();
        game.DealStarted = true;
        InitiateRedeal(selNormal, false);
        game.DealStarted = false;
    });
}

void ClickmenuReplicate() {
    Guard("Menus:ClickmenuReplicate", [] {
        if (MenuCommandRefused()) return;
        const double seed = GetPreviousSeed();
        // Checked before the question, so that the user is not asked to confirm something that
        // can't be done.
        if (GetPreviousPack() == 0) {
            SoundBell();
            ShowMessage(S("The previous game is not replicable because it was") + LineBreak +
                            S("played with an earlier version of Rev Orari."),
                        1, S("OK"), {}, {}, {}, 1, S("Replicate Previous Game"));
            return;
        }
        if (!Confirmed(S("Replicate Previous Game"))) return;
        ReplicateGame(seed);
    });
}

// skipQuestion leaves out only the confirmation; a busy program still refuses the command.
void ClickmenuRestartRound(bool skipQuestion) {
    Guard(
        "Menus:ClickmenuRestartRound",
        [skipQuestion] {
            if (MenuCommandRefused()) return;
            if (!skipQuestion && !Confirmed(S("Restart Round"))) return;
            DoRoundRestart();
        },
        TrueFalse(skipQuestion));
}

// The restart itself, without a busy check or a question: both are up to the caller.
void DoRoundRestart() {
    Guard("Menus:DoRoundRestart", [] {
        SetPlayStatus(psDealing);
        DisplayGameCounter();
        game.DoctoredHand = true;  // the same deck again
        game.RedealCount = 0;
        // The deal keeps the starters; the round's own starter follows from the rounds before it, also when
        // the game was read back from its backup, which does not hold it.
        if (!onlineLink.OnlineGame) game.RoundStarter = WhoStartsRound(game.RoundNo);
        game.DealStarted = true;
        NewDeal();
        game.DealStarted = false;
    });
}

void ClickmenuReturnTurn() {
    Guard("Menus:ClickmenuReturnTurn", [] {
        turnfiles.RestartMode = 1;
        ShowRestartForm();
    });
}

void ClickmenuPlayerUndo(int steps) {
    Guard(
        "Menus:ClickmenuPlayerUndo",
        [steps] {
            if (MenuCommandRefused()) return;
            // There is nothing to undo before a deal, and a running AutoPlay must not be
            // disturbed.
            if (autoPlay.AutoPlayActive || game.StockPtr == -1) return;
            // Highlights go first in either case. Without a move to take back, clearing them is
            // the whole undo and the hand is only drawn again.
            ClearPlayerHilites();
            if (statusbar.CanUndo)
                UndoPlayer(steps);
            else
                ShowPlayer(true);
            SetPlayStatus(game.PlayStatus);
            if (!autoPlay.TutorialActive && !autoPlay.AutoPlayActive) {
                DrawButtonUp(sidUndo);
                RefreshStatusBar();
            }
        },
        steps);
}

void ClickmenuDiscard() {
    Guard("Menus:ClickmenuDiscard", [] { MouseOnPlayer(3, 0, 0); });
}

void ClickmenuSwitch() {
    Guard("Menus:ClickmenuSwitch", [] {
        if (MenuCommandRefused()) return;
        // The cards change hands first. Both areas are then cleared and both hands sorted before
        // they are shown, so no card of the old hands stays on the screen.
        SwapCards();
        carddisp.SplitSlot = -999;
        ClearPlayer(true);
        ClearOpponent();
        if (MainForm* form = MainWindow()) form->OpponentArea->update();
        SortOpponent();
        SortPlayer(selNormal);
        ShowOpponent(true);
        AdjustPlayerDisplay();
        ShowPlayer(true);
    });
}

void ClickmenuHint() {
    Guard("Menus:ClickmenuHint", [] {
        if (MenuCommandRefused()) return;
        if (autoPlay.AutoPlayActive || game.StockPtr == -1) return;
        // Cleared first, because it is read after DoHint to learn whether the hint has a second
        // part.
        hints.HintContinues = false;
        sound.SpeechSpeaker = 0;
        sound.SpeechText = GetRandomText(20);
        DoHint();
        if (hints.HintContinues) {
            // Speaker and text are set anew before the second hint, and the status is moved on so
            // that DoHint advises on the step after the first one.
            sound.SpeechSpeaker = 0;
            sound.SpeechText = GetRandomText(21);
            SetPlayStatus(psHoldsExtra);
            DoHint();
        }
    });
}

void ClickmenuAssist() {
    Guard("Menus:ClickmenuAssist", [] {
        if (MenuCommandRefused()) return;
        ShowWizard();
    });
}

void ClickmenuQuit() {
    Guard("Menus:ClickmenuQuit", [] {
        // Clears the target on every way out, including a refusal, so that a later plain Exit does
        // not switch games.
        struct DropSwitch {
            ~DropSwitch() { session.SwitchTarget = 0; }
        } dropSwitch;
        if (QuitCommandRefused()) return;
        const bool sleep = SleepExit();
        // There are three outcomes: with ExitMode 0 and no sleep the session ends, with another
        // mode and no sleep nothing more happens, and with sleep the program goes to the taskbar.
        if (prefs.ExitMode == 0 && !sleep) {
            EndSession(selAlternative);
            // EndSession can return without having ended the program; only a completed end goes on
            // to terminate.
            if (shell.ProgramEnded) TerminateProgram();
            return;
        }
        if (!sleep) return;
        if (session.SwitchTarget > 0) {
            SpeakSwitch();
            ExeSwitch();
            // The target is tested again after ExeSwitch, so there is no waiting if it has been
            // cleared meanwhile.
            if (session.SwitchTarget > 0) WaitforLinkedProgram();
        }
        ExittoTaskbar();
    });
}

void ClickmenuTerminate() {
    Guard("Menus:ClickmenuTerminate", [] {
        struct Ending {
            // Takes the user's value when ending is created, so ending must be declared before the
            // mode is set to 0 below. The destructor puts the value back before it terminates.
            int kept = prefs.ExitMode;
            // Terminate ends the program in every case, also when Exit was refused or failed.
            ~Ending() {
                prefs.ExitMode = kept;
                TerminateProgram();
            }
        } ending;
        prefs.ExitMode = 0;
        // After a silent start Exit would only sleep again: Terminate ends the session in full.
        shell.SilentStart = false;
        ClickmenuQuit();
    });
}

// ---- Recall and Deduce ----

namespace {
// Indexed by the suit number of CardGrid, which starts at 1; entry 0 is only a filler.
const char* const kSuitNames[5] = {"", "Clubs", "Diamonds", "Spades", "Hearts"};

QString ValueName(int value) {
    switch (value) {
    case 1: return S("A");
    case 11: return S("J");
    case 12: return S("Q");
    case 13: return S("K");
    case 14: return S("Joker");
    default: return QString::number(value);
    }
}

// One line per suit holding cards of the grid, aces first.
QString SuitLines() {
    QString text;
    for (int suit = 1; suit <= 4; ++suit) {
        QString line;
        for (int value = 1; value <= 14; ++value) {
            // A card held more than once is still listed once, as only zero or not zero matters.
            if (oppnent.CardGrid[suit][value] == 0) continue;
            // The suit heading is added with the first card found, so a suit without cards leaves
            // no line.
            if (line.isEmpty()) line = QString(10, QLatin1Char(' ')) + S(kSuitNames[suit]) + S(": ");
            line += ValueName(value).trimmed() + S(", ");
        }
        // Cuts the last comma and blank: with values 1 and 10 in suit 1, "Clubs: A, 10, " becomes
        // "Clubs: A, 10".
        if (!line.isEmpty()) text += line.left(line.size() - 2) + LineBreak;
    }
    return text;
}
}  // namespace

// Builds the text for Recall (mode 1), Deduce (mode 2) or both (mode 3). InitMeldabilityTest fills
// the one shared CardGrid and SuitLines reads it, so each list must be written out before the next
// test replaces the grid.
QString RecallText(int mode) {
    QString text;
    if (mode == 1 || mode == 3) {
        if (InitMeldabilityTest(200, 1) > 0) text = S("You know that the discard pile contains:") + LineBreak + SuitLines();
        if (InitMeldabilityTest(600, selNormal) > 0)
            text += LineBreak + S("You know that the opponent holds:") + LineBreak + SuitLines();
        if (InitMeldabilityTest(500, selNormal) > 0)
            text += LineBreak + S("The opponent knows you hold:") + LineBreak + SuitLines();
    }
    if (mode == 2 || mode == 3) {
        // Without a dealt round there is no stock to read: the grid is only cleared.
        const int stock = game.StockPtr >= 1 ? InitMeldabilityTest(700, selNormal) : InitMeldabilityTest(0, selNormal);
        // Both tests feed a single list, so this one has to add to the grid that the test before
        // it left behind.
        const int unseen = InitMeldabilityTest(650, selAlternative);
        if (stock + unseen > 0) text += LineBreak + S("You have not yet seen:") + LineBreak + SuitLines();
    }
    // Modes 1 and 2 have a sentence for an empty result. Mode 3 has none and can return an empty
    // text.
    if (text.isEmpty()) {
        if (mode == 1) text = S("Nothing seen to recall");
        if (mode == 2) text = S("Nothing unseen to deduce");
    }
    return text;
}

void ClickmenuRecall(int mode) {
    Guard(
        "Menus:ClickmenuRecall",
        [mode] {
            if (MenuCommandRefused()) return;
            ShowMessage(RecallText(mode), 5, S("OK"), {}, {}, {}, 1, S("Rur Idudu Zareduduv"));
        },
        mode);
}

// ---- Music status ----

QString MusicStatusText() {
    QString mode;
    switch (prefs.MusicPlayMethod) {
    case 0: mode = S("Single Play"); break;
    case 1: mode = S("Repeat Play"); break;
    case 2: mode = S("Cycle Play"); break;
    case 3: mode = S("Random Play"); break;
    default: break;
    }
    // The length is in milliseconds: 185000 gives 185 seconds, shown as 3 min 5 sec.
    int seconds = music.MusicLength / 1000;
    const int minutes = seconds / 60;
    seconds -= 60 * minutes;
    const QString state = MusicIsPaused() ? S("Paused: ") : S("Playing: ");
    // A piece without a known length shows 0 %.
    const qint64 percent = music.MusicLength > 0 ? qRound64(double(MusicPlayed()) * 100.0) / music.MusicLength : 0;
    return S("Folder: ") + FilePath(music.NowPlaying) + LineBreak + LineBreak + S("Mode:  ") + mode + LineBreak +
           LineBreak + LineBreak + S("File:      ") + PathFile(music.NowPlaying) + LineBreak + LineBreak + state +
           QString::number(percent) + S("% of ") + QString::number(minutes) + S(" min ") + QString::number(seconds) +
           S(" sec");
}

void clickmenuMusicNowPlaying() {
    Guard("Menus:clickmenuMusicNowPlaying", [] {
        if (MenuCommandRefused()) return;
        const QString skip = prefs.MusicFolderMode ? S("Skip") : QString();
        const QString pause = MusicIsPaused() ? S("Resume") : S("Pause");
        ShowMessage(MusicStatusText(), 5, skip, pause, S("Select"), S("OK"), 4, S("Music Status"));
    });
}

namespace {
// Unlike Confirmed it asks even when NoRUSure is set, because its callers delete stored
// preferences. The titles end in a blank, as the player's name is added to them.
bool AskSure(const QString& title) {
    return ShowMessage(QStringLiteral("Are you sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), QString(),
                       QString(), 1, title + players.PlayerName) == 1;
}
}  // namespace

void clickmenuSafeRestore() {
    Guard("Menus:clickmenuSafeRestore", [] {
        if (!AskSure(QStringLiteral("Recover Preferences for "))) return;
        ClearDisplay(selNormal);
        // The player's section is replaced in one write: a crash on the way keeps the old one whole.
        RegistryBatch batch;
        IniDelete(players.PlayerName);
        // Begun before the options are read again; its result goes to PutPrefsInForce, which needs
        // it once the new values are in place.
        const PrefsReread reread = BeginPrefsReread();
        const QString name = players.PlayerName;
        // ReadOptions works on the section of the current player, so the name is changed for a
        // moment to read the kept copy instead of the section just deleted.
        players.PlayerName = name + QStringLiteral("-PreSafe");
        ReadOptions();
        // Marks the copy as used. This must happen while the name still points to it.
        IniWrite(players.PlayerName, QStringLiteral("PreSafeActive"), 0, -999);
        // The real name must be back before SaveOptions, or the recovered values would go into the
        // copy and not into the player's section.
        players.PlayerName = name;
        SaveOptions();
        // The copy is used up, so the item disappears when a menu next applies the flags.
        menus.menusaferestore = false;
        PutPrefsInForce(reread);
        batch.Commit();
    });
}

void ClickMenuResetReg() {
    Guard("Menus:ClickMenuResetReg", [] {
        if (!AskSure(QStringLiteral("Reset Preferences for "))) return;
        ClearDisplay(selNormal);
        IniDelete(players.PlayerName);
        const PrefsReread reread = BeginPrefsReread();
        // With the section deleted there are no stored values of the player left to read, and
        // SaveOptions then writes the section anew from what is in force.
        ReadOptions();
        SaveOptions();
        PutPrefsInForce(reread);
    });
}

void clickmenuemailVelmorand() {
    Guard("Menus:clickmenuemailVelmorand", [] { ShowEmailer(3, {}, {}); });
}

void ClickmenuConfigure() {
    if (MenuCommandRefused()) return;
    Guard("Menus:ClickmenuConfigure", [] {
        // Keeps a record of the start pages; a refused call has already returned and leaves no
        // entry.
        menus.configured.append(config.ConfigStartPage);
        SetMousePointer(ptBusy);
        ShowConfigModal();
        SetTrayNID();  // the tray record again, after the preferences window
    });
}
void ClickmenuRulesBonuses() {
    if (MenuCommandRefused()) return;
    ++menus.rulesToggles;
    // Flipped before ShowRules, which is called for showing and hiding alike.
    game.ScorePanelShown = !game.ScorePanelShown;
    ShowRules();
}

void ConfigureAtPage(int page) {
    // Page and option are set first because the window opens inside ClickmenuConfigure. The page
    // must be a valid index of PanelTreeNode.
    config.ConfigStartPage = page;
    config.ConfigStartOption = config.PanelTreeNode[page];
    ClickmenuConfigure();
}

