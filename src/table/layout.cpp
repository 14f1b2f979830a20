/*
 * Turns the window's outer size, the card size and the toolbar offsets into pixel places for the
 * table's boxes, and keeps the master font in step. CheckCardBounds rescales the fonts, status bar
 * and banners for a new card size, then calls AdjustTableLayout, which places the mat first and
 * derives the other boxes from it. CheckResizeOK handles a user's resize: it enforces a minimum
 * window, then lets AutoSizeCards choose the cards. The shared state is the global layout, and the
 * procedures that need boxes fetch them through TableBoxes and return early when there are none.
 */
#include "table/layout.h"
#include "table/tutorialbar.h"

#include <QMainWindow>
#include <QFontDatabase>
#include <QFrame>
#include <QFontInfo>
#include <QToolBar>

#include <cmath>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "game/scoring/scoresheetstate.h"
#include "table/panels.h"
#include "game/scoring/scoringstate.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/fonter.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/background.h"
#include "table/cards/carddisp.h"
#include "table/cards/handdisplay.h"
#include "table/images/cardimages.h"
#include "table/statusbar.h"
#include "table/tablesurface.h"
#include "table/toolbarroom.h"
#include "ui/menusstate.h"
#include "ui/toolbarstate.h"

LayoutState layout;

namespace {
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }  // halves to even
// Rounds down for negative values too, so -0.5 gives -1 where a plain cast would give 0.
int Int(double v) { return static_cast<int>(std::floor(v)); }

// A 16-bit integer of the layout arithmetic; beyond it the procedure fails as an overflow.
int Short(double v) {
    if (v < -32768.0 || v > 32767.0) RaiseError(6);
    return static_cast<int>(v);
}

// The smallest point size the box's font can show (what asking for size 1 gives back). The font system's
// answer for the last font asked about is kept while the same font is asked about and the fonts are unchanged.
double SmallestFontSize(const QFont& font) {
    // cache: the font system's answer for the font last asked about.
    static QFont asked;
    // The answer of -1 marks that nothing has been asked yet, so the first call cannot match the
    // empty font and generation 0 by chance.
    static quint64 generation = 0;
    static double answer = -1;
    const quint64 fonts = FontsGeneration();
    if (answer >= 0 && generation == fonts && font == asked) return answer;
    const QString family = QFontInfo(font).family();
    double smallest = 1.0;
    // A scalable family can be drawn at size 1, so only a bitmap family needs its list of sizes. A
    // bitmap family with no listed sizes also counts as 1.
    if (!QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isScalable(family)) {
        const QList<int> sizes = QFontDatabase::pointSizes(family);
        if (!sizes.isEmpty()) smallest = sizes.first();
    }
    asked = font;
    generation = fonts;
    answer = smallest;
    return smallest;
}

// Qt accepts only point sizes above zero, so zero or a negative size becomes 1. Face, weight and
// slant stay as the widget has them.
void SetFontSize(QWidget& w, double points) {
    QFont f = w.font();
    f.setPointSizeF(points > 0 ? points : 1.0);
    w.setFont(f);
}

// The game-rule mirrors of the boxes' places (the rules read them without a window).
void MirrorPlaces(const TableSurface& f) {
    carddisp.TableLeft = f.Table->x();
    carddisp.TableTop = f.Table->y();
    carddisp.TableWidth = f.Table->width();
    carddisp.TableHeight = f.Table->height();
    carddisp.DeckLeft = f.DeckBox->x();
    carddisp.DeckTop = f.DeckBox->y();
    carddisp.PlayerAreaLeft = f.PlayerArea->x();
    carddisp.PlayerAreaTop = f.PlayerArea->y();
    carddisp.OppAreaLeft = f.OpponentArea->x();
    carddisp.OppAreaTop = f.OpponentArea->y();
    carddisp.MeldAreaLeft = f.MeldArea->x();
    carddisp.MeldAreaTop = f.MeldArea->y();
    carddisp.MeldAreaHeight = f.MeldArea->height();
    carddisp.DiscardAreaLeft = f.DiscardArea->x();
    carddisp.DiscardAreaTop = f.DiscardArea->y();
}

