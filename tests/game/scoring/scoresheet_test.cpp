// The scoresheet's lines as composed from fixture rounds tables, on a canvas with fixed measures: every letter 6
// pixels wide and a line 13 pixels high at 8.25 points, both in proportion to the size.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "game/endroundstate.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoring.h"
#include "online/linkstate.h"
#include "prefs/prefs.h"
#include "table/statusbarstate.h"

namespace {
// Makes each position on the sheet a sum that can be done by hand: at 8.25 points n letters are 6n
// pixels wide, and at 6 points about 4.4n. Bold and italic change nothing. The two flags let a
// test take away the handwriting font or forbid smaller names.
class FixedMeasure : public TextMeasure {
public:
    double Width(const CanvasFont& f, const QString& text) const override { return text.size() * 6 * f.Size / 8.25; }
    double Height(const CanvasFont& f) const override { return 13 * f.Size / 8.25; }
    bool FontAvailable(const QString& name) const override { return name != kHandwritingFont || handwriting; }
    bool CanShrinkNames(double) const override { return shrink; }
    bool handwriting = false;
    bool shrink = true;
};

constexpr int kText = 77;  // the sheet's text colour in these tests

// Composes from the same globals as the program. SetUp restores the preferences and the player's
// name but not the rounds or the games won, so a loop over several games clears those itself.
class ScoresheetLines : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = DefaultPrefs();
        prefs.SheetScores = false;
        prefs.ScoresheetTextColor = kText;
        players.PlayerName = QStringLiteral("Player");
        // Skill 2 gives the opponent's heading Standard; skill 5, used further down, gives Master.
        prefs.OpponentSkill = 2;
    }
    // Sets the type, its two flags and the width together, because ComposeScoresheet is called
    // directly here. RedrawScoresheet works out the width by itself, as a later test shows.
    void Type(int type) {
        prefs.ScoringType = type;
        prefs.HollywoodScoring = type == stHollywood;
        prefs.SeriesScoring = type == stSeries;
        scoring.WideScoresheet = type != stStandard;
    }
    // The count goes up before the row is stored because the table starts at 1. A value is points
    // plus 1000 for each box, so 1018 is 18 points and one box.
    void P(int v) { scoring.RoundsTable[++scoring.RoundCount] = RoundRow{2, 0, v, 0}; }
    void O(int v) { scoring.RoundsTable[++scoring.RoundCount] = RoundRow{2, 0, 0, v}; }
    // Builds a new canvas on each call, so references to items of the sheet before are no longer
    // valid.
    Canvas& Compose(int width, int height) {
        sheet.emplace(width, height, CanvasFont{QStringLiteral("Sans"), 8.25}, 0, measure);
        ComposeScoresheet(*sheet);
        return *sheet;
    }
    // The texts that stand on the sheet, line by line from the top: each line's texts by x, joined by "|".
    std::vector<QString> Lines() const {
        // Rounding y puts texts less than a pixel apart on one line, as smaller headings may be.
        // Texts below the sheet's height are left out, since the totals block is composed there
        // while the column is open.
        std::map<int, std::map<double, QString>> byY;
        for (const CanvasItem& i : sheet->Items)
            if (i.kind == CanvasItem::Text && i.y < sheet->Height) byY[static_cast<int>(std::lround(i.y))][i.x] = i.text;
        std::vector<QString> out;
        for (const auto& [y, texts] : byY) {
            QStringList parts;
            for (const auto& [x, t] : texts) parts << t;
            out.push_back(parts.join(QLatin1Char('|')));
        }
        return out;
    }
    const CanvasItem& Item(const QString& text) const {
        // An unknown text fails the test without stopping it: the caller gets a blank item, static
        // because a reference to it is returned.
        const CanvasItem* i = sheet->Find(text);
        EXPECT_NE(i, nullptr) << qPrintable(text);
        static CanvasItem none;
        return i ? *i : none;
    }
    // Declared before the canvas that is given it, and so destroyed after it.
    FixedMeasure measure;
    std::optional<Canvas> sheet;
};

using L = std::vector<QString>;
}  // namespace

