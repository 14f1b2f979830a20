/*
 * Lays out the scoresheet on a Canvas and publishes the game's scores as it writes the points
 * line. A canvas that isn't recording yields only measures and scores; the texts and lines stay
 * pending until ScoresheetItems composes the sheet again for them. ComposeOrKeepScoresheet answers
 * a repeated request from the last result, so what composing reads has to be among the compared
 * inputs, and what it changes in the outcome. Scoring columns count from 1 and take two cells
 * each, player left, opponent right. A reading of the sheet in words and the points in a hand are
 * worked out here too.
 */
#include "game/scoring/scoresheet.h"

#include <QFont>

#include <algorithm>
#include <array>
#include <cmath>

#include "game/cardcodes.h"
#include "game/endroundstate.h"
#include "game/gamestate.h"
#include "game/scoring/players.h"
#include "game/scoring/scoring.h"
#include "game/scoring/scoreviews.h"
#include "game/seats.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "table/layout.h"
#include "table/statusbar.h"

ScoresheetState scoresheet;

namespace {
// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

constexpr double kSmallestHeadingSize = 6.0;  // points

int ColumnsInUse() { return scoring.WideScoresheet ? 3 : 1; }

// Cell k's right edge.
int RightEdge(int labelWidth, int cellWidth, int k) { return labelWidth + k * cellWidth; }

// Writes a whole number right-aligned in cell k, `margin` pixels inside its right edge.
void WriteInCell(Canvas& s, int labelWidth, int cellWidth, int k, int value, int margin = 2) {
    if (!s.Recording) return;  // the figure only places its text
    const QString text = QString::number(value);
    s.CurrentX = RightEdge(labelWidth, cellWidth, k) - s.TextWidth(text) - margin;
    s.Print(text, false);
}

bool HandwritingInForce(const Canvas& s) { return s.Font.Name == kHandwritingFont; }

// Handwritten rows and lines stand closer together.
void EndHandwrittenLine(Canvas& s) {
    s.EndLine();
    if (HandwritingInForce(s)) s.CurrentY -= 0.33 * s.TextHeight();
}

void UseHandwritingIfWanted(Canvas& s) {
    // Without the font the text keeps the sheet's face and colour, and EndHandwrittenLine, which
    // goes by the font name, keeps the normal spacing.
    if (prefs.HandwriteScores && s.FontAvailable(kHandwritingFont)) {
        s.Font.Name = kHandwritingFont;
        s.ForeColor = kDarkBlue;
    }
}

const ScoreSide& SideOf(int column, bool player) {
    const ScoreColumn& col = scoring.ScoreColumns[column];
    return player ? col.Player : col.Opp;
}

// A labelled bonus line: the label in the sheet font and colour, the values that are not 0 in the rows' font.
void BonusLine(Canvas& s, int lw, int cw, const QString& label, int ScoreSide::*field) {
    s.CurrentX = 1;
    // The line before may have left the handwriting font and its colour in force, so both are set
    // back before the label.
    s.Font.Name = scoresheet.SheetFontName;
    s.ForeColor = prefs.ScoresheetTextColor;
    s.Font.Italic = false;
    s.Print(label, false);
    UseHandwritingIfWanted(s);
    for (int c = 1; c <= ColumnsInUse(); ++c)
        for (int k : {2 * c - 1, 2 * c}) {
            const int v = SideOf(c, k % 2 == 1).*field;
            if (v != 0) WriteInCell(s, lw, cw, k, v);
        }
    EndHandwrittenLine(s);
}

// Drops the last character while the text is wider than 0.95 of a cell, at most six times.
QString Truncated(const Canvas& s, QString text, int cellWidth) {
    for (int n = 0; n < 6 && s.TextWidth(text) > 0.95 * cellWidth; ++n) text.chop(1);
    return text;
}

void DrawHeadings(Canvas& s, int lw, int cw) {
    QString a, b;
    ScoresheetHeadings(a, b);
    // Scalable faces shrink to any size: the headings stop at a size that can still be read.
    const double smallest = std::min(s.Font.Size, std::max(kSmallestHeadingSize, 0.6 * s.Font.Size));
    for (int c = 1; c <= ColumnsInUse(); ++c) {
        const double widthB = s.TextWidth(b);
        // The size at which the opponent's heading would take 0.82 of a cell. At size 10, with
        // cells 50 wide and a heading 82 wide, this gives 5, and the floor of 6 applies instead. A
        // heading of no width would divide by zero, so the size is taken as it is.
        const double g = widthB > 0 ? s.Font.Size * 0.82 * cw / widthB : s.Font.Size;
        if (prefs.ShrinkScoresheetNames && std::max(s.TextWidth(a), widthB) > 0.95 * cw &&
            s.Measure().CanShrinkNames(scoring.WideScoresheet ? g : g / 2))
            s.Font.Size = std::max(g, smallest);
        if (!s.Recording) continue;  // the size stays: the line's height follows it
        const QString ta = Truncated(s, a, cw), tb = Truncated(s, b, cw);
        s.CurrentX = lw + (2 * c - 2) * cw + (cw - s.TextWidth(ta)) / 2;
        s.Print(ta, false);
        s.CurrentX = lw + (2 * c - 1) * cw + (cw - s.TextWidth(tb)) / 2;
        s.Print(tb, false);
    }
    s.EndLine();
}
}  // namespace

