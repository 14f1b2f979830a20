#pragma once
// The menus' command procedures: what each menu brings up to date when it opens, the busy guard of the menu
// commands, the enabled-state groups that the game switches, the game commands, Recall and Deduce, and the
// music status box. The menu items themselves are in ui/menutree.h, their click handlers in ui/menuhandlers.h.
#include <QList>
#include <QString>

#include "shell/general.h"  // ClearMustWait, which releases the menus at the end of an action
#include "ui/menusstate.h"

// Writes the preference-set visibility above onto the window's items.
void ApplyPreferenceItems();

// ---- Opening of the menus (MenuBusy by the busy gate's rules, shell/busygate.h) ----
void ClickmenuGame();
void CheckOnlineMenu();
void ClickmenuPlayer();
void ClickmenuEdit();
void ClickmenuView();
void ClickmenuAssistant();
void CheckExploreMenu();
void ClickmenuHelp();

// ---- Enabled states ----
void DisableMenus();
void EnableMenus();
void StartMenusEnabled(bool enabled);
void OnlineMenusEnable(bool enabled);
void CheckGameMenu();

// ---- Game commands ----
void ClickmenuDeal();
void ClickmenuRestartRound(bool skipQuestion);
// Replay This Round: in round 1 the round is restarted (after the question), later the Restart form offers the
// rounds of the game.
void RestartRoundOrChoose();
// The switch to another of the maker's games (its number 1, 3 to 8): the player goes along, then Exit.
void SwitchToGame(int target);
// Restarts the round in play with the same deck: play status 1, redeal count 0, a new deal.
void DoRoundRestart();
void ClickmenuRestartGame();
void ClickmenuReplicate();
void ClickmenuReturnTurn();
// 0 undoes the whole turn, any other value the last action.
void ClickmenuPlayerUndo(int steps);
void ClickmenuDiscard();
void ClickmenuSwitch();
void ClickmenuHint();
void ClickmenuAssist();
void ClickmenuQuit();
void ClickmenuTerminate();

// ---- Recall and Deduce: 1 Recall, 2 Deduce, 3 both ----
void ClickmenuRecall(int mode);
// The text the box shows for the mode (what ClickmenuRecall shows).
QString RecallText(int mode);

// ---- Music status ----
void clickmenuMusicNowPlaying();
// The box's text for the piece now playing (state "Paused: " or "Playing: ").
QString MusicStatusText();

// Preferences menu: restore the copy taken before safe mode, and reset the player's preferences to defaults.
void clickmenuSafeRestore();
void ClickMenuResetReg();

// The Help menu's plain e-mail to the maker.
void clickmenuemailVelmorand();

// Opens the preferences window at its start page.
void ClickmenuConfigure();
// Opens the preferences window at a page: ConfigStartPage, the page's tree node, then ClickmenuConfigure.
void ConfigureAtPage(int page);
// Flips the rules panel between the rules and the score parameters.
void ClickmenuRulesBonuses();

