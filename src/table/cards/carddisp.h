#pragma once
// Card display: the display state of the hands, with the identity of a card code (suit, value, points, names).
#include <QString>

#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"
#include "platform/checked.h"
#include "table/cards/handdisplay.h"
#include "table/cards/meldmat.h"
#include "table/cards/stockdisplay.h"

// The tint of the hint card (light green).
inline constexpr int HintCardColor = 0x95FF95;

// The table initialisation of every deal: waits for the Start button between rounds, then resets the stock
// pointer, the mats, the meld records and the selection.
void InitializeGame();
// The all-cards view: show with 800 opens it, with 803 draws the grid again; show false closes it.
void ShowCardsOnTable(bool show, int mode);
// Swaps the grid card under (x, y) of the table into the hand slot SelSlot.
void SelectedCardOnTable(double x, double y);
// The pile's background (the table layout's).
void ClearDiscard(bool refresh);
