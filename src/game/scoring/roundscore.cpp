/*
 * Turns both hands' deadwood into a round's score. The knocker's count k and the defender's d
 * select one case, which sets winner, points, bonus and boxes; doubling and the packed table value
 * follow in common. No state is kept, so the caller applies the result.
 */
#include "game/scoring/roundscore.h"

#include "game/seats.h"

RoundScoreResult ScoreRound(const RoundScoreInput& in) {
    RoundScoreResult r;
    if (in.Knocker != SeatPlayer && in.Knocker != SeatOpponent) return r;
    const int defender = in.Knocker == SeatPlayer ? SeatOpponent : SeatPlayer;
    const int k = in.Knocker == SeatPlayer ? in.PlayerDeadwood : in.OppDeadwood;
    const int d = in.Knocker == SeatPlayer ? in.OppDeadwood : in.PlayerDeadwood;
    if (k == 0) {
        r.Case = RoundCase::Gin;
        r.Winner = in.Knocker;
        r.Points = d;
        r.Bonus = in.DoubleGinMade ? 2 * in.GinBonusPoints : in.GinBonusPoints;
        r.BonusType = in.DoubleGinMade ? QStringLiteral("Double Gin") : QStringLiteral("Gin");
        r.ExtraBoxes = 2;
        if (in.SingleSuitWinner == in.Knocker) {
            r.SingleSuit = true;
            // Tops the plain gin bonus up to 70: with GinBonusPoints 25 the suit adds 45.
            r.SuitBonus = 70 - in.GinBonusPoints;
        }
        r.StatsSeat = in.Knocker;
        r.StatsWord = 4;
    } else if (k < d) {
        r.Case = RoundCase::KnockWon;
        r.Winner = in.Knocker;
        r.Points = d - k;
    } else if (d > 0) {
        // Equal counts land here too: 10 against 10 gives the defender 0 points plus the bonus.
        r.Case = RoundCase::Undercut;
        r.Winner = defender;
        r.Points = k - d;
        r.Bonus = in.UndercutBonusPoints;
        r.BonusType = QStringLiteral("Undercut");
        r.ExtraBoxes = 1;
        r.StatsSeat = defender;
        r.StatsWord = 5;
    } else {
        r.Case = RoundCase::GinOff;
        r.Winner = defender;
        r.Points = k;
        r.Bonus = in.GinOffBonusPoints;
        r.BonusType = QStringLiteral("Gin Off");
        r.ExtraBoxes = 3;
        r.StatsSeat = defender;
        r.StatsWord = 5;
    }
    int total = r.Points + r.Bonus + r.SuitBonus;
    if (in.Doubled) {
        total *= 2;
        r.ExtraBoxes *= 2;
    }
    // Gin against 30 with a bonus of 25 gives 55 and 2 boxes, stored as 2055; doubled, 110 and 4
    // boxes, stored as 4110.
    const int value = total + 1000 * r.ExtraBoxes;
    if (r.Winner == SeatPlayer) {
        r.PlayerTotal = total;
        r.PlayerValue = value;
    } else {
        r.OppTotal = total;
        r.OppValue = value;
    }
    return r;
}

// Word 8 stays for turns 6 to 10; turn 5 makes it 7 and turn 11 makes it 9.
int AdjustStatsWord(int word, int turnNo) {
    if (turnNo < word - 2) return word - 1;
    if (turnNo > word + 2) return word + 1;
    return word;
}

QString SignPlace(int n) {
    return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}
