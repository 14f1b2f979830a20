#include "game/scoring/scoresheet.h"

#include "game/gamestate.h"
#include "game/scoring/scoring.h"
#include "prefs/prefs.h"
#include "table/cards/carddisp.h"

void RedrawScoresheet(int) {
    // not built yet: the scoresheet's drawing; the columns, the sheet's width and the running scores are real
    scoring.WideScoresheet = prefs.HollywoodScoring || prefs.SeriesScoring;
    const int open = CalculateScoresheet();
    const int last = scoring.WideScoresheet ? 3 : 1;
    const int c = open < last ? open : last;
    game.PlayerGameScore = scoring.ScoreColumns[c].Player.Points;
    game.OppGameScore = scoring.ScoreColumns[c].Opp.Points;
}

int PointsinPlayerHand() {
    int points = 0;
    for (int s = 1; s <= game.PlayerSlots; ++s)
        if (game.PlayerHand[s] != EmptySlot) points += GetCardPoints(game.PlayerHand[s]);
    return points;
}

int PointsInOpponentHand() {
    int points = 0;
    for (int s = 1; s <= game.OppSlots; ++s)
        if (game.OppHand[s] != EmptySlot) points += GetCardPoints(game.OppHand[s]);
    return points;
}

void ResetGameTotals() {}  // not built yet: the hand counters' drawing

// not built yet: the single-suit bonus and the hand counters
void ShowPointsInHand() {}
void ShowPlayerHandCounts() {}
