#pragma once
// The stock's mouse handling: a press lifts the stock card, moves carry it, a release drops it.

void DeckMouseDown(int button, int shift, double x, double y);
void DeckMouseUp(int button, int shift, double x, double y);
// The hand's mouse actions; 3 discards the card in DragSlot as the popup menu's Discard does.
void MouseOnPlayer(int action, double x, double y);