TEST_F(ScoresheetLines, StandardGameInPlayNarrow) {
    prefs.SheetScores = true;
    // Turns on the marks under a row, one dash for a box: 2045 shows as 45 over two dashes, 1018
    // as 18 over one.
    prefs.ExtraBoxes = 1;
    endround.PlayerGamesWon = 2;
    endround.OppGamesWon = 1;
    Type(stStandard);
    P(25);
    O(2045);
    P(1018);
    Compose(70, 300);
    EXPECT_EQ(Lines(), (L{"2 - 1", "Game 1", " Playe| Stand", "25|45", "--", "18", "-", "43|45"}));
    // A label strip of 14 and two cells of 28 fill the 70 pixels.
    EXPECT_EQ(scoresheet.ScoresheetLabelWidth, 14);
    EXPECT_EQ(scoresheet.ScoresheetCellWidth, 28);
    EXPECT_TRUE(Item("2 - 1").font.Bold);
    // Five letters take 30 pixels, so centring leaves (70 - 30) / 2 on the left.
    EXPECT_DOUBLE_EQ(Item("2 - 1").x, 20);
    EXPECT_FALSE(Item("Game 1").font.Bold);
    // Right-aligned 2 pixels inside the cell; the running points 4 pixels inside, in italics.
    EXPECT_DOUBLE_EQ(Item("25").x, 28);
    // The second cell ends at 70: less 12 for two letters and 2 for the margin gives 56. The text
    // stands twice, and this is its place in the row; the running total would be at 54.
    EXPECT_DOUBLE_EQ(Item("45").x, 56);
    EXPECT_DOUBLE_EQ(Item("--").x, 56);
    EXPECT_DOUBLE_EQ(Item("--").y, 36 + 5);  // the rows start under the headings, shrunk to 6 points
    // The first cell ends at 42, and 42 - 12 - 4 is 26.
    EXPECT_DOUBLE_EQ(Item("43").x, 26);
    EXPECT_TRUE(Item("43").font.Italic);
    EXPECT_FALSE(Item("25").font.Italic);
    // One line above the bottom edge, 300 - 13.
    EXPECT_EQ(scoresheet.sheetTotalsY, 287);
    // Composing also publishes the points of the open column, 25 + 18, with the thousands for
    // boxes taken off.
    EXPECT_EQ(game.PlayerGameScore, 43);
    EXPECT_EQ(game.OppGameScore, 45);
    // Only the points line of the totals block stands on the sheet while the column is open.
    EXPECT_GE(Item("GB").y, 300);
}

