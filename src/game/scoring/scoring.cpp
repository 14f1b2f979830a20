/*
 * Keeps the rounds of the game in progress and derives the score columns from them. Rounds are
 * added and removed at the end of a table counted from 1, and CalculateScoresheet replays that
 * whole table into the three columns under the current preferences. The line count, the game-over
 * test and the game totals only read those columns, so the replay has to run after a change to the
 * rounds or rules and before they are asked. The rest records a finished game, checks the melds
 * for a single suit and shows the hall of fame.
 */
#include "game/scoring/scoring.h"

#include <algorithm>

#include "game/scoring/scoreboard.h"
#include "game/scoring/scoreviews.h"
#include "game/gamestate.h"
#include "media/sound.h"
#include "shell/message.h"
#include "prefs/prefsstate.h"
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

ScoringState scoring;

namespace {
// Books one won round for a side. With 2037 the side gains 37 points, and 2 extra boxes if the
// rules count them; RoundScores keeps the packed value either way. RoundsWon is raised first
// because the scores are stored from index 1.
void Credit(ScoreSide& side, int value, const ScoringRules& rules) {
    side.RoundsWon += 1;
    side.RoundScores[side.RoundsWon] = value;
    side.Points += value % 1000;
    if (rules.ExtraBoxes > 0) side.ExtraBoxes += value / 1000;
}

// Settles a column in which a side has reached PointsPerGame. Take a winner with 105 points, 4
// rounds and 2 extra boxes, a line bonus of 25 and a game bonus of 100: the box bonus is 150.
// Against a loser without points the shutout bonus is 205, or 355 under TwoClubs, and the total
// 560 or 710. The totals come last because they sum the bonuses set before.
void CloseColumn(ScoreColumn& col, const ScoringRules& rules) {
    col.Status = true;
    for (ScoreSide* s : {&col.Player, &col.Opp}) s->BoxBonus = (s->ExtraBoxes + s->RoundsWon) * rules.LineBonusPoints;
    const bool playerWon = col.Player.Points >= rules.PointsPerGame;
    ScoreSide& winner = playerWon ? col.Player : col.Opp;
    ScoreSide& loser = playerWon ? col.Opp : col.Player;
    winner.GameBonus = rules.GameBonusPoints;
    if (loser.Points == 0) {
        winner.ShutoutBonus = winner.Points + rules.GameBonusPoints + (rules.TwoClubs ? winner.BoxBonus : 0);
    }
    for (ScoreSide* s : {&col.Player, &col.Opp}) s->Total = s->BoxBonus + s->Points + s->GameBonus + s->ShutoutBonus;
}
}  // namespace

// Replays rounds 1..count from cleared columns and returns the first column still open, or 4 once
// all three have closed. An empty table gives 1.
int CalculateColumns(const RoundsTableRows& rows, int count, int scoringType, const ScoringRules& rules,
                     ScoreColumnSet& columns) {
    for (int c = 1; c <= 3; ++c) {
        ScoreColumn& col = columns[c];
        col.Status = false;
        for (ScoreSide* s : {&col.Player, &col.Opp}) {
            const int total = s->Total;  // kept: meaningful only once the column closes again
            *s = ScoreSide{};
            s->Total = total;
        }
    }
    if (count < 1) return 1;
    int c = 1;
    for (int i = 1; i <= count; ++i) {
        const RoundRow& row = rows[i];
        const bool player = row.PlayerValue > row.OppValue;
        const int v = player ? row.PlayerValue : row.OppValue;
        auto side = [&](int col) -> ScoreSide& { return player ? columns[col].Player : columns[col].Opp; };
        Credit(side(c), v, rules);
        // In Hollywood scoring a side's first win counts in the current column, its second also in
        // the next, and from column 1 its third in all three. Wins of 30, 40 and 50 for one side
        // leave it 120, 90 and 50; at 100 points per game column 1 closes and the result is 2.
        if (scoringType == stHollywood && c < 3) {
            if (side(c).RoundsWon > 1) {
                Credit(side(c + 1), v, rules);
                if (c == 1 && side(1).RoundsWon > 2) Credit(side(3), v, rules);
            }
        }
        // The start is fixed beforehand because c moves inside the loop. One round can close more
        // than one column, and c advances once for each. Starting at the current column keeps
        // those already closed from being settled twice.
        const int from = c;
        for (int j = from; j <= 3; ++j) {
            ScoreColumn& col = columns[j];
            if (col.Player.Points >= rules.PointsPerGame || col.Opp.Points >= rules.PointsPerGame) {
                CloseColumn(col, rules);
                c += 1;
                // With the third column closed the replay stops, and any later rounds in the table
                // are not credited.
                if (c == 4) return 4;
            }
        }
    }
    return c;
}