// While this holds, AdjustTableLayout leaves the deck and both hands where they stand and still
// places the mat and the side panels.
bool TutorialAwaitsOverview() { return autoPlay.TutorialActive && !autoPlay.OverviewShown; }
}  // namespace

// Sizes 58 and 72 both give step 1, so CheckCardBounds sees equal codes between them, keeps its
// factor at 1 and leaves the fonts as they are.
int CardSizeCode(int size) {
    return GuardOr("Layout:CardSizeCode", 0, [&] { return size < 90 ? 1 : size == 90 ? 2 : 3; }, size);
}

// The sizes are scaled from their current values, not set outright, so each change of step must be
// passed here once. A second call with the same pair would scale the fonts, the status bar and the
// banners again.
void CheckCardBounds(int newCode, int oldCode) {
    Guard("Layout:CheckCardBounds", [&] {
        double factor = 1;
        // One step up is 1.25 and two are 1.25 squared, 1.5625. The factors down are their
        // inverses, 0.8 and 0.64, so going up and back ends at the start: 8.25 points becomes
        // 10.3125, then 8.25 again.
        if (newCode > oldCode) factor = newCode - oldCode == 1 ? 1.25 : newCode - oldCode == 2 ? 1.5625 : 1;
        if (newCode < oldCode) factor = oldCode - newCode == 1 ? 0.8 : oldCode - newCode == 2 ? 0.64 : 1;
        // Card images are four high to three wide: size 72 gives 96, 90 gives 120 and 112 gives
        // 149. The width is one pixel less than the size, so 72 gives 71.
        layout.CardHeight = Round(layout.CardSize * 96.0 / 72.0);
        layout.CardWidth = layout.CardSize - 1;
        SetPlayerStagger(100);
        layout.MasterFontSize = static_cast<float>(layout.MasterFontSize * factor);
        TableSurface* f = TableBoxes();
        const double smallest = f ? SmallestFontSize(f->picStatusBar->font()) : 1.0;
        // Small Fonts is used only while the size is too small for the status bar's face. Once the
        // size is large enough again, a normal face takes its place.
        if (layout.MasterFontSize >= smallest) {
            if (layout.MasterFontName == QStringLiteral("Small Fonts"))
                layout.MasterFontName = PreferredMasterFont(QStringLiteral("Tahoma"));
        } else if (!layout.MasterFontName.isEmpty() && LegalFontName(QStringLiteral("Small Fonts"))) {
            layout.MasterFontName = QStringLiteral("Small Fonts");
        } else {
            // An empty name makes SetMasterFont below choose a face afresh, so the text still gets
            // a font after the message.
            layout.MasterFontName.clear();
            UnloadSplash();
            SoundBell();
            const QString lb = QStringLiteral("\n");
            ShowMessage(
                QStringLiteral("To correctly adjust font sizes for good appearance at your resolution setting,") + lb +
                    QStringLiteral("This program needs to use the \"Small Fonts\" and \"MS Sans Serif\" fonts.") +
                    lb + lb +
                    QStringLiteral("Because either or both of these have been removed from your system,") + lb +
                    QStringLiteral("or because non-TrueType fonts have been disabled, this is not possible.") + lb +
                    lb + QStringLiteral("Please rectify the installation of these fonts for proper display of text."),
                1, QStringLiteral("OK"), QString(), QString(), QString(), 1,
                QStringLiteral("Error - Cannot adjust font"));
        }
        // The card size and the master font are settled by now even without a window; what follows
        // only touches boxes.
        if (!f) return;
        // The height is kept unrounded so that repeated scaling does not pile up rounding errors.
        // The bar itself gets a whole number with halves going down: 22 times 1.25 is 27.5, plus
        // 0.49 is 27.99, which gives 27.
        if (layout.StatusBarHeight == 0) layout.StatusBarHeight = f->picStatusBar->height();
        layout.StatusBarHeight *= factor;
        f->picStatusBar->resize(f->picStatusBar->width(), Int(layout.StatusBarHeight + 0.49));
        // These sizes are set apart from SetMasterFont because it returns without touching the
        // widgets when it finds no legal face.
        SetFontSize(*f->picStatusBar, layout.MasterFontSize);
        SetFontSize(*f->Window, layout.MasterFontSize);
        SetMasterFont();
        const int w = MainOuterWidth();
        f->DeckBox->resize(layout.CardWidth, layout.CardHeight);
        f->OpponentArea->resize(f->OpponentArea->width(), layout.CardHeight);
        f->DiscardArea->setGeometry(f->DiscardArea->x(), f->Table->y() + 2, f->DiscardArea->width(),
                                    layout.CardHeight);
        f->PlayerArea->setGeometry(1, f->PlayerArea->y(), w - 2 * SystemMetric(SM_CXFRAME) - 2, layout.CardHeight);
        for (PictureBox* banner : f->picBanner)
            banner->resize(static_cast<int>(banner->width() * factor), static_cast<int>(banner->height() * factor));
        SetFontSize(*f->picScoresheet, layout.MasterFontSize);
        SetFontSize(*f->picRules, layout.MasterFontSize);
        if (!options.MenuReread) AdjustTableLayout();
    }, newCode, oldCode);
}