// Games in the thousands: the won-games line and the title stay inside the sheet, written smaller, and the lines
// under them stay where they were.
TEST_F(ScoresheetLines, FourDigitGamesKeepTheHeadingsInsideTheSheet) {
    // At full size the won-games line takes 11 letters, 66 pixels, too much for 60, and the
    // Hollywood title takes 22 letters, 132 pixels, too much for 120.
    struct Case {
        const char* name;
        int type, width;
        QString title;
    } cases[] = {
        {"standard, narrow", stStandard, 60, "Game 10001"},
        {"Hollywood, wide", stHollywood, 120, "Game 10001 -  Column 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.SheetScores = true;
        Type(c.type);
        // Without rounds no row and no total is composed, so the names are the texts that follow
        // the headings.
        scoring.RoundCount = 0;
        game.GameNo = 7;
        endround.PlayerGamesWon = 5;
        endround.OppGamesWon = 4;
        // The first text under the two headings.
        const auto belowHeadings = [this] {
            // Starts beyond any sheet and falls to the highest text that is neither the won-games
            // line nor the title.
            double y = 1e9;
            for (const CanvasItem& i : sheet->Items)
                if (i.kind == CanvasItem::Text && !i.text.contains(" - ") && !i.text.startsWith("Game")) y = std::min(y, i.y);
            return y;
        };
        Compose(c.width, 300);
        // Measured with small numbers, where both headings fit at full size, and compared with the
        // same measure after they have shrunk.
        const double headingsY = belowHeadings();
        game.GameNo = 10001;
        endround.PlayerGamesWon = 5868;
        endround.OppGamesWon = 4132;
        Compose(c.width, 300);
        for (const QString& text : {QStringLiteral("5868 - 4132"), c.title}) {
            const CanvasItem& i = Item(text);
            EXPECT_GE(i.x, 0) << qPrintable(text);
            // Uses the font of the item itself, as the text may have been written smaller.
            EXPECT_LE(i.x + measure.Width(i.font, text), c.width) << qPrintable(text);
        }
        // Checked for the title alone, because in the wide case the won-games line needs 66 of 120
        // pixels and may keep its size.
        EXPECT_LT(Item(c.title).font.Size, 8.25);
        EXPECT_DOUBLE_EQ(belowHeadings(), headingsY);
    }
    // SetUp does not restore the game number, and other tests expect Game 1.
    game.GameNo = 1;
}

TEST_F(ScoresheetLines, EmptyGameShowsTitleHeadingsAndGrid) {
    Type(stStandard);
    Compose(70, 300);
    EXPECT_EQ(Lines(), (L{"Game 1", " Playe| Stand"}));
    // The title rule, the heading rule, the solid rule after the labels and the dotted one between the cells.
    int solid = 0, dotted = 0;
    // Equal x at both ends means an upright line, so the two rules under the title and the
    // headings are not counted.
    for (const CanvasItem& i : sheet->Items)
        if (i.kind == CanvasItem::Line && i.x == i.x2) (i.dotted ? dotted : solid)++;
    EXPECT_EQ(solid, 1);
    EXPECT_EQ(dotted, 1);
}

TEST_F(ScoresheetLines, ClosedColumnShowsTheTotalsBlock) {
    // 60 + 50 passes 100 and closes the column. GB is 100, BB is 25 for each of two rounds won,
    // and SB, with the loser at 0, repeats points and game bonus: 110 + 100 = 210. The sum is 470.
    // With TwoClubs the BB line comes before SB and is repeated in it too, 110 + 100 + 50 = 260,
    // for a sum of 520.
    struct Case {
        bool twoClubs;
        L lines;
    } cases[] = {
        {false, {"Game 1", " Playe| Stand", "60", "50", "110|0", "GB|100", "SB|210", "BB|50", "470|0"}},
        {true, {"Game 1", " Playe| Stand", "60", "50", "110|0", "GB|100", "BB|50", "SB|260", "520|0"}},
    };
    for (const Case& c : cases) {
        prefs.TwoClubs = c.twoClubs;
        // Clears the width flag along with the rounds, so Type has to come after it.
        scoring = {};
        Type(stStandard);
        P(60);
        P(50);
        Compose(70, 300);
        EXPECT_EQ(Lines(), c.lines) << c.twoClubs;
        // The block has five lines: points, three bonuses and the sum.
        EXPECT_EQ(scoresheet.sheetTotalsY, 300 - 5 * 13);
        // A closed column: upright, 2 pixels inside, the loser's 0 too.
        EXPECT_FALSE(Item("110").font.Italic);
        EXPECT_DOUBLE_EQ(Item("110").x, 42 - 18 - 2);
        EXPECT_DOUBLE_EQ(Item("GB").x, 1);
    }
}

TEST_F(ScoresheetLines, HollywoodCascadeWide) {
    Type(stHollywood);
    // A side's first win goes into column one, its second into columns one and two, its third into
    // all three. So the player's columns add up to 60, 50 and 30, while the opponent's single win
    // of 15 stands in column one.
    P(10);
    P(20);
    P(30);
    O(15);
    Compose(200, 300);
    // Six cells share what the label strip leaves: (200 - 14) / 6 = 31.
    EXPECT_EQ(scoresheet.ScoresheetCellWidth, 31);
    EXPECT_EQ(Lines(), (L{"Game 1 -  Column 1", " Playe| Stand| Playe| Stand| Playe| Stand",
                          "10|15|20|30", "20|30", "30", "60|15|50|30"}));
    // The title is centred over the cells.
    EXPECT_DOUBLE_EQ(Item("Game 1 -  Column 1").x, (200 - 18 * 6) / 2.0 + 7);
    // The published scores are those of the third column, 30 to 0, not the 60 to 15 of the first.
    EXPECT_EQ(game.PlayerGameScore, 30);
    EXPECT_EQ(game.OppGameScore, 0);
    // Solid rules between the columns, dotted between the cells of a column.
    int dotted = 0, solid = 0;
    for (const CanvasItem& i : sheet->Items)
        if (i.kind == CanvasItem::Line && i.x == i.x2) (i.dotted ? dotted : solid)++;
    // One dotted rule inside each of the three columns; the solid ones stand after the labels and
    // between neighbouring columns.
    EXPECT_EQ(dotted, 3);
    EXPECT_EQ(solid, 3);
}

TEST_F(ScoresheetLines, SeriesSecondGameAndFinal) {
    Type(stSeries);
    // These two rounds close column one at 110, so the 30 that follows opens column two and is
    // written in its first row, level with the 60.
    P(60);
    P(50);
    O(30);
    Compose(200, 300);
    EXPECT_EQ(Lines(), (L{"Game 1 -  Column 2", " Playe| Stand| Playe| Stand| Playe| Stand", "60|30",
                          "50", "110|0|30", "GB|100", "SB|210", "BB|50", "470|0"}));
    // Italics only for the open column's running points.
    for (const CanvasItem& i : sheet->Items) {
        if (i.kind == CanvasItem::Text && std::lround(i.y) == scoresheet.sheetTotalsY) {
            EXPECT_EQ(i.font.Italic, i.text == "30") << qPrintable(i.text);
        }
    }
    EXPECT_EQ(game.PlayerGameScore, 0);
    EXPECT_EQ(game.OppGameScore, 30);

    // All three columns closed: " Final", and the running scores keep their values.
    scoring = {};
    Type(stSeries);
    game.GameNo = 3;
    P(100);
    O(100);
    P(100);
    // A value the rounds cannot give. With no column open there is nothing to publish, so it has
    // to be there still after composing.
    game.PlayerGameScore = 77;
    Compose(200, 300);
    EXPECT_EQ(Lines().front(), "Game 3 -  Final");
    // Fifth line from the end, where the block of five starts. Each winner has 100 points, 100 for
    // the game, 200 for the shutout and 25 for one round, 425 in all.
    EXPECT_EQ(Lines()[Lines().size() - 5], "100|0|0|100|100|0");
    EXPECT_EQ(Lines().back(), "425|0|0|425|425|0");
    EXPECT_EQ(game.PlayerGameScore, 77);
}

TEST_F(ScoresheetLines, LongColumnIsCompressedIntoTheRows) {
    prefs.ExtraBoxes = 1;
    Type(stStandard);
    // Ten wins have to go into six rows: the first five become one entry, 1 + 2 + 3 + 4 + 5 = 15,
    // and 6 to 10 keep rows of their own. The two boxes of 2001 stay with the merged entry, which
    // makes it 2015 with two marks. Bold type sets it apart from single rounds.
    P(2001);
    for (int v = 2; v <= 10; ++v) P(v);
    O(7);
    O(8);
    O(9);
    Compose(70, 120);  // rows available: (107 - 20 - 4) / 13 = 6
    EXPECT_EQ(scoresheet.sheetRows, 6);
    EXPECT_EQ(Lines(), (L{"Game 1", " Playe| Stand", "15|7", "--", "6|8", "7|9", "8", "9", "10", "55|24"}));
    EXPECT_TRUE(Item("15").font.Bold);
    EXPECT_FALSE(Item("7").font.Bold);
    EXPECT_FALSE(Item("6").font.Bold);
    // The merged entry is made positive again; the other side is unchanged.
    EXPECT_EQ(scoring.ScoreColumns[1].Player.RoundScores[1], 2015);
    // The column really holds six entries after composing, so code that reads it before the next
    // rebuild sees the merged ones.
    EXPECT_EQ(scoring.ScoreColumns[1].Player.RoundsWon, 6);
    EXPECT_EQ(scoring.ScoreColumns[1].Opp.RoundsWon, 3);
    // The next rebuild restores the columns.
    EXPECT_EQ(CalculateScoresheet(), 1);
    EXPECT_EQ(scoring.ScoreColumns[1].Player.RoundsWon, 10);
}

TEST_F(ScoresheetLines, NoRowFitsLeavesTheColumnsAlone) {
    Type(stStandard);
    P(5);
    P(6);
    // (27 - 20 - 4) / 13 is 0 in whole rows. Merging into no rows at all would lose the scores, so
    // the column stays as it was.
    Compose(70, 40);
    EXPECT_EQ(scoresheet.sheetRows, 0);
    EXPECT_EQ(scoring.ScoreColumns[1].Player.RoundsWon, 2);
    EXPECT_EQ(scoring.ScoreColumns[1].Player.RoundScores[1], 5);
}

TEST_F(ScoresheetLines, HeadingsShrinkOrLoseTheirEnd) {
    // A cell is (width - 14) / 2, which is 28 pixels on a sheet 70 wide. At 6 points six letters
    // fit into that, at 8.25 points four. A sheet 42 wide has cells of 14, room for two letters,
    // yet three stay: of the nine, leading space included, no more than six are dropped.
    struct Case {
        const char* name;
        bool youMe, names, online;
        QString peer;
        bool shrinkOption, fontMayShrink;
        int width;
        QString a, b;
        bool shrunk;
    } cases[] = {
        {"names shrink", false, true, false, "", true, true, 110, " Abcdefgh", " Standard", true},
        {"no smaller than 6 points", false, true, false, "", true, true, 70, " Abcde", " Stand", true},
        {"names cut", false, true, false, "", false, true, 70, " Abc", " Sta", false},
        {"font may not shrink", false, true, false, "", true, false, 70, " Abc", " Sta", false},
        {"at most six dropped", false, true, false, "", false, true, 42, " Ab", " St", false},
        {"me and you", false, false, false, "", true, true, 70, "Me", "You", false},
        {"you and me", true, true, false, "", true, true, 70, "You", "Me", false},
        {"online", false, true, true, "", true, true, 200, " Abcdefgh", "Online", false},
        {"online peer", false, true, true, "Bob", true, true, 200, " Abcdefgh", "Bob", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        players.PlayerName = QStringLiteral("Abcdefgh");
        prefs.ScoresheetYouMe = c.youMe;
        prefs.ScoresheetNames = c.names;
        onlineLink.OnlineGame = c.online;
        // In an online game the opponent's heading is this text, or Online when it is empty; both
        // come without the leading space that the other names have.
        onlineLink.PeerSheetText = c.peer;
        prefs.ShrinkScoresheetNames = c.shrinkOption;
        measure.shrink = c.fontMayShrink;
        Type(stStandard);
        Compose(c.width, 300);
        EXPECT_EQ(Lines()[1], c.a + QLatin1Char('|') + c.b);
        EXPECT_EQ(Item(c.a).font.Size < 8.25, c.shrunk);
        // The headings shrink on their own; the title above them keeps its size.
        EXPECT_EQ(Item("Game 1").font.Size, 8.25);
    }
}

TEST_F(ScoresheetLines, HandwritingKeepsTheLabelsInTheSheetFont) {
    measure.handwriting = true;
    prefs.HandwriteScores = true;
    Type(stStandard);
    P(60);
    P(50);
    Compose(70, 300);
    const CanvasItem& row = Item("60");
    EXPECT_EQ(row.font.Name, kHandwritingFont);
    EXPECT_EQ(row.colour, kDarkBlue);
    // Handwritten rows stand closer together, by a third of a line: 13 - 4.29 = 8.71 pixels.
    EXPECT_DOUBLE_EQ(Item("50").y, row.y + 13 - 0.33 * 13);
    EXPECT_EQ(Item("GB").font.Name, QStringLiteral("Sans"));
    EXPECT_EQ(Item("GB").colour, kText);
    // The value beside GB is handwritten although the label itself is not.
    EXPECT_EQ(Item("100").font.Name, kHandwritingFont);
    EXPECT_EQ(Item("100").colour, kDarkBlue);
    EXPECT_EQ(Item("470").colour, kDarkBlue);
    // Without the font the sheet font and colour are used.
    measure.handwriting = false;
    // Replaces the canvas that row refers to, so row must not be used from here on.
    Compose(70, 300);
    EXPECT_EQ(Item("60").font.Name, QStringLiteral("Sans"));
    EXPECT_EQ(Item("60").colour, kText);
    EXPECT_EQ(sheet->Font.Name, QStringLiteral("Sans"));
}

TEST_F(ScoresheetLines, BoxMarksCountTheBoxes) {
    // Seven boxes still give six dashes, and a value below 1000 gives none. The drop below the row
    // grows with the font, from 5 pixels at 8.25 points to 8 at 12.89.
    struct Case {
        int extra, value;
        double size;
        QString marks;
        int dy;
    } cases[] = {
        {1, 2025, 8.25, "--", 5}, {0, 2025, 8.25, "", 0}, {1, 7025, 8.25, "------", 5},
        {2, 1010, 9.75, "-", 6},  {1, 999, 8.25, "", 0}, {1, 3010, 12.89, "---", 8},
    };
    for (const Case& c : cases) {
        prefs.ExtraBoxes = c.extra;
        // The marks are placed from these two globals, which composing a sheet would have set;
        // here the function is called alone.
        scoresheet.ScoresheetLabelWidth = 14;
        scoresheet.ScoresheetCellWidth = 28;
        Canvas s(70, 300, CanvasFont{QStringLiteral("Sans"), c.size}, 0, measure);
        // A broken position shows the rounding: the marks are placed from 40, and 40 is also what
        // the canvas is left with.
        s.CurrentY = 40.4;
        ShowAdditionalBoxMarks(s, 100, 1, c.value);
        EXPECT_EQ(s.Texts(), c.marks.isEmpty() ? QStringList{} : QStringList{c.marks}) << c.value;
        if (!c.marks.isEmpty()) {
            EXPECT_DOUBLE_EQ(s.Items[0].y, 40 + c.dy);
            // Right-aligned in the first cell like the scores: two dashes of 12 pixels give 42 -
            // 12 - 2 = 28. The width is rounded first, which matters at 12.89 points, where three
            // dashes measure 28.12.
            EXPECT_DOUBLE_EQ(s.Items[0].x, 28 + 14 - std::nearbyint(s.TextWidth(c.marks)) - 2);
            EXPECT_DOUBLE_EQ(s.CurrentY, 40);
        }
    }
}

// A canvas that records nothing works out what a drawn sheet publishes, the same to the last figure: the columns
// as the rows left them, the scores, the measures, the rows and the totals' place.
TEST_F(ScoresheetLines, ComposingWithoutItemsPublishesWhatTheDrawnSheetDoes) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int width, height;
    };
    // The cases cover the paths that change what is published: merged rows, no rows at all, closer
    // handwritten rows, smaller names, and the two wide layouts. Each set-up runs twice, once for
    // each kind of canvas, and so must not depend on what the first pass left.
    const std::vector<Case> cases = {
        {"compressed column with box marks",
         [this] {
             prefs.ExtraBoxes = 1;
             Type(stStandard);
             P(2001);
             for (int v = 2; v <= 10; ++v) P(v);
             O(7);
             O(9);
         },
         70, 120},
        {"no row fits", [this] { Type(stStandard); P(5); P(6); }, 70, 40},
        {"games line and handwriting",
         [this] {
             Type(stStandard);
             prefs.SheetScores = true;
             prefs.HandwriteScores = true;
             measure.handwriting = true;
             endround.PlayerGamesWon = 3;
             for (int v = 1; v <= 12; ++v) (v % 3 ? P(v) : O(v));
         },
         70, 160},
        {"shrunk names",
         [this] {
             Type(stStandard);
             prefs.ScoresheetNames = true;
             prefs.ShrinkScoresheetNames = true;
             players.PlayerName = QStringLiteral("Bartholomew");
             for (int v = 1; v <= 12; ++v) P(v);
         },
         70, 130},
        {"hollywood", [this] { Type(stHollywood); P(30); O(25); P(40); P(45); O(60); }, 200, 300},
        {"series", [this] { Type(stSeries); for (int v = 0; v < 9; ++v) (v % 2 ? O(30 + v) : P(20 + v)); }, 200, 130},
    };
    for (const Case& c : cases) {
        std::optional<SheetOutcome> drawn;
        // The drawn pass has to come first, as its outcome is the measure for the pass without
        // items.
        for (const bool recording : {true, false}) {
            // Called by hand because the case before has changed the preferences, and gtest runs
            // it just once for the whole test.
            SetUp();
            measure.handwriting = false;
            scoring = {};
            endround = {};
            // No sheet gives -1, so a score left from the pass before cannot pass for one
            // published now.
            game.PlayerGameScore = game.OppGameScore = -1;
            c.setUp();
            Canvas s(c.width, c.height, CanvasFont{QStringLiteral("Sans"), 8.25}, kText, measure);
            s.Recording = recording;
            ComposeScoresheet(s);
            const SheetOutcome o = CurrentSheetOutcome();
            if (recording) {
                EXPECT_FALSE(o.Pending) << c.name;
                EXPECT_FALSE(s.Items.isEmpty()) << c.name;
                drawn = o;
                continue;
            }
            // Pending tells that the measures are known but the items are still to be drawn.
            EXPECT_TRUE(o.Pending) << c.name;
            EXPECT_TRUE(s.Items.isEmpty() && o.Sheet.isEmpty()) << c.name;
            EXPECT_TRUE(o.Columns == drawn->Columns) << c.name;
            EXPECT_EQ(o.Published, drawn->Published) << c.name;
            EXPECT_EQ(o.PlayerGameScore, drawn->PlayerGameScore) << c.name;
            EXPECT_EQ(o.OppGameScore, drawn->OppGameScore) << c.name;
            EXPECT_EQ(o.LabelWidth, drawn->LabelWidth) << c.name;
            EXPECT_EQ(o.CellWidth, drawn->CellWidth) << c.name;
            EXPECT_EQ(o.SheetFontName, drawn->SheetFontName) << c.name;
            EXPECT_EQ(o.Rows, drawn->Rows) << c.name;
            EXPECT_EQ(o.TotalsY, drawn->TotalsY) << c.name;
        }
    }
    measure.handwriting = false;
}