void ScoresheetHeadings(QString& player, QString& opponent) {
    player = QStringLiteral("Me");
    opponent = QStringLiteral("You");
    // You and Me win over the names when both settings are on.
    if (prefs.ScoresheetYouMe) {
        player = QStringLiteral("You");
        opponent = QStringLiteral("Me");
    } else if (prefs.ScoresheetNames) {
        player = QStringLiteral(" ") + players.PlayerName;
        // Online the opponent is the peer's text, or Online while that is empty; the skill counts
        // only offline, clamped so that a stray setting can't index outside the names.
        if (onlineLink.OnlineGame)
            opponent = onlineLink.PeerSheetText.isEmpty() ? QStringLiteral("Online") : onlineLink.PeerSheetText;
        else
            opponent = QStringLiteral(" ") + SkillNames[std::clamp(prefs.OpponentSkill, 0, 5)];
    }
}

QString ScoresheetReading() {
    QString player, opponent;
    ScoresheetHeadings(player, opponent);
    player = player.trimmed();
    opponent = opponent.trimmed();
    QString text = QStringLiteral("Game %1, games won %2 - %3.")
                       .arg(game.GameNo)
                       .arg(endround.PlayerGamesWon)
                       .arg(endround.OppGamesWon);
    // The rounds view's marks, in words.
    static const struct {
        QString mark, words;
    } spoken[] = {{QStringLiteral("U/C"), QStringLiteral("undercut")},
                  {QStringLiteral("Gin"), QStringLiteral("gin")},
                  {QStringLiteral("G/O"), QStringLiteral("gin off")},
                  {QStringLiteral("2 box"), QStringLiteral("2 boxes")}};
    const ScoreListing rounds =
        RoundsListing(scoring.RoundsTable, scoring.RoundCount, prefs.DoubleSpade || prefs.HollywoodDoubling);
    for (const ScoreRow& r : rounds.Rows) {
        const RoundRow& row = scoring.RoundsTable[r.Number];
        // The winner's value is never 0: it holds the points or the boxes.
        const bool playerWon = row.PlayerValue != 0;
        // One pass over the pattern: a name holding "%2" stays as it is.
        text += QStringLiteral(" Round %1: %2 %3")
                    .arg(QString::number(r.Number), playerWon ? player : opponent,
                         QString::number(playerWon ? r.PlayerScore : r.OppScore));
        QString mark = r.Mark;
        const bool marked = mark.endsWith(QStringLiteral(" x2"));
        // The suffix has to go before the lookup, or no table entry would match: Gin x2 becomes
        // Gin, is read as gin, and doubled is added at the end.
        if (marked) mark.chop(3);
        const bool doubled = marked || (row.DoublingKnown && row.Doubled);  // a doubled knock has no mark
        for (const auto& s : spoken)
            if (mark == s.mark) mark = s.words;
        if (!mark.isEmpty()) text += QStringLiteral(", ") + mark;
        if (doubled) text += QStringLiteral(", doubled");
        text += QLatin1Char('.');
    }
    return text + QStringLiteral(" Score: %1 %2, %3 %4.")
                      .arg(player, QString::number(game.PlayerGameScore), opponent,
                           QString::number(game.OppGameScore));
}