int CalculateLines(const ScoreColumnSet& columns, bool wide) {
    // The two sides are listed next to each other, so the longer one sets the height: 4 wins
    // against 3 need 4 lines, not 7.
    int lines = std::max(columns[1].Player.RoundsWon, columns[1].Opp.RoundsWon);
    if (wide) {
        for (int c = 2; c <= 3; ++c) lines = std::max({lines, columns[c].Player.RoundsWon, columns[c].Opp.RoundsWon});
    }
    return lines;
}

bool AddRoundToScoreboard(int playerValue, int oppValue) {
    return Guard("Scoring:AddRoundToScoreboard", [&] {
        // The table holds 100 rounds; a further round is refused (and reported) rather than written past it.
        if (scoring.RoundCount >= RoundsTableRows::upper) RaiseError(errSubscript);
        scoring.RoundCount += 1;
        // The skill is stored with each round as it stands now, since AddGameToScoreboard later
        // looks for the highest among them.
        scoring.RoundsTable[scoring.RoundCount] = RoundRow{scoring.GameSkill, DateCode(), playerValue, oppValue};
        return true;
    }, playerValue, oppValue);
}

// Takes back the round added last, whatever values are passed: they do not select the row. On an
// empty table nothing happens. The columns still include the round until CalculateScoresheet runs
// again.
void SubtractRoundFromScoreboard(int playerValue, int oppValue) {
    Guard("Scoring:SubtractRoundFromScoreboard", [&] {
        if (scoring.RoundCount < 1) return;
        scoring.RoundsTable[scoring.RoundCount] = RoundRow{};
        scoring.RoundCount -= 1;
    }, playerValue, oppValue);
}

int CalculateScoresheet() {
    return Guard("Scoring:CalculateScoresheet", [] {
        return CalculateColumns(scoring.RoundsTable, scoring.RoundCount, prefs.ScoringType, CurrentScoringRules(),
                                scoring.ScoreColumns);
    });
}

int CalculateScoreLines() {
    return Guard("Scoring:CalculateScoreLines", [] { return CalculateLines(scoring.ScoreColumns, scoring.WideScoresheet); });
}

// Tells whether the rounds played so far fit another scoring type, by replaying them with the
// preference set to it. Standard needs column 1 still open (result 1); the other types allow
// anything short of three closed columns. The replay writes to the shared columns, which then hold
// the trial's scores until the next CalculateScoresheet.
bool SwitchScoresOK(int scoringType) {
    const int kept = prefs.ScoringType;
    const bool ok = Guard("Scoring:SwitchScoresOK", [&] {
        prefs.ScoringType = scoringType;
        const int r = CalculateScoresheet();
        if (scoringType == stStandard) return r <= 1;
        return r <= 3;
    }, scoringType);
    // Placed after the guarded block, so that the preference is put back whichever of its returns
    // was taken.
    prefs.ScoringType = kept;
    return ok;
}

