#pragma once
// The menus' player and scoreboard commands, the preferences and maintenance commands, the help and document
// commands and the download-folder report, as the menu items reach them.
#include <QString>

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
// The printable guide: installed, made by the build, or fetched into the data folder; "" when none is there.
QString UserGuidePath();
void ClickMenuUserGuide();
void clickmenuHelpContents();
void ClickmenuHelpTopics();
void ClickmenuReadMe();
void ClickmenuReadVelms();
// The old installer files of the downloads folder: mode 1 surveys them (the Admin menu's item shows their size),
// 3 deletes them; the count either way.
QString DownloadsFolder();
int DownloadAdmin(int mode);
void clickmenuOldInstalls();
