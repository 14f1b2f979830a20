#pragma once
// The stock's mouse handling: a press lifts the stock card, moves carry it, a release drops it.

void DeckMouseDown(int button, int shift, double x, double y);
void DeckMouseUp(int button, int shift, double x, double y);