void ResetRoundScores() {
    Guard("Scoring:ResetRoundScores", [] {
        // Clears the whole table, not just the rows in use. The score columns are left alone and
        // change only with the next replay.
        for (int i = 1; i <= RoundsTableRows::upper; ++i) scoring.RoundsTable[i] = RoundRow{};
        scoring.RoundCount = 0;
        scoring.GameSkill = 0;
    });
}

void AddGameToScoreboard(int gameNo, int playerTotal, int oppTotal) {
    Guard("Scoring:AddGameToScoreboard", [&] {
        // Raises the game's skill to the highest of its rounds before the record is written:
        // rounds at 2, 4 and 3 make it 4, unless GameSkill is already higher.
        for (int i = 1; i <= scoring.RoundCount; ++i) {
            scoring.GameSkill = std::max(scoring.GameSkill, scoring.RoundsTable[i].Skill);
        }
        WriteGameRec(playerTotal, oppTotal);
    }, gameNo, playerTotal, oppTotal);
}

ScoringRules CurrentScoringRules() {
    // The values are matched by position, so a new field order in ScoringRules has to be repeated
    // here.
    return ScoringRules{prefs.PointsPerGame, prefs.GameBonusPoints, prefs.LineBonusPoints, prefs.ExtraBoxes,
                        prefs.TwoClubs};
}

bool GameOverColumnClosed() {
    // Only the last column in use is asked: the third on the wide sheet, otherwise the first.
    return scoring.ScoreColumns[scoring.WideScoresheet ? 3 : 1].Status;
}

// A replay keeps the old Total of a column that stays open, so the sum is a result only when the
// columns it covers have closed.
int GameTotal(bool player) {
    int total = 0;
    const int last = scoring.WideScoresheet ? 3 : 1;
    for (int c = 1; c <= last; ++c) total += player ? scoring.ScoreColumns[c].Player.Total : scoring.ScoreColumns[c].Opp.Total;
    return total;
}

void CheckSingleSuit(int seat) {
    Guard("Scoring:CheckSingleSuit", [&] {
        if (!prefs.VantryGin) {
            game.SingleSuitWinner = SeatNone;
            return;
        }
        // The seat is entered as the winner first and withdrawn as soon as a meld speaks against
        // it. A single set is enough for that, since its cards differ in suit.
        game.SingleSuitWinner = seat;
        for (int m = 1; m <= game.MeldCount; ++m) {
            if (game.MeldTable[m].Kind == MeldSet) {
                game.SingleSuitWinner = SeatNone;
                return;
            }
        }
        // Only runs are left here, so the first card gives the suit of the whole meld. Comparing
        // neighbours is enough: if each pair agrees, all agree. The loop stops one short because
        // it reads meld m + 1.
        for (int m = 1; m < game.MeldCount; ++m) {
            if (SuitOf(game.MeldTable[m].Cards[1]) != SuitOf(game.MeldTable[m + 1].Cards[1])) {
                game.SingleSuitWinner = SeatNone;
                return;
            }
        }
    }, seat);
}

void ShowHOF() {
    Guard("Scoring:ShowHOF", [] {
        const QString title = QStringLiteral("Hall Of Fame");
        QStringList passedOver;
        QString text = HallOfFameText(EveryPlayersGames(&passedOver));
        // A damaged board is left out of the records, and said so.
        const QString note = passedOver.isEmpty() ? QString()
                                                  : QStringLiteral("Scoreboards that could not be read: ") +
                                                        passedOver.join(QStringLiteral(", "));
        // The text is also empty when no board could be read, so the note on unreadable boards is
        // added in this branch too.
        if (text.isEmpty()) {
            SpeakOut(0, QStringLiteral("There is no hall of fame."));
            text = QStringLiteral("No games have been completed yet.");
            if (!note.isEmpty()) text += QStringLiteral("\r\n\r\n") + note;
            ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, title);
            return;
        }
        if (!note.isEmpty()) text += QStringLiteral("\r\n\r\n") + note;
        SpeakOut(0, QStringLiteral("Hall of fame."));
        ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, title);
    });
}
