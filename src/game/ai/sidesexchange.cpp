#include "game/ai/sidesexchange.h"

#include "game/cardctrl.h"
#include "game/undo.h"
#include "platform/bytes.h"
#include "shell/generalstate.h"

SidesExchange::SidesExchange(Keep keep) : whole(keep == Keep::WholeState) {
    CopyBytes(oppSnapshot, &undo.OppUndoSnapshot, sizeof oppSnapshot);
    if (whole) CopyBytes(game0, &game, sizeof game0);
}

SidesExchange::~SidesExchange() {
    if (exchanged && whole) {
        // The whole game comes back below: exchanging back would change nothing that stays.
        exchanged = false;
        --general.eventHolds;
    } else if (exchanged) {
        ExchangeBack();
    }
    if (whole) CopyBytes(&game, game0, sizeof game0);
    CopyBytes(&undo.OppUndoSnapshot, oppSnapshot, sizeof oppSnapshot);
}

void SidesExchange::Exchange() {
    ++general.eventHolds;  // no handler may see the opponent's cards in the player's seat
    SwitchSides();
    exchanged = true;
    BackupGameStatus(SeatOpponent, bgSaveOpponent);
}

void SidesExchange::ExchangeBack() {
    BackupGameStatus(SeatOpponent, bgRestoreOpponent);
    SwitchSides();
    exchanged = false;
    --general.eventHolds;
}
