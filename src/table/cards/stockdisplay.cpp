#include "table/cards/stockdisplay.h"

// not built yet: the stock's drawing
void ShowDeck() {}
void ShowDeckFace() {}