void AdjustTableLayout() {
    Guard("Layout:AdjustTableLayout", [] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        // The toolbar must be rebuilt before its offsets are read below, or the whole table would
        // be placed for the old toolbar.
        if (toolbar.ToolbarRebuild) {
            f->CheckToolBarDisplay();
            toolbar.ToolbarRebuild = false;
        }
        const int T = Short(ToolBarTopOffset()), L = Short(ToolBarLeftOffset());
        const int K = SystemMetric(SM_CYCAPTION) + SystemMetric(SM_CYMENU);
        const int FX = SystemMetric(SM_CXFRAME), FY = SystemMetric(SM_CYFRAME);
        const double M = MenuBarOffset();
        // The tutorial bar takes its band below the status bar.
        const double W = MainOuterWidth(), H = MainOuterHeight() - (autoPlay.TutorialBarState > 0 ? kTutorialBarHeight : 0);
        // Records the full outer size, without the tutorial bar's band taken off, as the size
        // these places belong to.
        layout.laidOutWidth = MainOuterWidth();
        layout.laidOutHeight = MainOuterHeight();
        PictureBox& table = *f->Table;
        PictureBox& deck = *f->DeckBox;
        PictureBox& opp = *f->OpponentArea;
        PictureBox& player = *f->PlayerArea;
        PictureBox& bar = *f->picStatusBar;
        const int cw = layout.CardWidth, ch = layout.CardHeight;

        // The left column holds the deck and the rules panel. It is never narrower than 71 pixels,
        // so smaller cards do not squeeze it: at width 71 and L 0 the mat starts at 73.
        const int tableLeft = Short(LargerOf(71, cw) + 2 + L);
        // Leaves a right column as wide as the left one. Doubling tableLeft counts the toolbar's L
        // twice, so one is added back: with W 640, L 30 and a frame of 4, tableLeft is 103 and the
        // width 640 - 206 + 30 - 8 = 456, leaving 73 on the right.
        const int tableWidth = Short(W - 2 * tableLeft + L - 2 * FX);
        const int tableTop = Short(ch + T + 1);
        // Twice tableTop stands for the opponent's row above the mat and the player's row below
        // it. It also counts the toolbar's T twice, so one T is added back.
        const double rawHeight = H - K - 2.0 * tableTop - bar.height() - 2 * FY + 2 + T;
        const int tableHeight = Short(Round(rawHeight - M) + 1);
        table.setGeometry(tableLeft, tableTop, std::max(tableWidth, 1), std::max(tableHeight, 1));

        const bool cut = game.CutState != 0;
        if (!TutorialAwaitsOverview()) {
            if (!cut) {
                // Centres the deck in the left column: with the mat at 73, a card width of 71 and
                // L 0 it lands at 1.
                deck.move(Round(table.x() - cw + L) / 2, ch + 2 + T);
                opp.move(opp.x(), T + 1);
                player.move(L + 1, player.y());
            } else {
                // For the cut the deck stands in the middle of the mat with a card-sized box on
                // either side, the opponent's 30 pixels higher and the player's 30 lower. With the
                // mat at 73 and 486 wide, the deck is at 280, the opponent at 356 and the player
                // at 204.
                const int dl = table.x() + Round(table.width() - cw) / 2;
                const int dt = table.y() + Round(table.height() - ch) / 2;
                deck.move(dl, dt);
                opp.setGeometry(dl + cw + 5, dt - 30, deck.width(), deck.height());
                player.setGeometry(dl - cw - 5, dt + 30, deck.width(), deck.height());
            }
        }
        bar.move(bar.x(), Short(Round(H - K - bar.height() - 2 * FY - M + 2)));
        SetButtonPositions();
        Effect3D(table, false, false);
        // Outside the cut the opponent's row takes its width from the mat, which also undoes the
        // card-sized box the cut gave it.
        if (!cut) opp.setGeometry(table.x() + 6 + L, opp.y(), std::max(table.width() - 12, 1), opp.height());
        f->DiscardArea->setGeometry(table.x() + 2, table.y() + 2, cw, f->DiscardArea->height());
        ClearDiscard(true);
        PictureBox& melds = *f->MeldArea;
        // The melds begin just below the discard's card and end one pixel above the mat's bottom
        // edge. If no height is left, the box keeps the one it had.
        const int meldTop = f->DiscardArea->y() + ch + 1;
        const int h = Round(table.y() + table.height() - meldTop - 1.0);
        melds.setGeometry(f->DiscardArea->x(), meldTop, melds.width(), h > 0 ? h : melds.height());
        ClearMeldArea(true);
        if (!cut && !TutorialAwaitsOverview())
            player.setGeometry(player.x(), table.y() + table.height(), Short(W - 2 * FX - 2), player.height());
        bar.resize(Short(W - 2 * FX + 2), bar.height());
        f->picBanner[0]->move(L + 1, T + 12);
        // Mirrors the first banner's margin at the right edge. The L inside the first banner's x
        // cancels the added L, so both banners stand one pixel from their side, the left one
        // counted from the toolbar.
        f->picBanner[1]->move(Short(W + L - f->picBanner[0]->x() - f->picBanner[1]->width() - 2 * FX), T + 12);
        // Runs after the mat is placed, since the side panels are measured from it, and before
        // MirrorPlaces, since a wide scoresheet narrows the mat again and the mirrors must hold
        // the final width.
        PositionScoresheet();
        MirrorPlaces(*f);
        LayOutTutorialBar();
    });
}

