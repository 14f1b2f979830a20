#pragma once
// Carrying out a confirmed spoken phrase: each command becomes the menu procedure its menu item runs, or a
// press and release fed into the table input, so every rule check and refusal is the mouse's own.

// Carries out the phrase of speechRec; false when it was refused (the phrase then shows its last word rejected).
bool ExecuteSpeechAction();
// Puts ExecuteSpeechAction into the interpreter's hooks (the main window does at its construction).
void InstallSpeechActions();