// Without a window the sheet is drawn when its items are first asked for, from the inputs of its redraw, and
// nothing else moves; a redraw of the same then gives the drawn sheet back.
TEST_F(ScoresheetLines, RedrawWithoutWindowDrawsTheItemsWhenAskedFor) {
    const auto textsOf = [](const QList<CanvasItem>& items) {
        QStringList t;
        for (const CanvasItem& i : items) t << i.text;
        return t;
    };
    scoring = {};
    endround = {};
    Type(stStandard);
    prefs.SheetScores = true;
    P(35);
    O(20);
    RedrawScoresheet(800);
    // The redraw has published the scores but left the drawing for later.
    EXPECT_TRUE(scoresheet.Sheet.isEmpty());
    EXPECT_EQ(game.PlayerGameScore, 35);
    const ScoreColumnSet columns = scoring.ScoreColumns;
    const int rows = scoresheet.sheetRows;
    // Values the sheet would not give. Drawing late must not publish again, or it would overwrite
    // what the game has done to the scores in the meantime.
    game.PlayerGameScore = 1;
    game.OppGameScore = 2;
    const QStringList texts = textsOf(ScoresheetItems());
    EXPECT_EQ(texts.value(0), "0 - 0");
    EXPECT_TRUE(texts.contains("Game 1"));
    EXPECT_TRUE(texts.contains("35") && texts.contains("20"));
    EXPECT_EQ(game.PlayerGameScore, 1);
    EXPECT_EQ(game.OppGameScore, 2);
    EXPECT_TRUE(scoring.ScoreColumns == columns);
    EXPECT_EQ(scoresheet.sheetRows, rows);
    EXPECT_FALSE(scoresheet.SheetPending);
    // Asking again gives the same items, now that nothing is pending.
    EXPECT_EQ(textsOf(ScoresheetItems()), texts);

    // Throws the drawn items away. The same inputs bring them back into Sheet at the redraw
    // itself, without waiting for a call to ScoresheetItems.
    scoresheet.Sheet.clear();
    RedrawScoresheet(800);
    EXPECT_EQ(textsOf(scoresheet.Sheet), texts);

    // Inputs changed after the redraw: the sheet is not drawn from them.
    P(10);
    RedrawScoresheet(800);
    // Comes between the redraw and the request, so the rounds no longer match the inputs the
    // redraw had. The answer is an empty sheet, and the next redraw puts it right.
    O(5);
    EXPECT_TRUE(ScoresheetItems().isEmpty());
    RedrawScoresheet(800);
    // 20 + 5 on the opponent's side; no single round has this value, so it is the new total.
    EXPECT_TRUE(textsOf(ScoresheetItems()).contains("25"));
}

