#pragma once
// The game's part of the second half of start-up: the notices start-up collected, the first-start welcome, then
// the resumed game goes on, a round starts at once under AutoStart, or the Start button shows with the window.

void FinishLoading();

// A game resumed from its backup goes on: the host says so, the stock takes input again and the pointer goes to
// the stock or the hand.
void GoOnWithResumedGame();
