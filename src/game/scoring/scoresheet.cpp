#include "game/scoring/scoresheet.h"

#include "game/gamestate.h"
#include "table/cards/carddisp.h"

void RedrawScoresheet(int) {}  // not built yet: the scoresheet's drawing

int PointsinPlayerHand() {
    int points = 0;
    for (int s = 1; s <= game.PlayerSlots; ++s)
        if (game.PlayerHand[s] != EmptySlot) points += GetCardPoints(game.PlayerHand[s]);
    return points;
}

// not built yet: the single-suit bonus and the hand counters
void CheckSingleSuit(int) {}
void ShowPointsInHand() {}
void ShowPlayerHandCounts() {}
