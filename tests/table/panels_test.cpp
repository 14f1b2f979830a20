// The panels beside the mat on the real window: the rules and score panels, the caption and the banners, the
// scoresheet's width under three-column scoring and what it paints.
#include "table_fixture.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPalette>

#include "game/endroundstate.h"
#include "table/rulespanelstate.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoringstate.h"
#include "platform/errors.h"
#include "shell/fonter.h"
#include "support/dealtround.h"
#include "table/images/colorset.h"
#include "ui/menus.h"

namespace {
class PanelsTest : public TableTest {
protected:
    QStringList PanelTexts() const {
        QStringList out;
        for (const CanvasItem& i : rulesPanel.Panel)
            if (i.kind == CanvasItem::Text) out << i.text;
        return out;
    }
    // Pixels of the box in the colour, inside its frame.
    static int Count(const PictureBox& box, QRgb colour) {
        int n = 0;
        for (int y = 1; y < box.height() - 1; ++y)
            for (int x = 1; x < box.width() - 1; ++x) n += box.Point(x, y) == colour;
        return n;
    }
    static int Inked(const PictureBox& box) {
        const QRgb back = box.Point(box.width() / 2, box.height() / 2 + 1);
        int n = 0;
        for (int y = 1; y < box.height() - 1; ++y)
            for (int x = 1; x < box.width() - 1; ++x) n += box.Point(x, y) != back;
        return n;
    }
};
}  // namespace

TEST_F(PanelsTest, RulesPanelShowsTheRulesOrTheScoringValues) {
    // At start-up with no rule on and the panel hidden: the score panel.
    form->picRules->hide();
    ShowRules();
    EXPECT_TRUE(game.ScorePanelShown);
    EXPECT_FALSE(form->picRules->isHidden());
    EXPECT_EQ(PanelTexts(), (QStringList{"Points", "Game:100", "Bonus:100", "Box:25", "Gin:25", "Undercut:25"}));
    EXPECT_TRUE(rulesPanel.Panel[0].font.Underline);
    EXPECT_FALSE(rulesPanel.Panel[1].font.Underline);
    EXPECT_NEAR(rulesPanel.Panel[1].font.Size, 0.8 * form->picScoresheet->font().pointSizeF(), 1e-6);
    EXPECT_DOUBLE_EQ(rulesPanel.Panel[1].x, 2);
    EXPECT_GT(Inked(*form->picRules), 50);

    // The toggle, with the panel visible and no rule on: "(None)" under the heading.
    ClickmenuRulesBonuses();
    EXPECT_FALSE(game.ScorePanelShown);
    EXPECT_EQ(PanelTexts(), (QStringList{"Rules", "(None)"}));
    ClickmenuRulesBonuses();
    EXPECT_EQ(PanelTexts().front(), QStringLiteral("Points"));
    game.ScorePanelShown = false;

    prefs.Deal11 = prefs.HollywoodScoring = prefs.AceCanMeldHigh = true;
    prefs.NoRediscard = false;
    ShowRules();
    EXPECT_EQ(PanelTexts(), (QStringList{"Rules", "Deal 11/10", "May Rediscard", "Hollywood", "Allow Q-K-A"}));

    prefs.GinOffBonusPoints = 20;
    prefs.DoubleSpade = true;
    prefs.ExtraBoxes = 1;
    ShowScorePanel();
    EXPECT_EQ(PanelTexts(), (QStringList{"Points", "Game:100", "Bonus:100", "Box:25", "Gin:25", "Undercut:25",
                                         "Gin Off:20", "Double Spade", "Extra Boxes"}));

    prefs.NoRulesPanel = true;
    for (bool score : {false, true}) {
        form->picRules->show();
        game.ScorePanelShown = score;
        ShowRules();
        EXPECT_TRUE(form->picRules->isHidden()) << score;
    }
}