void AutoSizeCards() {
    Guard("Layout:AutoSizeCards", [] {
        if (!shell.StartupComplete) return;
        const double H = MainOuterHeight();
        const double o = ToolBarTopOffset() + MenuBarOffset();
        int size = 0;
        if (cardsize.CardAutoSize) {
            // Here the outer height alone decides, while the choices below add the toolbar and
            // menu offsets. At a height of 768 with offsets of 40 this gives 90, but the largest
            // fitting size gives 112, because 768 is at least 748.
            size = H >= 974 ? 112 : H >= 708 ? 90 : H >= 540 ? 72 : 58;
        } else if (cardsize.CardAutoSizeLargest) {
            size = H >= 708 + o ? 112 : H >= 540 + o ? 90 : H >= 420 + o ? 72 : 58;
        } else {
            // With neither preference set, cards only ever shrink, and size stays 0 when the
            // present ones fit. The smallest limit is tested first, so a low window goes straight
            // to 58: size 112 at height 600 with offsets of 40 passes 460 and 580, fails 748 and
            // becomes 90.
            const int c = layout.CardSize;
            if (c > 58 && H < 420 + o) size = 58;
            else if (c > 72 && H < 540 + o) size = 72;
            else if (c > 90 && H < 708 + o) size = 90;
        }
        if (size != 0) LoadCards(size);
    });
}