TEST_F(ScoresheetLines, RedrawWithoutWindowPublishesTheRunningScores) {
    // Type is not called here, so that the width can come from nothing but the redraw, which sets
    // it from the options.
    prefs.HollywoodScoring = false;
    prefs.SeriesScoring = false;
    P(35);
    RedrawScoresheet(800);
    EXPECT_FALSE(scoring.WideScoresheet);
    EXPECT_EQ(game.PlayerGameScore, 35);
    EXPECT_EQ(game.OppGameScore, 0);
    prefs.HollywoodScoring = true;
    prefs.ScoringType = stHollywood;
    RedrawScoresheet(800);
    EXPECT_TRUE(scoring.WideScoresheet);
}

// A redraw asked for again with nothing changed gives back the same sheet, columns and published scores; every
// change of what the sheet shows is drawn.
TEST_F(ScoresheetLines, RedrawAgainKeepsTheSheetAndFollowsEveryChange) {
    prefs.HollywoodScoring = false;
    prefs.SeriesScoring = false;
    P(35);
    O(20);
    // Goes through ScoresheetItems and not Sheet, because the items may still be pending after a
    // redraw.
    const auto texts = [] {
        QStringList t;
        for (const CanvasItem& i : ScoresheetItems()) t << i.text;
        return t;
    };
    RedrawScoresheet(800);
    const QStringList first = texts();
    const ScoreColumnSet columns = scoring.ScoreColumns;
    // Spoils the scores, the items and a column's points in turn. The redraw has to restore them
    // all even though its inputs are the same as before.
    game.PlayerGameScore = game.OppGameScore = 0;
    scoresheet.Sheet.clear();
    scoring.ScoreColumns[1].Player.Points = 0;
    RedrawScoresheet(800);
    EXPECT_EQ(texts(), first);
    EXPECT_EQ(game.PlayerGameScore, 35);
    EXPECT_EQ(game.OppGameScore, 20);
    EXPECT_TRUE(scoring.ScoreColumns == columns);

    // The changes add up, each made on top of those before it, and each must alter at least one
    // text. Setting the first round to 136 takes the player past 100 and closes the column.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a round", [this] { P(10); }},
        {"a round's value", [] { scoring.RoundsTable[1].PlayerValue = 36; }},
        {"the game", [] { game.GameNo = 7; }},
        {"the games line", [] { prefs.SheetScores = true; }},
        {"the games won", [] { endround.OppGamesWon = 3; }},
        {"the headings", [] { prefs.ScoresheetYouMe = true; }},
        {"the names", [] { prefs.ScoresheetYouMe = false; prefs.ScoresheetNames = true; }},
        {"the player", [] { players.PlayerName = QStringLiteral("Zed"); }},
        {"the game's end", [] { scoring.RoundsTable[1].PlayerValue = 136; }},
    };
    QStringList previous = texts();
    for (const auto& [what, change] : changes) {
        change();
        RedrawScoresheet(800);
        EXPECT_NE(texts(), previous) << what;
        previous = texts();
    }
    // A colour does not show in the texts, so it is checked on an item.
    const int colour = prefs.ScoresheetTextColor + 1;
    prefs.ScoresheetTextColor = colour;
    RedrawScoresheet(800);
    EXPECT_EQ(ScoresheetItems()[0].colour, colour);
}

