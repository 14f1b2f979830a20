// The panels beside the mat: the scoresheet with its width, the name banners and the caption, and the rules
// panel. What they show is composed by the rules (scoring/scoresheet, rulespanel); this paints it on the boxes.
#include <QMainWindow>
#include <QFontInfo>

#include <algorithm>
#include <cmath>

#include "table/panels.h"

#include "game/endroundstate.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoresheetstate.h"
#include "game/scoring/scoringstate.h"
#include "game/scoring/skillnames.h"
#include "game/upcalls.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/selectors.h"
#include "table/background.h"
#include "table/cards/handdisplay.h"
#include "table/layout.h"
#include "table/rulespanel.h"
#include "table/statusbar.h"
#include "table/tablesurface.h"

namespace {
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }  // halves to even

// The box measure, with the layout's answer whether the sheet's font may be reduced.
class SheetMeasure : public TextMeasure {
public:
    // The leading colons reach the layout's function; without them the method would call itself
    // without end.
    bool CanShrinkNames(double size) const override { return ::CanShrinkNames(size); }
};

// The sheet's size without a window: what the layout gives at the first card size.
constexpr int kModelWidth = 69, kModelWideWidth = 197, kModelHeight = 400;

// Falls back to the window's family while no master font is set, and to an empty name without a
// window.
QString MainFontName(const TableSurface* f) {
    if (!layout.MasterFontName.isEmpty()) return layout.MasterFontName;
    return f ? f->Window->font().family() : QString();
}

CanvasFont FontOf(const PictureBox& box, const QString& name) {
    CanvasFont font;
    font.Name = name.isEmpty() ? box.font().family() : name;
    // Qt reports -1 point for a font that was sized in pixels, so the master size stands in for
    // it.
    font.Size = box.font().pointSizeF() > 0 ? box.font().pointSizeF() : layout.MasterFontSize;
    font.Bold = box.font().bold();
    return font;
}

void DrawBanners(TableSurface* f) {
    const QString mainFont = MainFontName(f);
    // Without a window the banners are still composed on a canvas of fixed size, because
    // ComposeBanner also stores their items in scoresheet.Banners.
    if (!f) {
        for (int i = 0; i < 2; ++i) {
            CanvasFont font{mainFont, layout.MasterFontSize, true};
            Canvas c(120, 28, font, kDarkRed, BoxMeasure());
            ComposeBanner(c, i, mainFont, mainFont, layout.MasterFontSize);
        }
        return;
    }
    const QFont bar = f->picStatusBar->font();
    for (int i = 0; i < 2; ++i) {
        PictureBox& banner = *f->picBanner[i];
        Effect3D(banner, false, true);
        Canvas c(banner.width(), banner.height(), FontOf(banner, QString()), kDarkRed, BoxMeasure());
        ComposeBanner(c, i, mainFont, bar.family(), bar.pointSizeF());
        PaintCanvas(banner, c, 1);
        banner.raise();  // over the ends of the opponent's row, which the hand leaves bare
    }
    // The banners are hidden and shown as a pair, so the first one answers for both. isHidden
    // tells whether the box itself was hidden, whatever the state of its window.
    if (!layout.DisplayFrozen && f->picBanner[0]->isHidden())
        for (PictureBox* banner : f->picBanner) banner->show();
}

void PaintPanel(PictureBox& panel, const Canvas& c) {
    PaintCanvas(panel, c, 1);
    panel.show();
}

// The rules panel in the scoresheet's font size, cleared inside its sunken frame.
Canvas PanelCanvas(TableSurface& f) {
    PictureBox& panel = *f.picRules;
    QFont font = panel.font();
    font.setPointSizeF(f.picScoresheet->font().pointSizeF());
    panel.setFont(font);
    Effect3D(panel, true, true);
    return Canvas(panel.width(), panel.height(), FontOf(panel, QString()), SystemColor(8), BoxMeasure());
}

// Takes its size from the window's font, while PanelCanvas takes the scoresheet's; the composing
// functions get both.
CanvasFont MainCanvasFont(const TableSurface& f) {
    CanvasFont font;
    font.Name = MainFontName(&f);
    font.Size = f.Window->font().pointSizeF();
    return font;
}
}  // namespace

// One measure lives for the whole run, so the returned reference stays valid for any canvas.
const TextMeasure& ScoresheetMeasure() {
    static const SheetMeasure measure;
    return measure;
}

