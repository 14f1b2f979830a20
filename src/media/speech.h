#pragma once
// Speech output and spoken commands: what the preferences use of them.

// Reads and writes the speech settings of the player's section.
void ReadSpeechRegistry();
void WriteSpeechRegistry();
// Closes the closed speech library when it is open.
void CheckWSEngineClosed();
// Starts speech recognition in a mode.
void InitListen(int mode);
