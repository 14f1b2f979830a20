#pragma once
// The online play values of the player's section and the rule mask of the local options.

// The rule mask built from the rule options in force.
int OnlinePrefsEncode();
void OnlineOptionsRead();
void OnlineOptionsSave();