// This is the snapshot the kept sheet is compared by. A setting that composing reads but that is
// missing from the comparison would let an old sheet be given back after it changed.
SheetInputs CurrentSheetInputs() {
    SheetInputs in;
    in.RoundsTable = scoring.RoundsTable;
    in.RoundCount = scoring.RoundCount;
    for (int c = 1; c <= 3; ++c) {
        in.ColumnTotals[c - 1][0] = scoring.ScoreColumns[c].Player.Total;
        in.ColumnTotals[c - 1][1] = scoring.ScoreColumns[c].Opp.Total;
    }
    in.WideScoresheet = scoring.WideScoresheet;
    in.ScoringType = prefs.ScoringType;
    in.Rules = CurrentScoringRules();
    in.TextColor = prefs.ScoresheetTextColor;
    in.SheetScores = prefs.SheetScores;
    in.HandwriteScores = prefs.HandwriteScores;
    in.ShrinkNames = prefs.ShrinkScoresheetNames;
    in.YouMe = prefs.ScoresheetYouMe;
    in.Names = prefs.ScoresheetNames;
    in.OpponentSkill = prefs.OpponentSkill;
    in.PlayerName = players.PlayerName;
    in.OnlineGame = onlineLink.OnlineGame;
    in.PeerSheetText = onlineLink.PeerSheetText;
    in.PlayerGamesWon = endround.PlayerGamesWon;
    in.OppGamesWon = endround.OppGamesWon;
    in.GameNo = game.GameNo;
    return in;
}

SheetOutcome CurrentSheetOutcome() {
    const ScoresheetState& s = scoresheet;
    // Values are matched to members by position, so the order has to follow the declaration of
    // SheetOutcome.
    return {scoring.ScoreColumns, s.scoresPublished, game.PlayerGameScore, game.OppGameScore, s.ScoresheetLabelWidth,
            s.ScoresheetCellWidth, s.SheetFontName, s.Sheet, s.SheetPending, s.sheetRows, s.sheetTotalsY};
}

void RestoreSheetOutcome(const SheetOutcome& o) {
    ScoresheetState& s = scoresheet;
    scoring.ScoreColumns = o.Columns;
    s.scoresPublished = o.Published;
    s.ScoresheetLabelWidth = o.LabelWidth;
    s.ScoresheetCellWidth = o.CellWidth;
    s.SheetFontName = o.SheetFontName;
    s.Sheet = o.Sheet;
    s.SheetPending = o.Pending;
    s.sheetRows = o.Rows;
    s.sheetTotalsY = o.TotalsY;
    // A sheet without an open column publishes nothing; the scores saved with it are just those
    // that stood then and mustn't overwrite the game's.
    if (!o.Published) return;
    game.PlayerGameScore = o.PlayerGameScore;
    game.OppGameScore = o.OppGameScore;
}

namespace {
// A heading centred on the sheet (shifted right by offset); one too wide for it (games in the thousands) is
// written smaller, in the middle of a line as high as the font's.
void PrintHeading(Canvas& s, const QString& text, double offset) {
    // Taken before shrinking: the size is put back at the end, and the next line starts a full
    // line lower however small the heading got.
    const double size = s.Font.Size, y = s.CurrentY, line = s.TextHeight();
    const double room = s.Width - 2 * offset - 4;
    while (s.TextWidth(text) > room && s.Font.Size > 4) s.Font.Size -= 0.25;
    s.CurrentX = (s.Width - s.TextWidth(text)) / 2 + offset;
    s.CurrentY = y + (line - s.TextHeight()) / 2;
    s.Print(text);
    s.Font.Size = size;
    s.CurrentY = y + line;
}
}  // namespace

