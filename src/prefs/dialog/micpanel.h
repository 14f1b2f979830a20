#pragma once
// The Microphone panel's file buttons: the player's own grammar and training files made, edited and reset.
class QGroupBox;

// Adds the four buttons ("Edit" and "Reset" of each file) to the panel's "Advanced Options" frame.
void BuildMicrophoneButtons(QGroupBox* frame);
// The buttons' click handlers.
void optGramEdit_Click();
void optGramReset_Click();
void optTrainEdit_Click();
void optTrainReset_Click();
