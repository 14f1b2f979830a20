#pragma once
// The end of a session, and the switch to another of the maker's card games.
#include <QString>

#include "game/sessionstate.h"

// Ends the session: 803 asks and saves as the Exit command does, 999 neither asks nor saves.
void EndSession(int selector);

// The backup rule of every orderly end: the game in play is written under AutoRestore, otherwise the player's
// backup file goes.
void KeepOrDeleteBackup();
// The farewell: the host's goodbye (or its sound), then the exit sound, each waited for.
void SayFarewell();

// Announces the switch to the game SwitchTarget names.
void SpeakSwitch();
// Starts that game, or brings its window to the front; sets SwitchTarget to 0 when it cannot.
void ExeSwitch();
