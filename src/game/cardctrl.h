#pragma once
// The shuffle, the mapping of the peer's card codes, sorting of hands and melds, and swapping the sides.
#include "game/upcalls.h"
#include "shell/random.h"  // the seed clock and RandomizeFromClock, for the callers of the shuffle

// Fills Deck(1..StockSize) for a new deal from the base seed, the round and the redeal count.
void Shuffle();

// The code stored on the table / in the opponent's hand for the card of code; code itself when none.
int NormalizeMeldCardNum(int code);
int NormalizeOppCardNum(int code);
// Rewrites the codes of the opponent's planned steps 2.. to the codes now in its hand.
void RenormalizeScenCards();

void SortMeld(int meld);
void SwapCards();
void SwitchSides();