QString CaptionText() {
    return Guard("Scoring:CaptionText", [] {
        QString c = kWindowTitle;
        if (prefs.TournamentSequenceCode > 0)
            c += QStringLiteral(" (Tournament #") + QString::number(prefs.TournamentSequenceCode) + QLatin1Char(')');
        // The score goes into the caption only when the title bar is the sole place chosen for it,
        // as in " - Name:3, Skill:2" with the player first. The skill is held to 0 to 5 before it
        // is used as an index.
        if (!prefs.SheetScores && !prefs.StatusScores && prefs.TitlebarScores)
            c += QStringLiteral(" - ") + players.PlayerName + QLatin1Char(':') +
                 QString::number(endround.PlayerGamesWon) + QStringLiteral(", ") +
                 SkillNames[std::clamp(prefs.OpponentSkill, 0, 5)] + QLatin1Char(':') +
                 QString::number(endround.OppGamesWon);
        return c;
    });
}

// Writes two centred lines: the name in bold at 1.4 times the status size, then the games won at
// the status size, so 10 points gives a name of 14. Index 0 is the player and any other index the
// opponent. A face the canvas lacks is passed over and the font in use stays.
void ComposeBanner(Canvas& s, int index, const QString& mainFont, const QString& statusFont, double statusSize) {
    Guard(
        "Scoring:ComposeBanner",
        [&] {
            if (s.FontAvailable(mainFont)) s.Font.Name = mainFont;
            s.Font.Size = 1.40 * statusSize;
            s.Font.Bold = true;
            s.ForeColor = kDarkRed;
            const QString name = index == 0 ? players.PlayerName : SkillNames[std::clamp(prefs.OpponentSkill, 0, 5)];
            s.CurrentY = 3;
            s.CurrentX = (s.Width - s.TextWidth(name.trimmed())) / 2;
            s.Print(name);
            if (s.FontAvailable(statusFont)) s.Font.Name = statusFont;
            s.Font.Size = statusSize;
            s.Font.Italic = false;
            s.ForeColor = kBrightBlue;
            const int won = index == 0 ? endround.PlayerGamesWon : endround.OppGamesWon;
            s.CurrentY += 1;
            // Measured with the plural even for one game, so the line does not shift when the
            // count passes 1. With a width of 120 and a text of 50 it starts at (120 - 10 - 50) /
            // 2 = 30.
            s.CurrentX = (s.Width - 10 - s.TextWidth(QString::number(won) + QStringLiteral(" Games"))) / 2;
            s.Print(QStringLiteral(" ") + QString::number(won) +
                    (won == 1 ? QStringLiteral(" Game") : QStringLiteral(" Games")));
            scoresheet.Banners[index] = s.Items;
        },
        index);
}

// Settles the sheet's width first, then composes it and paints last. While the display is frozen
// the composing still happens and only the painting is left out.
void RedrawScoresheet(int selector) {
    TableSurface* f = TableBoxes();
    CanvasFont font{MainFontName(f), layout.MasterFontSize};
    if (f) font = FontOf(*f->picScoresheet, font.Name);
    Canvas sheet(scoring.WideScoresheet ? kModelWideWidth : kModelWidth, kModelHeight, font, prefs.ScoresheetTextColor,
                 ScoresheetMeasure());
    sheet.Recording = f != nullptr;  // nothing shows the items without a window
    Guard(
        "Scoring:RedrawScoresheet",
        [&] {
            ClearScoresheet();
            // The mat's background is laid out again only when the sheet took width from it or gave it back.
            const bool wide = scoring.WideScoresheet;
            // May resize the sheet's box, so the canvas, made before this call, takes its width
            // and height from the box afterwards.
            CheckScoresheetWidth(selNormal);
            if (f) {
                if (scoring.WideScoresheet && !wide) CheckTableEffect();  // narrowing lays it out itself
                sheet.Width = f->picScoresheet->width();
                sheet.Height = f->picScoresheet->height();
            } else if (scoring.WideScoresheet) {
                sheet.Width = kModelWideWidth;
            }
            ComposeOrKeepScoresheet(sheet);
        },
        selector);
    if (!f || layout.DisplayFrozen) return;
    PaintCanvas(*f->picScoresheet, sheet, 1);
    if (f->picScoresheet->isHidden()) f->picScoresheet->show();
}

