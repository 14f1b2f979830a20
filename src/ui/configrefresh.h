#pragma once
// The executor of the preferences window's refresh: each planned action carried out on the table, the game in
// play, the toolbar, the music and the speech.
#include <vector>

#include "prefs/dialog/refresh.h"

void RunConfigRefresh(const std::vector<RefreshAction>& plan);
// The music after Apply: the chosen file and play method, started or stopped.
void ApplyMusicRefresh();
// The Colors panel's working colours into the colour preferences and onto the window.
void ApplyNewColors();
// Gives the preferences window what it asks of the modules above it (help, scoring, menus, the executor).
void InstallConfigHooks();
