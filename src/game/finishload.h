#pragma once
// The game's part of the second half of start-up: the notices start-up collected, the first-start welcome, then
// the resumed game goes on, a round starts at once under AutoStart, or the Start button shows with the window.

void FinishLoading();