void ComposeScoresheet(Canvas& s) {
    if (s.Recording) s.Items.reserve(s.Items.size() + 96);  // a sheet's texts and lines
    scoresheet.scoresPublished = false;
    scoresheet.SheetPending = !s.Recording;
    const int f = CalculateScoresheet();
    const bool wide = scoring.WideScoresheet;
    const int cells = wide ? 6 : 2;
    scoresheet.SheetFontName = s.Font.Name;
    s.ForeColor = prefs.ScoresheetTextColor;

    int shutouts = 0;
    for (int c = 1; c <= 3; ++c)
        shutouts += scoring.ScoreColumns[c].Player.ShutoutBonus + scoring.ScoreColumns[c].Opp.ShutoutBonus;
    // One shutout bonus in any column is enough to reserve the line for the whole sheet.
    const int sb = shutouts > 0 ? 1 : 0;

    const double h = s.TextHeight();
    // The totals block is placed from the bottom up. With a height of 300 and lines of 12, a sheet
    // with a shutout line starts it at 300 - 5 * 12 = 240, one without at 252; f up to 1 leaves
    // room for the points line alone, at 288.
    const int totalsY = f <= 1 ? RoundEven(s.Height - h) : RoundEven(s.Height - (sb + 4) * h);
    s.CurrentY = 0;
    s.Font.Italic = false;
    if (prefs.SheetScores) {
        s.Font.Bold = true;
        if (s.Recording) {
            PrintHeading(s, QString::number(endround.PlayerGamesWon) + QStringLiteral(" - ") +
                                QString::number(endround.OppGamesWon), 0);
        } else {
            // Moves down in place of PrintHeading, so that a sheet only measured gets the same
            // positions as a drawn one.
            s.EndLine();
        }
        s.Line(1, RoundEven(s.CurrentY), s.Width - 2, RoundEven(s.CurrentY));
        s.Font.Bold = false;
    }
    int rows = CalculateScoreLines();
    // Measured in the sheet font, before handwriting may take over, since the labels GB, SB and BB
    // are printed in it.
    const int lw = RoundEven(s.TextWidth(QStringLiteral("BB")) + 2);
    const int cw = RoundEven((s.Width - lw) / double(cells));
    scoresheet.ScoresheetLabelWidth = lw;
    scoresheet.ScoresheetCellWidth = cw;

    if (s.Recording) {
        QString title = QStringLiteral("Game ") + QString::number(game.GameNo);
        if (prefs.ScoringType != stStandard) title += QStringLiteral(" - ");
        if (wide) title += f <= 3 ? QStringLiteral(" Column ") + QString::number(f) : QStringLiteral(" Final");
        PrintHeading(s, title, wide ? lw / 2.0 : 0.0);
    } else {
        s.EndLine();
    }
    s.Line(1, RoundEven(s.CurrentY), 6 * cw + lw, RoundEven(s.CurrentY));
    const int t = RoundEven(s.CurrentY + 1);

    // DrawHeadings may leave a smaller size behind, which would carry over to the rows.
    const double kept = s.Font.Size;
    DrawHeadings(s, lw, cw);
    s.Font.Size = kept;
    const int b = RoundEven(s.CurrentY + 1);
    s.Line(lw, RoundEven(s.CurrentY), lw + cells * cw, RoundEven(s.CurrentY));
    s.Line(lw, t, lw, s.Height);
    s.Dotted = true;
    for (int c = 1; c <= cells / 2; ++c) s.Line(lw + (2 * c - 1) * cw, t, lw + (2 * c - 1) * cw, s.Height);
    s.Dotted = false;
    if (wide)
        for (int k : {2, 4}) s.Line(lw + k * cw, t, lw + k * cw, s.Height);

    UseHandwritingIfWanted(s);
    s.CurrentY = b;
    // At least 1, as the height is divided by next. With the totals at 240, rows from 40 and a
    // height of 12, (240 - 40 - 4) / 12 gives 16 rows.
    const int p = std::max(RoundEven(s.TextHeight()), 1);
    const int fit = (totalsY - b - 4) / p;
    if (fit < rows) {
        // Fewer than one row left: no rows, the columns as they are.
        if (fit >= 1) ShrinkSeriesColumns(fit);
        rows = std::max(fit, 0);
    }
    for (int i = 1; i <= rows; ++i) {
        s.Font.Bold = false;
        for (int k = 1; k <= cells; ++k) {
            const int c = (k + 1) / 2;
            ScoreSide& side = k % 2 == 1 ? scoring.ScoreColumns[c].Player : scoring.ScoreColumns[c].Opp;
            int v = side.RoundScores[i];
            if (v == 0) continue;
            if (i == 1) {
                s.Font.Bold = v < 0;
                // A negative first entry marks a sum made by ShrinkSeriesColumns. It is drawn bold
                // and turned positive in the column itself, so the sign lasts only until it is
                // drawn.
                if (v < 0) side.RoundScores[1] = v = -v;
            }
            // The thousands go to the marks and the rest is written as the number: 2035 gives 35,
            // with two dashes when extra boxes are in use.
            WriteInCell(s, lw, cw, k, v % 1000);
            ShowAdditionalBoxMarks(s, k % 2 == 1 ? SeatPlayer : SeatOpponent, c, v);
        }
        EndHandwrittenLine(s);
    }
    s.Font.Bold = false;
    scoresheet.sheetRows = rows;
    scoresheet.sheetTotalsY = totalsY;

    s.CurrentY = totalsY;
    s.Line(lw, totalsY, 6 * cw + lw, totalsY);
    ShowBoxTotalLine(s, lw, cw, selNormal);
    s.Line(lw, RoundEven(s.CurrentY), 6 * cw + lw, RoundEven(s.CurrentY));
    s.CurrentX = 0;
    ShowGameBonusLine(s, lw, cw);
    // TwoClubs puts the shutout line below the box bonus instead of above it. With sb at 0 neither
    // call runs, which agrees with the height reserved for the block.
    if (sb == 1 && !prefs.TwoClubs) ShowShutoutBonusLine(s, lw, cw);
    ShowBoxBonusLine(s, lw, cw);
    if (sb == 1 && prefs.TwoClubs) ShowShutoutBonusLine(s, lw, cw);
    s.Line(lw, RoundEven(s.CurrentY), 6 * cw + lw, RoundEven(s.CurrentY));
    ShowGrandTotalLine(s, lw, cw);

    s.Font.Name = scoresheet.SheetFontName;
    s.ForeColor = prefs.ScoresheetTextColor;
    scoresheet.Sheet = s.Items;
}

