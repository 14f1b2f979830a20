#pragma once
// The scoresheet beside the table and the hand counters. What the sheet shows is composed here on a canvas (no
// widget); the table's panels paint it.
#include <QString>

#include "game/scoring/scoresheetstate.h"
#include "game/scoring/scoring.h"
#include "game/upcalls.h"
#include "platform/canvas.h"
#include "table/panels.h"

// Everything ComposeScoresheet reads besides its canvas and the answers of the canvas's measure: a sheet
// composed from equal inputs on an equal canvas is the same sheet. A field the composing comes to read must be
// added here.
struct SheetInputs {
    RoundsTableRows RoundsTable;
    int RoundCount = 0;
    int ColumnTotals[3][2] = {};  // what the columns keep of their totals while open
    bool WideScoresheet = false;
    int ScoringType = 0;
    ScoringRules Rules;
    int TextColor = 0;
    bool SheetScores = false, HandwriteScores = false, ShrinkNames = false, YouMe = false, Names = false;
    int OpponentSkill = 0;
    QString PlayerName;
    bool OnlineGame = false;
    QString PeerSheetText;
    int PlayerGamesWon = 0, OppGamesWon = 0;
    int GameNo = 0;
    bool operator==(const SheetInputs&) const = default;
};
SheetInputs CurrentSheetInputs();
// What composing the sheet leaves besides the canvas: the columns, the published scores and the sheet's
// measures and items in `scoresheet`.
struct SheetOutcome {
    ScoreColumnSet Columns;
    bool Published = false;
    int PlayerGameScore = 0, OppGameScore = 0;
    int LabelWidth = 0, CellWidth = 0;
    QString SheetFontName;
    QList<CanvasItem> Sheet;
    bool Pending = false;
    int Rows = 0, TotalsY = 0;
};
SheetOutcome CurrentSheetOutcome();
// Puts an outcome back as composing left it.
void RestoreSheetOutcome(const SheetOutcome& outcome);

inline constexpr int kDarkBlue = 128 * 65536;  // the handwriting's ink
inline const QString kHandwritingFont = QStringLiteral("Velmorand");

// ---- The sheet ----
// Composes the whole sheet on a canvas the size of its inside, in the sheet font and ScoresheetTextColor:
// games line, title, headings, grid, rows and the totals block. Publishes the running game scores.
void ComposeScoresheet(Canvas& sheet);
// The items of the sheet composed last; a sheet redrawn without a window is drawn here from the inputs it was
// composed from, changing nothing else (while those inputs last: after they change the list stays empty).
const QList<CanvasItem>& ScoresheetItems();
// Merges the oldest entries of every column side that holds more rounds than rows, so that it fits.
void ShrinkSeriesColumns(int rows);
// The headings over the player's and the opponent's cells.
void ScoresheetHeadings(QString& player, QString& opponent);
// What a screen reader reads of the sheet, from the state it is composed from: "Game 2, games won 1 - 0.", then
// each round of the game by its winner's heading, its points and what made it ("Round 3: You 37, undercut."),
// then the running scores ("Score: Me 25, You 52."). Changes nothing.
QString ScoresheetReading();
// The lines of the totals block and the box marks under a round entry.
void ShowAdditionalBoxMarks(Canvas& sheet, int seat, int column, int value);
void ShowBoxTotalLine(Canvas& sheet, int labelWidth, int cellWidth, int selector);
void ShowGameBonusLine(Canvas& sheet, int labelWidth, int cellWidth);
void ShowShutoutBonusLine(Canvas& sheet, int labelWidth, int cellWidth);
void ShowBoxBonusLine(Canvas& sheet, int labelWidth, int cellWidth);
void ShowGrandTotalLine(Canvas& sheet, int labelWidth, int cellWidth);

// ---- Caption, banners, counters ----
// The points of the player's hand: each card's value, at most 10; emptied slots skipped.
int PointsinPlayerHand();
// The same over the opponent's hand.
int PointsInOpponentHand();
// Redraws the two hand counters of the status bar; changes no data.
void ResetGameTotals();
// The round and turn counters, then the hand counters.
void ShowGameCounters();
