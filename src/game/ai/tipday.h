#pragma once
// The tip of the day: a short hint from the program folder's tips file, none repeated until every one has been
// shown; "More Info" opens the tip's help page, "Show How" the preferences at its panel.
#include <functional>

#include "game/ai/tipdaystate.h"

// The tips file of the program folder.
QString TipsFilePath();
// Shows the window modally with the next tip; nothing during an online game or automatic play, or when the file
// holds no usable tip.
void DisplayTip();
// Called where a tip may follow (start-up, a new game): shows it when the player's preference says so.
void OfferTipOfTheDay();
void LoadTips();
// Picks the next tip and puts it into what the window shows.
void nexttip();
void ShowTipHelp();
void DoTipPref();
// The window's Close and its close box: store the check box as the player's preference.
void StoreTipPreference(bool showAutomatically);
// The window (tipdayform.cpp).
void ShowTipDayForm();
// Tests: a stand-in called instead of the window (the shared test main sets one that does nothing, so a tip never
// waits for a click); an empty one shows the window again.
void SetTipWindowStandIn(std::function<void()> standIn);