// Makes columns with more than m rounds fit m rows by adding up the first ones. With n = 5 and m =
// 3, rounds 1 to 3 become a negative sum in slot 1, and rounds 4 and 5 move to slots 2 and 3.
void ShrinkSeriesColumns(int m) {
    Guard(
        "Scoring:ShrinkSeriesColumns",
        [&] {
            if (m < 1) return;
            for (int c = 1; c <= 3; ++c)
                for (ScoreSide* side : {&scoring.ScoreColumns[c].Player, &scoring.ScoreColumns[c].Opp}) {
                    const int n = side->RoundsWon;
                    if (n <= m) continue;
                    const int k = n - m + 1;
                    int sum = 0;
                    for (int j = 1; j <= k; ++j) sum += side->RoundScores[j];
                    side->RoundScores[1] = -sum;
                    // Copying upwards works in place, since each source lies n - m slots ahead of
                    // its target and is read before being overwritten.
                    for (int j = 2; j <= m; ++j) side->RoundScores[j] = side->RoundScores[j + n - m];
                    side->RoundsWon = m;
                }
        },
        m);
}

void ShowAdditionalBoxMarks(Canvas& s, int seat, int column, int value) {
    Guard(
        "Scoring:ShowAdditionalBoxMarks",
        [&] {
            if (value < 1000 || prefs.ExtraBoxes <= 0 || !s.Recording) return;
            const QString marks(std::min(value / 1000, 6), QLatin1Char('-'));
            const double keptY = RoundEven(s.CurrentY);
            const int w = RoundEven(s.TextWidth(marks));
            // Under the entry: 5 pixels down, 6 above 9 points, and in proportion for larger faces.
            s.CurrentY = keptY + (s.Font.Size > 9 ? std::max(6, RoundEven(5 * s.Font.Size / 8.25)) : 5);
            // Read from the state, not passed in, so ComposeScoresheet has to store both widths
            // before it writes rows.
            const int lw = scoresheet.ScoresheetLabelWidth, cw = scoresheet.ScoresheetCellWidth;
            // The right edge of the seat's cell, less the marks and 2 pixels: the opponent in
            // column 2 gets 3 * cw + cw, the end of cell 4.
            s.CurrentX = cw * (2 * column - 1) + (seat == SeatOpponent ? cw : 0) + lw - w - 2;
            s.Print(marks, false);
            s.CurrentY = keptY;
        },
        seat, column, value);
}

