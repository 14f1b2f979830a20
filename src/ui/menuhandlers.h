#pragma once
// The click handlers of the main window's menus: each menu's opening handler and each item's handler, named
// after the menu or item. Only the menus call them (by the mouse or by access keys); the toolbar and spoken
// commands call the command procedures of ui/menus.h directly.

// Opening handlers.
void menuGame_Click();
void menuonline_Click();
void menuPlayer_Click();
void menuEdit_Click();
void menuView_Click();
void menuAssistant_Click();
void menuexplore_Click();
void menuAdmin_Click();
void menuHelp_Click();
void menuPopup_Click();

// Game menu. The sibling items pass their game number (1, 3 to 8).
void menuRestartRound_Click();
void menuRestartgame_Click();
void menuDeal_Click();
void menuReplicate_Click();
void menuswitchSibling_Click(int target);
void menuTerminate_Click();
void MenuQuit_Click();
// Online menu.
void menuolprefpanel_Click();
void menuOnlinePrefs_Click();
void menuonlinedirecthost_Click();
void menuonlinedirectguest_Click();
void menuOnlineSeek_Click();
void menuonlinechat_Click();
void menuAutopilot_Click();
void menuonlinestatus_Click();
void menuonlinedisconnect_Click();
// Player menu.
void menuchangename_Click();
void menuplayname_Click(int index);
void menuPlayerChange_Click();
void menuSaveScoreboard_Click();
void menuClearScoreboard_Click();
void menuPlayerUndoAction_Click();
void menuPlayerUndo_Click();
void menuReturnTurn_Click();
// Preferences menu.
void menupref_Click(int index);
void menusaferestore_Click();
void menuregreset_Click();
// The preferences page each item of menupref (0 to 18) opens.
int PrefItemPage(int index);
// View menu.
void menuScorerounds_Click();
void MenuScoreBoard_Click();
void menuLeague_Click();
void menuHallOfFame_Click();
void menuMusicNowPlaying_Click();
void menuenabletoolbar_Click();
void menuRulesBonuses_Click();
void menuRefreshDisplay_Click();
// Assist menu.
void menututorial_Click();
void menuAssist_Click();
void menuHint_Click();
void menuautostep_Click();
void menuAutoPlay_Click();
// Explore menu.
void menudeadanal_Click();
void menuShowDistribution_Click();
void menuRecall_Click();
void menudeduce_Click();
void menurecded_Click();
void menudoctorhand_Click();
void menuswitch_Click();
// Admin menu.
void menuUpdater_Click();
void menuoldinstall_Click();
void menudiag_Click();
void menuprefback_Click();
void menuspeechtrain_Click();
void menuspreccheck_Click();
// Help menu.
void menushowtips_Click();
void menuHelpContents_Click();
void menuHelpTopics_Click();
void menuuserguide_Click();
void menuReadMe_Click();
void menuReadVelms_Click();
void menuHomePage_Click();
void menuemailsupp_Click();
void MenuAbout_Click();
// The table popup.
void menuDiscard_Click();
void menuPopPreferences_Click();
void menuPopPlaying_Click();
void menupopexplain_Click();
void menupophint_Click();
void menupopundo_Click();
void menuPopChangePlayers_Click();
void menuPopChangeSkill_Click();
void menuPopRoundScoreboard_Click();
void menuPopGameScoreboard_Click();
void menuPopHelp_Click();
void menupopquit_Click();
// The tray menu.
void mPopRestore_Click();
void mPopExit_Click();
