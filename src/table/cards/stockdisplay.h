#pragma once
// The stock on the table: shown with its back, or with its top card face up.

void ShowDeck();
void ShowDeckFace();
// The cards left in the stock.
int StockCount();
