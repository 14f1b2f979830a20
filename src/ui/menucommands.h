#pragma once
// The menus' player and scoreboard commands, the preferences and maintenance commands, the help and document
// commands and the download-folder report, as the menu items reach them.

// Players and scoreboards.
// The Player menu's "Switch To" items for the other players of the documents folder, and the rename item's caption.
void SetPlayerMenu();
void ClickmenuPlayerChange();
void clickmenuchangename();
void clickmenuchangeskill();
void ClickmenuSaveScoreboard();
void ClickmenuClearScoreboard();
void ClickmenuScoreRounds();
void ClickmenuScoreboard();
void ClickmenuLeague();
void ClickmenuHallOfFame();
void ClickmenuShowDistribution();
// Preferences and maintenance (the preferences window itself is ClickmenuConfigure of ui/menus.h).
void clickmenuEnableToolbar();
void clickmenuspeechtrain();
// Help and documents.
void ClickMenuUpdate();
void ClickMenuUserGuide();
void clickmenuHelpContents();
void ClickmenuHelpTopics();
void ClickmenuReadMe();
void ClickmenuReadVelms();
// The old installer files of the downloads folder.
void clickmenuOldInstalls();