void CheckResizeOK() {
    Guard("Layout:CheckResizeOK", [] {
        const int T = ToolBarTopOffset();
        int w = MainOuterWidth(), h = MainOuterHeight();
        if (w < 590) w = 590;
        if (h < Short(T + 400)) h = T + 400;
        if (w != MainOuterWidth() || h != MainOuterHeight()) {
            // Resizing marks the move as the program's own. The earlier value is put back instead
            // of false, so a caller that had already set it keeps it.
            const bool keep = layout.Resizing;
            layout.Resizing = true;
            MoveMainWindow(MainOuterLeft(), MainOuterTop(), w, h);
            layout.Resizing = keep;
        }
        CheckMainEffect(selAlternative, -1, -1);
        if (TableSurface* f = TableBoxes()) f->Surface->Refresh();
        SetCardLimits();
        // A size reached by dragging is custom, so the preset flags are cleared together to keep
        // at most one window-size flag set.
        layout.Res640 = layout.Res800 = layout.Res1024 = layout.Res1280 = false;
        layout.ResUserSized = layout.ResCustom = true;
        AutoSizeCards();
        // AutoSizeCards does nothing before startup is complete, so size 72 can still stand in a
        // window lower than 420; the window then grows to fit the cards.
        if (MainOuterHeight() < 420 && layout.CardSize == 72) {
            const bool keep = layout.Resizing;
            layout.Resizing = true;
            MoveMainWindow(MainOuterLeft(), MainOuterTop(), MainOuterWidth(), 420);
            layout.Resizing = keep;
        }
        CheckWindowSizeSetting();
        // Sizes that arise while the options are being loaded are not saved.
        if (!options.OptionsLoading && prefs.AutoSave) SaveWindowSize(-999);
    });
}

QFont ShrinkNamesBaseFont() {
    TableSurface* f = TableBoxes();
    return f ? f->picScoresheet->font() : QFont();
}

QFont ShrinkNamesFont() {
    QFont font = ShrinkNamesBaseFont();
    if (!layout.MasterFontName.isEmpty()) font.setFamily(layout.MasterFontName);
    return font;
}

bool CanShrinkNames(double size) {
    return GuardOr("Layout:CanShrinkNames", false, [&] {
        // cache: the sheet's font with the master face, made again only when either changed.
        static bool made = false;
        static QFont base;
        static QString face;
        static QFont font;
        const QFont now = ShrinkNamesBaseFont();
        if (!made || !(now == base) || layout.MasterFontName != face) {
            made = true;
            base = now;
            face = layout.MasterFontName;
            font = ShrinkNamesFont();
        }
        // The font system cannot go below the face's smallest size, so asking for half may give
        // more than half. At 8.25 the half is 4.125: a face starting at 6 shows 6 and passes, one
        // starting at 10 shows 10 and fails.
        const double half = size / 2;
        const double shown = std::max(half, SmallestFontSize(font));
        return shown <= size;
    }, size);
}

// ---- Master font and side panels ----

QString PreferredMasterFont(const QString& given) {
    return Guard("Layout:PreferredMasterFont", [&]() -> QString {
        QString face;
        for (const QString& name : {QStringLiteral("Tahoma"), QStringLiteral("Arial"), QStringLiteral("MS Sans Serif"),
                                    given}) {
            if (!name.isEmpty() && LegalFontName(name)) {
                face = name;
                break;
            }
        }
        if (face.isEmpty()) face = GetSystemDefaultFontName();
        // This last name is returned without a check, which is why SetMasterFont tests the result
        // again.
        if (face.isEmpty() || !LegalFontName(face)) face = QStringLiteral("MS Shell Dlg");
        return face;
    }, given);
}

