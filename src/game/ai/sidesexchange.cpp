#include "game/ai/sidesexchange.h"

#include "game/cardctrl.h"

SidesExchange::SidesExchange(Keep keep) : oppSnapshot(undo.OppUndoSnapshot) {
    if (keep == Keep::WholeState) whole = game;
}

SidesExchange::~SidesExchange() {
    if (exchanged) ExchangeBack();
    if (whole) game = *whole;
    undo.OppUndoSnapshot = oppSnapshot;
}

void SidesExchange::Exchange() {
    SwitchSides();
    exchanged = true;
    BackupGameStatus(SeatOpponent, 1);
}

void SidesExchange::ExchangeBack() {
    BackupGameStatus(SeatOpponent, 3);
    SwitchSides();
    exchanged = false;
}
