#pragma once
// The views over stored scores, free of widgets: the rows of the scoreboard viewer (the finished games of the
// session's list with the skill and scoring-type filters, or the rounds of the game in progress), every player's
// finished games on disk, the league table's ranking and the hall of fame's text.
#include <QList>
#include <QString>
#include <QStringList>

#include "game/scoring/scoreboardstate.h"
#include "game/scoring/scoringstate.h"

// What the viewer shows (ScoreboardView).
enum ScoreboardViews : int { svGames = 1, svRounds = 2 };

// One row of the viewer.
struct ScoreRow {
    int Number = 0;       // the game's place in the list (also of games a filter drops), or the round number
    int Date = 0;         // day code
    int Code = 0;         // games: skill + 10 x scoring type; rounds: the skill
    int PlayerScore = 0;
    int OppScore = 0;
    int Pack = 0;         // games: the pack (0: a game of automatic play, not replicable); rounds: the boxes
    double Seed = 0;      // games: the deal's seed; rounds: 0
    QString Mark;         // "(S)", "(H)"; "U/C", "Gin", "G/O", the doubled ones with " x2"
};

// The rows of a view with its totals and title.
struct ScoreListing {
    QList<ScoreRow> Rows;
    bool Drawn = false;   // the list (the rounds table) holds anything: the rows are drawn, else the box stays blank
    qint64 PlayerTotal = 0;
    qint64 OppTotal = 0;
    int Won = 0;          // games view: the player's wins; a tie counts as lost
    int Lost = 0;
    QString Title;
};

// The finished games under the filters: skill 0..5 or -1 all, type 0 standard, 1 Hollywood, 2 Series or -1 all.
ScoreListing GamesListing(const QList<GameRecord>& games, bool drawn, int skillFilter, int typeFilter,
                          const QString& playerName);
// The rounds 1..count of the table; doublingPossible: spade or Hollywood doubling is among the options in force.
ScoreListing RoundsListing(const RoundsTableRows& rounds, int count, bool doublingPossible);
// The skill of a code (10 and 20 added for Hollywood and Series); "Unknown" outside 0..5.
QString SkillNameOfCode(int code);
// "Won" when the player scored more, else "Lost".
QString ResultText(const ScoreRow& row);

// One player's finished games, as the scoreboard file holds them (up to its separator).
struct PlayerGames {
    QString Name;  // display form
    QList<GameRecord> Games;
};
// The finished games of every player of the documents folder (RosterNames), in name order. A file that cannot
// be read or is damaged is passed over, its player's name added to `passedOver` when given.
QList<PlayerGames> EveryPlayersGames(QStringList* passedOver = nullptr);

// The text of the hall of fame over those games, lines ended by CR LF; "" when no game was finished anywhere.
QString HallOfFameText(const QList<PlayerGames>& players);

// One row of the league table.
struct LeagueRow {
    int Rank = 0;
    QString Name;
    int Won = 0;
    int Lost = 0;           // a tie counts as lost
    qint64 For = 0;
    qint64 Against = 0;
    int Average = 0;        // points for per game, halves to even; 0 without games
};
// The rows ranked by average, highest first; equal averages by the text of their place in the folder's list,
// highest first (9, 8, ..., 2, 12, 11, 10, 1).
QList<LeagueRow> LeagueTableRows(const QList<PlayerGames>& players);