TEST_F(PanelsTest, CaptionAndBannersFollowWhereTheGamesAreShown) {
    endround.PlayerGamesWon = 1;
    endround.OppGamesWon = 2;
    prefs.OpponentSkill = 5;
    for (PictureBox* b : form->picBanner) b->show();
    CheckScoremasts();  // the games on the sheet: no banners
    EXPECT_TRUE(form->picBanner[0]->isHidden());
    EXPECT_TRUE(form->picBanner[1]->isHidden());
    EXPECT_EQ(form->windowTitle(), kWindowTitle);
    EXPECT_TRUE(statusbar.drawnFields.contains(10));
    EXPECT_EQ(scoresheet.Sheet.isEmpty(), false);

    prefs.SheetScores = false;
    prefs.TitlebarScores = true;
    prefs.TournamentSequenceCode = 7;
    CheckScoremasts();
    EXPECT_EQ(form->windowTitle(), kWindowTitle + " (Tournament #7) - alice:1, Master:2");

    prefs.TitlebarScores = false;
    CheckScoremasts();
    EXPECT_EQ(form->windowTitle(), kWindowTitle + " (Tournament #7)");
    EXPECT_FALSE(form->picBanner[0]->isHidden());
    EXPECT_FALSE(form->picBanner[1]->isHidden());
    QStringList texts;
    for (const CanvasItem& i : scoresheet.Banners[0]) texts << i.text;
    EXPECT_EQ(texts, (QStringList{"alice", " 1 Game"}));
    texts.clear();
    for (const CanvasItem& i : scoresheet.Banners[1]) texts << i.text;
    EXPECT_EQ(texts, (QStringList{"Master", " 2 Games"}));
    // The name in dark red, the games in bright blue, both on the banner.
    EXPECT_GT(Count(*form->picBanner[0], qRgb(128, 0, 0)), 5);
    EXPECT_GT(Count(*form->picBanner[0], qRgb(0, 0, 255)), 5);
}

TEST_F(PanelsTest, ThreeColumnScoringWidensTheSheetOverTheTable) {
    for (int size : {58, 72, 90, 112}) {
        SCOPED_TRACE(size);
        Cards(size);
        prefs.HollywoodScoring = prefs.SeriesScoring = false;
        AdjustTableLayout();
        ASSERT_FALSE(scoring.WideScoresheet);
        const QRect sheet = form->picScoresheet->geometry(), table = form->Table->geometry();
        const int lw = static_cast<int>(std::nearbyint(form->picScoresheet->TextWidth("BB") + 2));
        const int d = 4 * static_cast<int>(std::nearbyint((sheet.width() - lw) / 2.0));
        prefs.HollywoodScoring = true;
        RedrawScoresheet(800);
        EXPECT_TRUE(scoring.WideScoresheet);
        EXPECT_EQ(form->picScoresheet->width(), sheet.width() + d);
        EXPECT_EQ(form->picScoresheet->geometry().right(), sheet.right());
        EXPECT_EQ(form->Table->width(), table.width() - d);
        EXPECT_EQ(form->OpponentArea->width(), form->Table->width() - 12);
        // Laid out again, the sheet is narrowed first and widened at once.
        AdjustTableLayout();
        EXPECT_TRUE(scoring.WideScoresheet);
        EXPECT_EQ(form->picScoresheet->width(), sheet.width() + d);
        prefs.HollywoodScoring = false;
        const int wide = form->picScoresheet->width();
        const int back = 4 * static_cast<int>(std::nearbyint((wide - lw) / 6.0));
        RedrawScoresheet(800);
        EXPECT_FALSE(scoring.WideScoresheet);
        EXPECT_EQ(form->picScoresheet->width(), wide - back);
        EXPECT_EQ(form->Table->width() + form->picScoresheet->width(), table.width() + sheet.width());
    }
}

