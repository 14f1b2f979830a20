#pragma once
// The shuffle, the mapping of the peer's card codes, sorting of hands and melds, and swapping the sides.
#include "shell/random.h"  // the seed clock and RandomizeFromClock, for the callers of the shuffle

// Fills Deck(1..StockSize) for a new deal from the base seed, the round and the redeal count.
void Shuffle();

// The code stored on the table / in the opponent's hand for the card of code; code itself when none.
int NormalizeMeldCardNum(int code);
int NormalizeOppCardNum(int code);
// Rewrites the codes of the opponent's planned steps 2.. to the codes now in its hand.
void RenormalizeScenCards();

// 800 sorts the player's hand by the sort mode in force; 803 keeps the order and only compacts it.
void SortPlayer(int selector);
void SortOpponent();
void SortMeld(int meld);
void SwapCards();
void SwitchSides();