// Writes the points line and, on the way, sets the game's scores from an open column, so composing
// this line changes the game state. Any selector but selNormal treats each column as open.
void ShowBoxTotalLine(Canvas& s, int lw, int cw, int selector) {
    Guard(
        "Scoring:ShowBoxTotalLine",
        [&] {
            int margin = 0;
            bool published = false;
            for (int c = 1; c <= ColumnsInUse(); ++c) {
                const ScoreColumn& col = scoring.ScoreColumns[c];
                if (!col.Status || selector != selNormal) {
                    s.Font.Italic = true;
                    // Series plays its columns one after another: the first open one is the game in play.
                    if (!published || prefs.ScoringType != stSeries) {
                        game.PlayerGameScore = col.Player.Points;
                        game.OppGameScore = col.Opp.Points;
                        published = true;
                        scoresheet.scoresPublished = true;
                    }
                    margin = 2;
                }
                // A 0 is written only in a closed column; in an open one the cell stays blank.
                if (col.Player.Points != 0 || col.Status) WriteInCell(s, lw, cw, 2 * c - 1, col.Player.Points, 2 + margin);
                if (col.Opp.Points != 0 || col.Status) WriteInCell(s, lw, cw, 2 * c, col.Opp.Points, 2 + margin);
            }
            EndHandwrittenLine(s);
            s.Font.Italic = false;
        },
        lw, cw, selector);
}

void ShowGameBonusLine(Canvas& s, int lw, int cw) {
    Guard("Scoring:ShowGameBonusLine", [&] { BonusLine(s, lw, cw, QStringLiteral("GB"), &ScoreSide::GameBonus); },
          lw, cw);
}

void ShowShutoutBonusLine(Canvas& s, int lw, int cw) {
    Guard("Scoring:ShowShutoutBonusLine",
          [&] { BonusLine(s, lw, cw, QStringLiteral("SB"), &ScoreSide::ShutoutBonus); }, lw, cw);
}

void ShowBoxBonusLine(Canvas& s, int lw, int cw) {
    Guard("Scoring:ShowBoxBonusLine", [&] { BonusLine(s, lw, cw, QStringLiteral("BB"), &ScoreSide::BoxBonus); },
          lw, cw);
}

void ShowGrandTotalLine(Canvas& s, int lw, int cw) {
    Guard(
        "Scoring:ShowGrandTotalLine",
        [&] {
            for (int c = 1; c <= ColumnsInUse(); ++c) {
                const ScoreColumn& col = scoring.ScoreColumns[c];
                // An open column gets no grand total and its cells stay blank. The numbers appear
                // in the face that the bonus line before left in force.
                if (!col.Status) continue;
                WriteInCell(s, lw, cw, 2 * c - 1, col.Player.Total);
                WriteInCell(s, lw, cw, 2 * c, col.Opp.Total);
            }
            s.EndLine();
        },
        lw, cw);
}

// ---- The kept sheet ----

namespace {
// The sheet composed last, with all it was composed from: the inputs, the canvas, and what the sheet measure's
// answers depend on. Asked for again from the same, it is given back as composed instead of composed again.
struct KeptSheet {
    bool Valid = false;
    SheetInputs Inputs;
    int Width = 0, Height = 0;
    CanvasFont Font;
    QFont ShrinkBase;  // with the master face, what CanShrinkNames asks about
    QString MasterFont;
    quint64 Fonts = 0;
    SheetOutcome Outcome;
    bool Drawn = false;  // composed with its items
    bool Matches(const KeptSheet& o) const {
        return Width == o.Width && Height == o.Height && Fonts == o.Fonts && Font == o.Font &&
               MasterFont == o.MasterFont && ShrinkBase == o.ShrinkBase && Inputs == o.Inputs;
    }
};

KeptSheet& Kept() {
    // cache: the sheet last composed, kept while its inputs match.
    static KeptSheet kept;
    return kept;
}

// What a sheet composed now on the fresh canvas would be composed from.
KeptSheet SheetFor(const Canvas& sheet) {
    return {true,       CurrentSheetInputs(),  sheet.Width,           sheet.Height,     sheet.Font,
            ShrinkNamesBaseFont(), layout.MasterFontName, FontsGeneration(), {}, sheet.Recording};
}

}  // namespace

