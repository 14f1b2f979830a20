#pragma once
#include <QStringList>

#include "game/ai/helpasststate.h"

// Where every card lies as one side can know it: the distribution codes written into the card grid.

// Distribution codes of the card grid after LoadCardMap.
inline constexpr int MapUnseen = 0;
inline constexpr int MapDiscardPile = 10000;  // + the card's tag digit
inline constexpr int MapOtherShown = 11000;   // a card of the other side's hand that it took from the pile
inline constexpr int MapOwnHand = 12000;      // + the card's tag digit
inline constexpr int MapMeldPlayer = 13000;
inline constexpr int MapMeldOpponent = 13001;

// Fills the card grid with distribution codes: 100 as the player sees the cards, any other value (5) as the
// computer opponent sees them.
void LoadCardMap(int selector);
void ShowHelp(int topic);
void ShowHelp(const QString& page);
