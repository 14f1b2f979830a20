#pragma once
// The tip of the day, the explanation of the player's options and the online AutoPilot, as
// the menus start them.
#include <QString>

void clickmenuShowTips();
// Explains the player's options at the current play status.
void ShowWizard();
// The online AutoPilot: true plays the local side while the online game lasts; false ends the running loop
// after its current pass.
void OnlineAutoLoop(bool start);