void ComposeOrKeepScoresheet(Canvas& sheet) {
    KeptSheet& kept = Kept();
    // Taken before composing, which can change the canvas font; taken afterwards it might not
    // match the next fresh canvas.
    KeptSheet now = SheetFor(sheet);
    // A kept sheet without items answers a measuring request only; a recording canvas makes it
    // compose again, and the new result takes its place.
    if (kept.Valid && kept.Matches(now) && (kept.Drawn || !sheet.Recording)) {
        RestoreSheetOutcome(kept.Outcome);
        sheet.Items = kept.Outcome.Sheet;
        return;
    }
    const quint64 errors = DeliveredErrorCount();
    ComposeScoresheet(sheet);
    now.Outcome = CurrentSheetOutcome();
    now.Valid = DeliveredErrorCount() == errors;  // a failed composing is not kept
    kept = std::move(now);
}

const QList<CanvasItem>& ScoresheetItems() {
    const KeptSheet& kept = Kept();
    if (!scoresheet.SheetPending || !kept.Valid || kept.Drawn) return scoresheet.Sheet;
    Guard("Scoring:RedrawScoresheet", [&] {
        Canvas sheet(kept.Width, kept.Height, kept.Font, kept.Inputs.TextColor, ScoresheetMeasure());
        // If an input has changed since, drawing now would give another sheet than the one
        // measured, so the pending one is left alone.
        if (!kept.Matches(SheetFor(sheet))) return;
        // Composed again from the same inputs: the same outcome, now with the items; nothing else changes.
        SheetOutcome outcome = CurrentSheetOutcome();
        const int playerScore = game.PlayerGameScore, oppScore = game.OppGameScore;
        ComposeOrKeepScoresheet(sheet);
        outcome.Sheet = sheet.Items;
        outcome.Pending = false;
        RestoreSheetOutcome(outcome);
        // RestoreSheetOutcome sets the scores only for a published sheet, while the composing
        // above may have set them in any case; so they are put back here.
        game.PlayerGameScore = playerScore;
        game.OppGameScore = oppScore;
    });
    return scoresheet.Sheet;
}

// ---- Caption, banners, counters ----

namespace {
// The points each code from 0 to 999 counts in a hand: an emptied slot none.
constexpr std::array<signed char, 1000> kHandPoints = [] {
    std::array<signed char, 1000> points{};
    // Built while compiling; EmptySlot is set to 0 whatever the code table holds for it.
    for (int code = 0; code < 1000; ++code)
        points[static_cast<size_t>(code)] = code == EmptySlot ? 0 : cardcodes_detail::kCodeTable.points[code];
    return points;
}();

// The points of slots 1 to last of a hand, gaps left out; without a branch on the gaps.
int HandPoints(const Checked<int, 0, 70>& hand, int last) {
    // The loop reads through a plain pointer, past the bounds check of Checked, so the highest
    // slot is tested once here.
    if (last >= 1) (void)hand[last];  // the same bound as reading each slot
    const int* codes = &hand[0];
    int points = 0;
    for (int s = 1; s <= last; ++s) {
        const int code = codes[s];
        // The cast turns a negative code into a huge number, so one comparison sends codes below 0
        // and above 999 to GetCardPoints.
        points += static_cast<unsigned>(code) < 1000u ? kHandPoints[static_cast<size_t>(code)] : GetCardPoints(code);
    }
    return points;
}
}  // namespace

int PointsinPlayerHand() {
    return Guard("Scoring:PointsinPlayerHand", [] { return HandPoints(game.PlayerHand, game.PlayerSlots); });
}

int PointsInOpponentHand() {
    return Guard("Scoring:PointsInOpponentHand", [] { return HandPoints(game.OppHand, game.OppSlots); });
}

void ResetGameTotals() {
    // No total is changed here; the call goes straight to ShowPlayerHandCounts.
    Guard("Scoring:ResetGameTotals", [] { ShowPlayerHandCounts(); });
}

void ShowGameCounters() {
    Guard("Scoring:ShowGameCounters", [] {
        DisplayGameCounter();
        ResetGameTotals();
    });
}

void ShowPointsInHand() {
    Guard("Scoring:ShowPointsInHand", [] {
        // The points of each slot in the hand are added, with nothing taken off for melds, and
        // replace the former deadwood before the counts are shown.
        game.PlayerDeadwood = PointsinPlayerHand();
        ShowPlayerHandCounts();
    });
}