TEST_F(PanelsTest, SheetIsPaintedInsideItsFrame) {
    scoring.RoundsTable[1] = RoundRow{2, 0, 25, 0};
    scoring.RoundsTable[2] = RoundRow{2, 0, 0, 40};
    scoring.RoundCount = 2;
    form->picScoresheet->hide();
    RedrawScoresheet(800);
    EXPECT_FALSE(form->picScoresheet->isHidden());
    const PictureBox& sheet = *form->picScoresheet;
    // The sunken frame stays: black along the top and left, white along the bottom and right.
    EXPECT_EQ(sheet.Point(5, 0), qRgb(0, 0, 0));
    EXPECT_EQ(sheet.Point(0, 5), qRgb(0, 0, 0));
    EXPECT_EQ(sheet.Point(5, sheet.height() - 1), qRgb(255, 255, 255));
    EXPECT_EQ(sheet.Point(sheet.width() - 1, 5), qRgb(255, 255, 255));
    EXPECT_GT(Inked(sheet), 100);
    EXPECT_EQ(game.PlayerGameScore, 25);
    EXPECT_EQ(game.OppGameScore, 40);
    // Every text stands inside the sheet and no cell's text crosses into the next cell.
    const int lw = scoresheet.ScoresheetLabelWidth, cw = scoresheet.ScoresheetCellWidth;
    for (const CanvasItem& i : scoresheet.Sheet) {
        if (i.kind != CanvasItem::Text || i.y >= sheet.height()) continue;
        const double w = BoxMeasure().Width(i.font, i.text);
        EXPECT_GE(i.x, 0) << qPrintable(i.text);
        if (i.text == "25" || i.text == "40") {
            const int k = i.text == "25" ? 1 : 2;
            EXPECT_GE(i.x, lw + (k - 1) * cw) << qPrintable(i.text);
            EXPECT_LE(i.x + w, lw + k * cw + 1) << qPrintable(i.text);
        }
    }
}

// With HandwriteScores the rows and totals are written in the shipped face in dark blue, each row's ink clear of
// the next; with the option off, or without the face, in the sheet font.
TEST_F(PanelsTest, HandwrittenScoresAreInkedInTheShippedFace) {
    for (int i = 1; i <= 4; ++i) scoring.RoundsTable[i] = RoundRow{2, 0, i % 2 ? 20 + i : 0, i % 2 ? 0 : 30 + i};
    scoring.RoundCount = 4;
    const PictureBox& sheet = *form->picScoresheet;
    const auto item = [](const QString& text) {
        for (const CanvasItem& i : scoresheet.Sheet)
            if (i.kind == CanvasItem::Text && i.text == text) return i;
        ADD_FAILURE() << qPrintable(text);
        return CanvasItem{};
    };
    // The lines of the sheet above the totals with blue ink on them, in runs of touching lines.
    const auto inkedRows = [&] {
        std::vector<std::pair<int, int>> runs;
        for (int y = 1; y < scoresheet.sheetTotalsY; ++y) {
            bool blue = false;
            for (int x = 1; x < sheet.width() - 1 && !blue; ++x) {
                const QRgb p = sheet.Point(x, y);
                blue = qBlue(p) > qRed(p) + 30 && qBlue(p) > qGreen(p) + 30;
            }
            if (!blue) continue;
            if (!runs.empty() && runs.back().second == y - 1) runs.back().second = y;
            else runs.push_back({y, y});
        }
        return runs;
    };

    prefs.HandwriteScores = true;
    RedrawScoresheet(800);
    for (const char* text : {"21", "23", "32", "34", "44", "66"}) {
        const CanvasItem i = item(QString::fromLatin1(text));
        EXPECT_EQ(i.font.Name, kHandwritingFont) << text;
        EXPECT_EQ(i.colour, kDarkBlue) << text;
        EXPECT_EQ(QFontInfo(QFont(i.font.Name)).family(), kHandwritingFont) << text;
    }
    EXPECT_EQ(item("GB").font.Name, scoresheet.SheetFontName);
    const auto rows = inkedRows();
    ASSERT_EQ(rows.size(), 2u);  // two rows of figures, a blank line at least between them
    for (const auto& [top, bottom] : rows) EXPECT_GE(bottom - top + 1, 6) << top;
    EXPECT_GE(rows[0].first, item("21").y);  // under the headings' rule

    prefs.HandwriteScores = false;
    RedrawScoresheet(800);
    EXPECT_EQ(item("21").font.Name, scoresheet.SheetFontName);
    EXPECT_TRUE(inkedRows().empty());

    // The face gone: the sheet font, and no error.
    prefs.HandwriteScores = true;
    const quint64 errors = DeliveredErrorCount();
    int id = 0;
    while (id < 256 && !QFontDatabase::applicationFontFamilies(id).contains(kHandwritingFont)) ++id;
    ASSERT_TRUE(QFontDatabase::removeApplicationFont(id));
    FontsChanged();
    RedrawScoresheet(800);
    const CanvasItem without = item("21");
    const auto inkedWithout = inkedRows();
    EXPECT_EQ(InstallProgramFonts(ProgramFontsFolder()), QStringList{kHandwritingFont});
    EXPECT_EQ(without.font.Name, scoresheet.SheetFontName);
    EXPECT_NE(without.colour, kDarkBlue);
    EXPECT_TRUE(inkedWithout.empty());
    EXPECT_EQ(DeliveredErrorCount(), errors);
    RedrawScoresheet(800);
    EXPECT_EQ(item("21").font.Name, kHandwritingFont);
}