TEST(Caption, ScoresGoToOnePlace) {
    // The scores go to the title only when neither the sheet nor the status bar shows them. The
    // tournament number does not depend on that: 3 appears even beside the status bar's scores,
    // while 0 and -1 add nothing.
    struct Case {
        bool sheet, status, title;
        int tournament;
        QString caption;
    } cases[] = {
        {true, false, false, -1, "Rev Orari by Velmorand Games"},
        {false, false, true, -1, "Rev Orari by Velmorand Games - Player:2, Master:1"},
        {false, false, true, 3, "Rev Orari by Velmorand Games (Tournament #3) - Player:2, Master:1"},
        {true, false, true, -1, "Rev Orari by Velmorand Games"},
        {false, true, true, 3, "Rev Orari by Velmorand Games (Tournament #3)"},
        {false, false, false, 0, "Rev Orari by Velmorand Games"},
    };
    players.PlayerName = QStringLiteral("Player");
    endround.PlayerGamesWon = 2;
    endround.OppGamesWon = 1;
    prefs.OpponentSkill = 5;
    for (const Case& c : cases) {
        prefs.SheetScores = c.sheet;
        prefs.StatusScores = c.status;
        prefs.TitlebarScores = c.title;
        prefs.TournamentSequenceCode = c.tournament;
        EXPECT_EQ(CaptionText(), c.caption);
    }
}

