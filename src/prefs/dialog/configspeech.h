#pragma once
// The Speech panel's engine list and the host's and the opponent's voices, sliders, test line, Test and Defaults
// on the preferences window: the speech settings' panel (media/speechpanel.h) shown on the window's controls.
class ConfigDialog;

// Adds the controls to the window while it is built and connects them.
void BuildSpeechPanel(ConfigDialog* form);
// Fills the panel from the speech settings in force (the window's loading).
void LoadSpeechPanel();
// Shows the panel's state on the controls.
void ShowSpeechPanel();
// After a change of a speech control: the controls show it and the first change arms Apply.
void SpeechPanelChanged();
