#pragma once
// The Online panel: the player's online settings in the preferences window.
class ConfigDialog;

// Builds the panel's frames and controls into the window.
void BuildOnlinePanel(ConfigDialog* form);
// The panel's controls from the online settings, and back.
void OnlineOptionsLoad();
void OnlineOptionsApply();
// The port's "Default" button.
void Command11_Click();