TEST(Banners, NameAndGamesWon) {
    FixedMeasure measure;
    players.PlayerName = QStringLiteral("Player");
    prefs.OpponentSkill = 5;
    // The opponent has one game more than the player, so the singular is met on both banners: at 1
    // for the player and at 0 for the opponent.
    for (int won : {0, 1, 2}) {
        endround.PlayerGamesWon = won;
        endround.OppGamesWon = won + 1;
        Canvas b0(120, 28, CanvasFont{QStringLiteral("Sans"), 8.25, true}, 0, measure);
        ComposeBanner(b0, 0, QStringLiteral("Main"), QStringLiteral("Bar"), 10);
        const QString games = won == 1 ? QStringLiteral(" 1 Game") : QStringLiteral(" %1 Games").arg(won);
        ASSERT_EQ(b0.Texts(), (QStringList{"Player", games}));
        const CanvasItem& name = b0.Items[0];
        EXPECT_EQ(name.font.Name, QStringLiteral("Main"));
        EXPECT_DOUBLE_EQ(name.font.Size, 14);
        EXPECT_TRUE(name.font.Bold);
        EXPECT_EQ(name.colour, kDarkRed);
        EXPECT_DOUBLE_EQ(name.y, 3);
        // Six letters at 14 points are about 61.1 pixels wide, which leaves 29.5 on the left.
        EXPECT_DOUBLE_EQ(name.x, (120 - 6 * 6 * 14 / 8.25) / 2);
        const CanvasItem& line = b0.Items[1];
        EXPECT_EQ(line.font.Name, QStringLiteral("Bar"));
        EXPECT_DOUBLE_EQ(line.font.Size, 10);
        EXPECT_TRUE(line.font.Bold);
        EXPECT_EQ(line.colour, kBrightBlue);
        EXPECT_DOUBLE_EQ(line.y, 3 + 13 * 14 / 8.25 + 1);
        // Seven letters are reckoned for both the 7 of the singular and the 8 of the plural, so
        // the line starts at the same x whatever the count.
        EXPECT_DOUBLE_EQ(line.x, (120 - 10 - 7 * 6 * 10 / 8.25) / 2);
        Canvas b1(120, 28, CanvasFont{QStringLiteral("Sans"), 8.25, true}, 0, measure);
        ComposeBanner(b1, 1, QStringLiteral("Main"), QStringLiteral("Bar"), 10);
        EXPECT_EQ(b1.Texts()[0], QStringLiteral("Master"));
        EXPECT_EQ(b1.Texts()[1], won + 1 == 1 ? QStringLiteral(" 1 Game") : QStringLiteral(" %1 Games").arg(won + 1));
    }
}

TEST(HandCounters, DrawnOnlyWithAHandDealt) {
    for (int status : {psNoRound, psDealing, psMustTake, psHoldsExtra, psOpponentsTurn}) {
        // The list is emptied for each status, or fields drawn in an earlier pass would count in
        // this one.
        statusbar.drawnFields.clear();
        game.PlayStatus = status;
        game.PlayerSlots = 3;
        // Slots count from 1. The ace counts 1, the king 10 and the empty slot between them
        // nothing, which makes 11.
        game.PlayerHand[1] = 10;   // ace of clubs
        game.PlayerHand[2] = EmptySlot;
        game.PlayerHand[3] = 130;  // king of clubs
        ShowPointsInHand();
        // The points are worked out in each of the five statuses; just the drawing waits for a
        // dealt hand.
        EXPECT_EQ(game.PlayerDeadwood, 11);
        const bool dealt = status != psNoRound && status != psDealing;
        EXPECT_EQ(statusbar.drawnFields, dealt ? QList<int>({13, 14}) : QList<int>()) << status;
    }
}