// Moves width between the mat and the scoresheet when the wanted form differs from
// scoring.WideScoresheet, and does nothing when they agree. The flag must therefore match the
// boxes' real widths on entry, or the same shift would be made twice.
void CheckScoresheetWidth(int selector) {
    Guard(
        "Scoring:CheckScoresheetWidth",
        [&] {
            const bool wanted = prefs.HollywoodScoring || prefs.SeriesScoring;
            if (wanted == scoring.WideScoresheet) return;
            TableSurface* f = TableBoxes();
            if (!f) {
                // Without boxes only the flag changes; RedrawScoresheet then uses the model
                // widths.
                scoring.WideScoresheet = wanted;
                return;
            }
            PictureBox& sheet = *f->picScoresheet;
            PictureBox& table = *f->Table;
            const int w = Round(sheet.TextWidth(QStringLiteral("BB")) + 2);
            const int W = MainOuterWidth();
            if (wanted) {
                // The extra width is twice what the sheet has beyond the measure of "BB", rounded
                // to a multiple of 4. A sheet of 69 with w 17 gives 4 * 26 = 104 and grows to 173.
                const int d = 4 * Round((sheet.width() - w) / 2.0);
                table.resize(std::max(table.width() - d, 1), table.height());
                sheet.resize(sheet.width() + d, sheet.height());
                ClearScoresheet();
                // Moving left by the width gained keeps the right edge in place; the strip comes
                // from the mat, narrowed by the same amount above.
                sheet.move(sheet.x() - d, sheet.y());
                f->PlayerArea->resize(std::max(W - Round(2.0 * sheet.width() / 3), 1), f->PlayerArea->height());
            } else {
                // Dividing by 6 reverses the widening, because the wide sheet has three times the
                // spare width: 173 - 17 = 156, over 6 is 26, times 4 is 104, which leads back to
                // 69.
                const int d = 4 * Round((sheet.width() - w) / 6.0);
                ClearScoresheet();
                sheet.resize(std::max(sheet.width() - d, 1), sheet.height());
                sheet.move(sheet.x() + d, sheet.y());
                table.resize(table.width() + d, table.height());
                CheckTableEffect();
                f->PlayerArea->resize(std::max(W - 2 * SystemMetric(SM_CXFRAME) - 2, 1), f->PlayerArea->height());
            }
            // The opponent's row follows the mat's new width in both directions, with the same 12
            // pixels off as in AdjustTableLayout.
            f->OpponentArea->resize(std::max(table.width() - 12, 1), f->OpponentArea->height());
            scoring.WideScoresheet = wanted;
            AdjustPlayerDisplay();
            // Only a normal call redraws the hands. PositionScoresheet passes the other selector,
            // as it runs while the table is still being laid out.
            if (selector == selNormal) {
                ShowPlayer(true);
                ShowOpponent(true);
            }
        },
        selector);
}

// Brings the places that can show the score in line with the preferences. The banners are drawn
// only when sheet, status bar and title bar are all off, and hidden when one of them is on. The
// scoresheet is redrawn in every case.
void CheckScoremasts() {
    Guard("Scoring:CheckScoremasts", [] {
        TableSurface* f = TableBoxes();
        const bool elsewhere = prefs.SheetScores || prefs.StatusScores || prefs.TitlebarScores;
        if (f && elsewhere && !f->picBanner[0]->isHidden())
            for (PictureBox* banner : f->picBanner) banner->hide();
        const QString caption = CaptionText();
        if (prefs.SheetScores || prefs.StatusScores) DrawButtonDown(sidPrompt);
        else if (!prefs.TitlebarScores) DrawBanners(f);
        // The title is set only when its text differs, which spares the window needless updates.
        if (f && f->Window->windowTitle() != caption) f->Window->setWindowTitle(caption);
        RedrawScoresheet(selNormal);
    });
}

void ShowRules() {
    Guard("Gamectrl:ShowRules", [] {
        TableSurface* f = TableBoxes();
        const bool hidden = !f || f->picRules->isHidden();
        // The score panel wins once it has been shown, or when no rules are active and the panel
        // is hidden or there is no window. A panel already on view without active rules is
        // composed again as rules.
        if (game.ScorePanelShown || (!RulesActive() && hidden)) {
            ShowScorePanel();
            return;
        }
        if (prefs.NoRulesPanel) {
            if (f) f->picRules->hide();
            return;
        }
        if (!f) return;
        Canvas c = PanelCanvas(*f);
        ComposeRulesPanel(c, MainCanvasFont(*f));
        PaintPanel(*f->picRules, c);
    });
}

void ShowScorePanel() {
    Guard("Gamectrl:ShowScorePanel", [] {
        TableSurface* f = TableBoxes();
        // Returns before the flag below is set, so a panel switched off by preference does not
        // count as shown.
        if (prefs.NoRulesPanel) {
            if (f) f->picRules->hide();
            return;
        }
        if (f) {
            Canvas c = PanelCanvas(*f);
            ComposeScorePanel(c, MainCanvasFont(*f));
            PaintPanel(*f->picRules, c);
        }
        // Set even without a window. From then on ShowRules leads back here until the flag is
        // cleared.
        game.ScorePanelShown = true;
    });
}