TEST_F(PanelsTest, HandCountersFollowTheHand) {
    game.PlayStatus = psHoldsExtra;
    game.PlayerSlots = 2;
    game.PlayerHand[1] = 50;   // five of clubs
    game.PlayerHand[2] = 120;  // queen of clubs
    game.DeadwoodValue = 999;
    statusbar.drawnFields.clear();
    ShowPointsInHand();
    EXPECT_EQ(game.PlayerDeadwood, 15);
    EXPECT_EQ(statusbar.drawnFields, (QList<int>{13, 14}));
    statusbar.drawnFields.clear();
    ShowGameCounters();
    EXPECT_TRUE(statusbar.drawnFields.contains(13));
    EXPECT_TRUE(statusbar.drawnFields.contains(14));
}

// Under a dark desktop palette the surfaces the table colours itself (the score panel, the scoresheet, the
// banners, the status bar and its counters, the tip) look exactly as under the light one: their text keeps the
// table's colours and stays readable on their fixed backgrounds.
TEST_F(PanelsTest, ADarkDesktopPaletteLeavesTheTablesSurfacesAsTheyAre) {
    fx::DealPlainRound();
    endround.PlayerGamesWon = 1;
    prefs.SheetScores = false;  // the banners show the games
    auto draw = [this] {
        form = std::make_unique<MainForm>();  // the boxes take their first colours as the window is made
        form->picStatusBar->resize(100, 21);
        for (PictureBox* banner : form->picBanner) banner->resize(120, 28);
        MoveMainWindow(0, 0, 800, 600);
        Cards(72);
        ShowColors();
        ShowRules();
        RedrawScoresheet(800);
        CheckScoremasts();
        RedrawStatusBar(true);
        form->picTip->Cls();
        form->picTip->Print(QStringLiteral("Stock"));
        std::vector<QImage> shots;
        for (const PictureBox* b : {form->picRules, form->picScoresheet, form->picBanner[0], form->picBanner[1],
                                    form->picStatusBar, form->picTip})
            shots.push_back(b->Image().copy());
        return shots;
    };
    const std::vector<QImage> light = draw();
    const QPalette saved = QApplication::palette();
    QPalette dark;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
        dark.setColor(role, QColor(40, 40, 44));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        dark.setColor(role, QColor(235, 235, 235));
    dark.setColor(QPalette::Light, QColor(70, 70, 74));
    dark.setColor(QPalette::Dark, QColor(20, 20, 22));
    QApplication::setPalette(dark);
    const std::vector<QImage> shaded = draw();
    QApplication::setPalette(saved);
    const char* names[] = {"picRules", "picScoresheet", "picBanner_0", "picBanner_1", "picStatusBar", "picTip"};
    for (size_t i = 0; i < light.size(); ++i) EXPECT_TRUE(light[i] == shaded[i]) << names[i];
    // And the light drawing has dark text on the cream panels.
    EXPECT_GT(Count(*form->picRules, qRgb(0, 0, 0)), 20);
    EXPECT_GT(Count(*form->picScoresheet, qRgb(0, 0, 0)), 20);
}
