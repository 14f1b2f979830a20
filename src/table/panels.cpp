// The panels beside the mat: the scoresheet with its width, the name banners and the caption, and the rules
// panel. What they show is composed by the rules (scoring/scoresheet, rulespanel); this paints it on the boxes.
#include <QMainWindow>
#include <QFontInfo>

#include <cmath>

#include "table/panels.h"

#include "game/gamestate.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoringstate.h"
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
    bool CanShrinkNames(double size) const override { return ::CanShrinkNames(size); }
};

// The sheet's size without a window: what the layout gives at the first card size.
constexpr int kModelWidth = 69, kModelWideWidth = 197, kModelHeight = 400;

QString MainFontName(const TableSurface* f) {
    if (!layout.MasterFontName.isEmpty()) return layout.MasterFontName;
    return f ? f->Window->font().family() : QString();
}

CanvasFont FontOf(const PictureBox& box, const QString& name) {
    CanvasFont font;
    font.Name = name.isEmpty() ? box.font().family() : name;
    font.Size = box.font().pointSizeF() > 0 ? box.font().pointSizeF() : layout.MasterFontSize;
    font.Bold = box.font().bold();
    return font;
}

void DrawBanners(TableSurface* f) {
    const QString mainFont = MainFontName(f);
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
    static KeptSheet kept;
    return kept;
}

const SheetMeasure& Measure() {
    static const SheetMeasure measure;
    return measure;
}

// What a sheet composed now on the fresh canvas would be composed from.
KeptSheet SheetFor(const Canvas& sheet) {
    return {true,       CurrentSheetInputs(),  sheet.Width,           sheet.Height,     sheet.Font,
            ShrinkNamesBaseFont(), layout.MasterFontName, FontsGeneration(), {}, sheet.Recording};
}

// Composes the sheet on a fresh canvas, or gives back the sheet kept from the same inputs (one kept without its
// items serves only a canvas that records none).
void ComposeOrKeep(Canvas& sheet) {
    KeptSheet& kept = Kept();
    KeptSheet now = SheetFor(sheet);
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

CanvasFont MainCanvasFont(const TableSurface& f) {
    CanvasFont font;
    font.Name = MainFontName(&f);
    font.Size = f.Window->font().pointSizeF();
    return font;
}
}  // namespace

void RedrawScoresheet(int selector) {
    TableSurface* f = TableBoxes();
    CanvasFont font{MainFontName(f), layout.MasterFontSize};
    if (f) font = FontOf(*f->picScoresheet, font.Name);
    Canvas sheet(scoring.WideScoresheet ? kModelWideWidth : kModelWidth, kModelHeight, font, prefs.ScoresheetTextColor,
                 Measure());
    sheet.Recording = f != nullptr;  // nothing shows the items without a window
    Guard(
        "Scoring:RedrawScoresheet",
        [&] {
            ClearScoresheet();
            // The mat's background is laid out again only when the sheet took width from it or gave it back.
            const bool wide = scoring.WideScoresheet;
            CheckScoresheetWidth(selNormal);
            if (f) {
                if (scoring.WideScoresheet && !wide) CheckTableEffect();  // narrowing lays it out itself
                sheet.Width = f->picScoresheet->width();
                sheet.Height = f->picScoresheet->height();
            } else if (scoring.WideScoresheet) {
                sheet.Width = kModelWideWidth;
            }
            ComposeOrKeep(sheet);
        },
        selector);
    if (!f || layout.DisplayFrozen) return;
    PaintCanvas(*f->picScoresheet, sheet, 1);
    if (f->picScoresheet->isHidden()) f->picScoresheet->show();
}

const QList<CanvasItem>& ScoresheetItems() {
    const KeptSheet& kept = Kept();
    if (!scoresheet.SheetPending || !kept.Valid || kept.Drawn) return scoresheet.Sheet;
    Guard("Scoring:RedrawScoresheet", [&] {
        Canvas sheet(kept.Width, kept.Height, kept.Font, kept.Inputs.TextColor, Measure());
        if (!kept.Matches(SheetFor(sheet))) return;
        // Composed again from the same inputs: the same outcome, now with the items; nothing else changes.
        SheetOutcome outcome = CurrentSheetOutcome();
        const int playerScore = game.PlayerGameScore, oppScore = game.OppGameScore;
        ComposeOrKeep(sheet);
        outcome.Sheet = sheet.Items;
        outcome.Pending = false;
        RestoreSheetOutcome(outcome);
        game.PlayerGameScore = playerScore;
        game.OppGameScore = oppScore;
    });
    return scoresheet.Sheet;
}

void CheckScoresheetWidth(int selector) {
    Guard(
        "Scoring:CheckScoresheetWidth",
        [&] {
            const bool wanted = prefs.HollywoodScoring || prefs.SeriesScoring;
            if (wanted == scoring.WideScoresheet) return;
            TableSurface* f = TableBoxes();
            if (!f) {
                scoring.WideScoresheet = wanted;
                return;
            }
            PictureBox& sheet = *f->picScoresheet;
            PictureBox& table = *f->Table;
            const int w = Round(sheet.TextWidth(QStringLiteral("BB")) + 2);
            const int W = MainOuterWidth();
            if (wanted) {
                const int d = 4 * Round((sheet.width() - w) / 2.0);
                table.resize(std::max(table.width() - d, 1), table.height());
                sheet.resize(sheet.width() + d, sheet.height());
                ClearScoresheet();
                sheet.move(sheet.x() - d, sheet.y());
                f->PlayerArea->resize(std::max(W - Round(2.0 * sheet.width() / 3), 1), f->PlayerArea->height());
            } else {
                const int d = 4 * Round((sheet.width() - w) / 6.0);
                ClearScoresheet();
                sheet.resize(std::max(sheet.width() - d, 1), sheet.height());
                sheet.move(sheet.x() + d, sheet.y());
                table.resize(table.width() + d, table.height());
                CheckTableEffect();
                f->PlayerArea->resize(std::max(W - 2 * SystemMetric(SM_CXFRAME) - 2, 1), f->PlayerArea->height());
            }
            f->OpponentArea->resize(std::max(table.width() - 12, 1), f->OpponentArea->height());
            scoring.WideScoresheet = wanted;
            AdjustPlayerDisplay();
            if (selector == selNormal) {
                ShowPlayer(true);
                ShowOpponent(true);
            }
        },
        selector);
}

void CheckScoremasts() {
    Guard("Scoring:CheckScoremasts", [] {
        TableSurface* f = TableBoxes();
        const bool elsewhere = prefs.SheetScores || prefs.StatusScores || prefs.TitlebarScores;
        if (f && elsewhere && !f->picBanner[0]->isHidden())
            for (PictureBox* banner : f->picBanner) banner->hide();
        const QString caption = CaptionText();
        if (prefs.SheetScores || prefs.StatusScores) DrawButtonDown(sidPrompt);
        else if (!prefs.TitlebarScores) DrawBanners(f);
        if (f && f->Window->windowTitle() != caption) f->Window->setWindowTitle(caption);
        RedrawScoresheet(selNormal);
    });
}

void ShowRules() {
    Guard("Gamectrl:ShowRules", [] {
        TableSurface* f = TableBoxes();
        const bool hidden = !f || f->picRules->isHidden();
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
        if (prefs.NoRulesPanel) {
            if (f) f->picRules->hide();
            return;
        }
        if (f) {
            Canvas c = PanelCanvas(*f);
            ComposeScorePanel(c, MainCanvasFont(*f));
            PaintPanel(*f->picRules, c);
        }
        game.ScorePanelShown = true;
    });
}