void SetMasterFont() {
    Guard("Layout:SetMasterFont", [] {
        if (layout.MasterFontName.isEmpty() || !LegalFontName(layout.MasterFontName))
            layout.MasterFontName = PreferredMasterFont(layout.MasterFontName);
        if (!LegalFontName(layout.MasterFontName)) return;
        TableSurface* f = TableBoxes();
        if (!f) return;
        for (QWidget* w : {static_cast<QWidget*>(f->Window), static_cast<QWidget*>(f->picStatusBar),
                           static_cast<QWidget*>(f->picScoresheet), static_cast<QWidget*>(f->picRules)}) {
            // Starts from a new font, not the widget's own, so no underline or other trait of the
            // old one survives.
            QFont font(layout.MasterFontName);
            font.setPointSizeF(layout.MasterFontSize > 0 ? layout.MasterFontSize : 1.0);
            font.setBold(false);
            font.setItalic(false);
            w->setFont(font);
        }
    });
}

void PositionScoresheet() {
    Guard("Layout:PositionScoresheet", [] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        const PictureBox& table = *f->Table;
        PictureBox& sheet = *f->picScoresheet;
        const int W = MainOuterWidth(), L = ToolBarLeftOffset();
        // The sheet fills what the mat leaves on the right. With the mat at 73, 486 wide, W 640
        // and a frame of 4, it starts at 561 and is 69 wide.
        const int left = table.x() + table.width() + 2;
        sheet.setGeometry(left, table.y() + 1, std::max(W - left - 2 - 2 * SystemMetric(SM_CXFRAME), 1),
                          std::max(table.height() - 1, 1));
        ClearScoresheet();
        PictureBox& rules = *f->picRules;
        // The rules panel shares the left column with the deck and starts three pixels below the
        // deck's usual place.
        const int top = table.y() + layout.CardHeight + 4;
        const int h = Round(table.y() + table.height() - top);
        rules.setGeometry(L + 2, top, std::max(table.x() - (L + 2) - 1, 1), h > 0 ? h : rules.height());
        // The sheet has just been given its narrow width, so the flag must say so. Otherwise
        // CheckScoresheetWidth would find the wanted state already reached and leave a wide sheet
        // narrow. The selector keeps it from redrawing the hands in the middle of a layout.
        scoring.WideScoresheet = false;
        CheckScoresheetWidth(selAlternative);
    });
}

// Changes the scoresheet, the status bar and the two banners together; the rules panel is not
// touched. While the display is frozen the call is dropped, not remembered.
void ShowLabels(bool visible) {
    Guard("Layout:ShowLabels", [&] {
        if (layout.DisplayFrozen) return;
        TableSurface* f = TableBoxes();
        if (!f) return;
        if (!visible) ClearScoresheet();
        f->picScoresheet->setVisible(visible);
        f->picStatusBar->setVisible(visible);
        f->picBanner[0]->setVisible(visible);
        f->picBanner[1]->setVisible(visible);
    }, visible);
}

void SetControl2D(QWidget& control) {
    Guard("Layout:SetControl2D", [&] {
        QPalette p = control.palette();
        p.setColor(QPalette::Window, ColorFromValue(prefs.DialogBackColor));
        p.setColor(QPalette::Base, ColorFromValue(prefs.DialogBackColor));
        control.setPalette(p);
        // A plain widget does not paint its own background by default, so without this the Window
        // colour would not show.
        control.setAutoFillBackground(true);
        if (auto* frame = qobject_cast<QFrame*>(&control)) frame->setFrameShape(QFrame::NoFrame);
        // A PictureBox is also given the colour as its own back colour, besides the palette.
        if (auto* box = qobject_cast<PictureBox*>(&control)) box->SetBackColor(ColorFromValue(prefs.DialogBackColor));
    }, control.objectName());
}
