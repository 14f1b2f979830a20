#include "game/ai/sidesexchange.h"

#include "game/cardctrl.h"
#include "shell/general.h"

SidesExchange::SidesExchange(Keep keep) : oppSnapshot(undo.OppUndoSnapshot) {
    if (keep == Keep::WholeState) whole = game;
}

SidesExchange::~SidesExchange() {
    if (exchanged && whole) {
        // The whole game comes back below: exchanging back would change nothing that stays.
        exchanged = false;
        --general.eventHolds;
    } else if (exchanged) {
        ExchangeBack();
    }
    if (whole) game = *whole;
    undo.OppUndoSnapshot = oppSnapshot;
}

void SidesExchange::Exchange() {
    ++general.eventHolds;  // no handler may see the opponent's cards in the player's seat
    SwitchSides();
    exchanged = true;
    BackupGameStatus(SeatOpponent, 1);
}

void SidesExchange::ExchangeBack() {
    BackupGameStatus(SeatOpponent, 3);
    SwitchSides();
    exchanged = false;
    --general.eventHolds;
}
