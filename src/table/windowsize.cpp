// The main window's size and position: the presets, the custom size, maximise and restore, the free screen.
#include <QMainWindow>
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "game/ai/autoplaystate.h"
#include "game/scoring/playersstate.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "platform/picturebox.h"
#include "prefs/cardsizestate.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/selectors.h"
#include "table/background.h"
#include "table/cards/handdisplay.h"
#include "table/images/cardimages.h"
#include "shell/tray.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "table/tablesurface.h"
#include "table/toolbarroom.h"

namespace {
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
constexpr int tpp = TwipsPerPixel;

int Frame() { return SystemMetric(SM_CXFRAME); }
int FrameY() { return SystemMetric(SM_CYFRAME); }
int Caption() { return SystemMetric(SM_CYCAPTION); }

// The height the window's menu bar takes in its client area.
int MenuHeight(const TableSurface& f) {
    QWidget* bar = f.Window->menuWidget();
    if (!bar || bar->isHidden()) return 0;
    // The width matters because a narrow window can wrap the menu onto more rows. Without a
    // positive answer the size hint serves.
    const int h = bar->heightForWidth(f.Window->width());
    return h > 0 ? h : bar->sizeHint().height();
}

// The outer height counts one menu row of the metrics, whatever height the real menu bar has.
int OuterExtraHeight(const TableSurface& f) {
    // The real menu height is taken off because the window's own height already contains it. With
    // a caption of 23, a metric row of 20, frames of 4 and a real menu of 22 this gives 29, so a
    // window 571 high counts as 600 outside.
    return Caption() + SystemMetric(SM_CYMENU) + 2 * FrameY() - MenuHeight(f);
}

int FreeWidthPixels() {
    // Values stored in layout win over the real screen. If only the screen size is stored, the
    // whole screen counts as free and the taskbar comes out as 0.
    if (layout.freeWidth > 0) return layout.freeWidth;
    if (layout.screenWidth > 0) return layout.screenWidth;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().width() : ScreenWidthPixels();
}
int FreeHeightPixels() {
    if (layout.freeHeight > 0) return layout.freeHeight;
    if (layout.screenHeight > 0) return layout.screenHeight;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().height() : ScreenHeightPixels();
}

void ClearPresetFlags() {
    layout.Res640 = layout.Res800 = layout.Res1024 = layout.Res1280 = layout.ResCustom = false;
}

// The common start of the four presets.
void BeginPreset(bool LayoutState::*flag) {
    // Clearing all flags first leaves exactly one preset flag set. ResUserSized survives when a
    // custom size is on record.
    ClearPresetFlags();
    layout.*flag = true;
    if (prefs.CustomWidth == 0) layout.ResUserSized = false;
}

double FitOffsets() { return ToolBarTopOffset() + MenuBarOffset(); }
}  // namespace

// ---- The main window's bounds ----

int MainOuterWidth() {
    if (const TableSurface* f = TableBoxes()) return f->Window->width() + 2 * Frame();
    return layout.mainWidth;
}
int MainOuterHeight() {
    if (const TableSurface* f = TableBoxes()) return f->Window->height() + OuterExtraHeight(*f);
    return layout.mainHeight;
}
int MainOuterLeft() {
    if (const TableSurface* f = TableBoxes()) return f->Window->x();
    return layout.mainLeft;
}
int MainOuterTop() {
    if (const TableSurface* f = TableBoxes()) return f->Window->y();
    return layout.mainTop;
}
int MainWindowState() {
    // 0 is normal, 1 minimised, 2 maximised. Minimised is tested first because a window can carry
    // both states at once.
    if (const TableSurface* f = TableBoxes()) return f->Window->isMinimized() ? 1 : f->Window->isMaximized() ? 2 : 0;
    return layout.mainMaximised ? 2 : 0;
}

// Takes outer bounds in pixels, the same measure that MainOuterWidth and MainOuterHeight return.
// The values are stored before the window test, so those functions also answer correctly while no
// window exists.
void MoveMainWindow(int left, int top, int width, int height) {
    layout.mainLeft = left;
    layout.mainTop = top;
    layout.mainWidth = width;
    layout.mainHeight = height;
    TableSurface* f = TableBoxes();
    if (!f) return;
    const int w = std::max(width - 2 * Frame(), 1);
    // The surface below loses the menu height once more. In the example of OuterExtraHeight an
    // outer height of 600 gives a window of 571 and a surface of 549. The floor of 1 keeps tiny
    // requests from producing a zero or negative size.
    const int h = std::max(height - OuterExtraHeight(*f), 1);
    f->Window->move(left, top);
    f->Window->resize(w, h);
    f->Surface->resize(w, std::max(h - MenuHeight(*f), 1));
}

void SetMainWindowState(int state) {
    layout.mainMaximised = state == 2;
    TableSurface* f = TableBoxes();
    if (!f) return;
    if (state == 2) f->Window->showMaximized();
    else if (state == 1) f->Window->showMinimized();
    else if (f->Window->isVisible()) f->Window->showNormal();
    else f->Window->setWindowState(Qt::WindowNoState);
}

// ---- The screen ----

int ScreenWidthPixels() { return layout.screenWidth > 0 ? layout.screenWidth : SystemMetric(SM_CXSCREEN); }
int ScreenHeightPixels() { return layout.screenHeight > 0 ? layout.screenHeight : SystemMetric(SM_CYSCREEN); }

void SetTaskBarAdjust() {
    Guard("Layout:SetTaskBarAdjust", [] {
        const int x = FreeWidthPixels();
        // Stored in twips and never negative: a screen 1080 high with 1040 free gives 40 * 15 =
        // 600.
        layout.TaskbarWidth = ScreenWidthPixels() > x ? Round(ScreenWidthPixels() - x) * tpp : 0;
        const int y = FreeHeightPixels();  // the full-screen client height and the caption
        layout.TaskbarHeight = ScreenHeightPixels() > y ? Round(ScreenHeightPixels() - y) * tpp : 0;
    });
}

double RealScreenWidth() {
    return GuardOr("Layout:RealScreenWidth", 0.0, [] {
        // Must run first, as the next line subtracts the taskbar width that it stores. The result
        // is the free width in twips, not pixels.
        SetTaskBarAdjust();
        return double(ScreenWidthPixels()) * tpp - layout.TaskbarWidth;
    });
}

double RealScreenHeight() {
    return GuardOr("Layout:RealScreenHeight", 0.0, [] {
        SetTaskBarAdjust();
        return double(ScreenHeightPixels()) * tpp - layout.TaskbarHeight;
    });
}

double SetScreenRes() {
    return GuardOr("Layout:SetScreenRes", 1.0, [] {
        const double a = double(ScreenHeightPixels()) / ScreenWidthPixels();
        // CheckWindowBounds divides by MaxScreenRes, so this function has to run before any preset
        // is applied.
        layout.MaxScreenRes = Round(RealScreenWidth() / tpp);
        layout.ResScale = 640.0 / layout.MaxScreenRes;
        // The factor turns the screen height into that of a 4:3 window 640 wide. On a free 1920 x
        // 1080 screen it is 0.3333 * 0.75 / 0.5625 = 0.4444, and 0.4444 * 1080 = 480.
        return layout.ResScale * 0.75 / a;
    });
}

// ---- Presets ----

void SwitchToRes640() {
    Guard("Layout:SwitchToRes640", [] {
        // Taken before CheckWindowBounds resizes the window, so the card fit below is judged by
        // the height before the switch. With offsets of 30 the standard cards need 450.
        const double h0 = MainOuterHeight();
        BeginPreset(&LayoutState::Res640);
        cardsize.LargeFits = cardsize.XLargeFits = false;
        cardsize.StandardFits = h0 >= 420 + FitOffsets();
        cardsize.SmallFits = true;
        // Has to be set before CheckWindowBounds, which hides the table while it is set and clears
        // it at the end.
        layout.ResSwitchPending = true;
        if (cardsize.CardSizeXLarge || cardsize.CardSizeLarge) {
            // The size flags change only after the smaller cards have loaded. On failure they
            // still name the former size, and the window is not resized.
            if (!LoadCards(72)) return;
            cardsize.CardSizeLarge = cardsize.CardSizeXLarge = false;
            cardsize.CardSizeStandard = true;
        }
        CheckWindowBounds(640, 480);
        // A preset is remembered by its height; ResizeWindow saves this number and later picks the
        // preset by it.
        layout.CurrentRes = 480;
    });
}

void SwitchToRes800() {
    Guard("Layout:SwitchToRes800", [] {
        const double h0 = MainOuterHeight();
        BeginPreset(&LayoutState::Res800);
        cardsize.LargeFits = h0 >= 540 + FitOffsets();
        cardsize.XLargeFits = false;
        cardsize.StandardFits = cardsize.SmallFits = true;
        layout.ResSwitchPending = true;
        // Only the extra large cards step down here, by one size to large; the smaller sizes stay
        // as they are.
        if (cardsize.CardSizeXLarge) {
            if (!LoadCards(90)) return;
            cardsize.CardSizeXLarge = false;
            cardsize.CardSizeLarge = true;
        }
        CheckWindowBounds(800, 600);
        layout.CurrentRes = 600;
    });
}

// No cards are reloaded here. Only the extra large size depends on the height, which must reach
// 708 plus the toolbar and menu offsets.
void SwitchToRes1024() {
    Guard("Layout:SwitchToRes1024", [] {
        const double h0 = MainOuterHeight();
        BeginPreset(&LayoutState::Res1024);
        cardsize.LargeFits = true;
        cardsize.XLargeFits = h0 >= 708 + FitOffsets();
        cardsize.StandardFits = cardsize.SmallFits = true;
        layout.ResSwitchPending = true;
        CheckWindowBounds(1024, 768);
        layout.CurrentRes = 768;
    });
}

void SwitchToRes1280() {
    Guard("Layout:SwitchToRes1280", [] {
        BeginPreset(&LayoutState::Res1280);
        cardsize.SmallFits = cardsize.StandardFits = cardsize.LargeFits = cardsize.XLargeFits = true;
        layout.ResSwitchPending = true;
        CheckWindowBounds(1280, 1024);
        layout.CurrentRes = 1024;
    });
}

void SwitchToResCustom() {
    Guard("Layout:SwitchToResCustom", [] {
        // Sizes in twips, to match RealScreenHeight. A custom height of 700 on 1040 free pixels
        // gives (15600 - 10500) / 2 = 2550 twips, which is 170 pixels from the top.
        const double h = double(tpp) * prefs.CustomHeight, w = double(tpp) * prefs.CustomWidth;
        const int top = Round((RealScreenHeight() - h) / 2), left = Round((RealScreenWidth() - w) / 2);
        if (MainWindowState() == 2) SetMainWindowState(0);
        // The old value is put back rather than false, so a caller that had already frozen the
        // display keeps it frozen.
        const bool frozen = layout.DisplayFrozen;
        layout.DisplayFrozen = true;
        MoveMainWindow(left / tpp, top / tpp, prefs.CustomWidth, prefs.CustomHeight);
        layout.DisplayFrozen = frozen;
        layout.Res640 = layout.Res800 = layout.Res1024 = layout.Res1280 = false;
        SetmenuresCustomCaption();
        layout.ResCustom = true;
        layout.CurrentRes = prefs.CustomHeight;
        CheckWindowBounds(prefs.CustomWidth, prefs.CustomHeight);
        AdjustTableLayout();
    });
}

void SwitchToResMax() {
    Guard("Layout:SwitchToResMax", [] {
        if (MainWindowState() != 2) {
            MoveMainWindow(layout.MainLeftBeforeMax, MainOuterTop(), MainOuterWidth(), MainOuterHeight());
            if (TableSurface* f = TableBoxes()) f->Surface->Cls();
        }
        // Set before the state changes: ResizeWindow(2) writes LastNonMaxRes only while CurrentRes
        // is not -1, so a call that follows leaves the saved value alone.
        layout.CurrentRes = -1;
        SetMainWindowState(2);
    });
}

// Turns a nominal size in pixels into real bounds, centred in the free screen. Take 800 x 600 on
// 1920 x 1080 with 1040 free in height, the full width free and a menu row of 20. The scale is 800
// / 1920, so w is 12000 twips and h 9000. The menu adds 45, the cap brings h back to 9000, and the
// window goes to left 560, top 220.
void CheckWindowBounds(int width, int height) {
    Guard("Layout:CheckWindowBounds", [&] {
        const double sw = double(ScreenWidthPixels()) * tpp, sh = double(ScreenHeightPixels()) * tpp;
        const double a = sh / sw;
        TableSurface* f = TableBoxes();
        if (layout.ResSwitchPending && f) f->Table->hide();
        layout.ResScale = double(width) / layout.MaxScreenRes;
        const double rsw = RealScreenWidth(), rsh = RealScreenHeight();
        int w = Round(sw * layout.ResScale);
        if (w > rsw) w = Round(rsw);
        // Makes the height three quarters of the scaled width whatever the screen's shape; a
        // custom size with other proportions gets its height only through the cap further down.
        const double factor = layout.ResScale * 0.75 / a;
        int h = Round(sh * factor);
        if (SystemMetric(SM_CYMENU) > 18) h += (SystemMetric(SM_CYMENU) - 17) * tpp;
        if (h > rsh) h = Round(rsh);
        if (w > width * tpp) w = width * tpp;
        if (h > height * tpp) h = height * tpp;
        int top = Round((rsh - h) / 2);
        if (top < 0) top = 0;
        const int left = Round((rsw - w) / 2);
        // ResizeWindow calls the presets with this flag already set, so the old value is restored
        // at the end instead of false.
        const bool resizing = layout.Resizing;
        layout.Resizing = true;
        if (MainWindowState() == 2) {
            SetMainWindowState(0);
            if (f) f->Surface->Refresh();
        }
        if (!options.MenuReread) CheckMainEffect(selAlternative, w / tpp, h / tpp);
        // If the last recorded state was maximised the bounds are not applied, but the steps below
        // still run.
        if (layout.LastWindowState != 2) {
            MoveMainWindow(left / tpp, top / tpp, w / tpp, h / tpp);
            if (f) f->Surface->Refresh();
        }
        // Records the bounds just set, for a later WindowPosition call in another mode.
        WindowPosition(1);
        layout.Resizing = resizing;
        SetSlices();
        if (!options.MenuReread) {
            ShowLabels(false);
            ClearScoresheet();
            AdjustTableLayout();
            SetButtonPositions();
            RedrawStatusBar(true);
            if (layout.ResSwitchPending && !options.OptionsLoading && f) f->Window->show();
        }
        layout.ResSwitchPending = false;
    }, width, height);
}

void CheckWindowSizeSetting() {
    Guard("Layout:CheckWindowSizeSetting", [] {
        ClearPresetFlags();
        if (prefs.CustomWidth == 0) layout.ResUserSized = false;
        const int w = MainOuterWidth(), h = MainOuterHeight();
        // Only an exact outer size counts as a preset: 800 x 600 sets Res800, while 801 x 600 is
        // treated as a custom size.
        if (w == 640 && h == 480) layout.Res640 = true;
        else if (w == 800 && h == 600) layout.Res800 = true;
        else if (w == 1024 && h == 768) layout.Res1024 = true;
        else if (w == 1280 && h == 1024) layout.Res1280 = true;
        if (layout.Res640 || layout.Res800 || layout.Res1024 || layout.Res1280) return;
        // The size of a minimised or maximised window must not overwrite the player's custom size.
        if (MainWindowState() != 0) return;
        prefs.CustomHeight = h;
        prefs.CustomWidth = w;
        IniWrite(players.PlayerName, QStringLiteral("CustomHeight"), h, -1);
        IniWrite(players.PlayerName, QStringLiteral("CustomWidth"), w, -1);
        SetmenuresCustomCaption();
        layout.ResUserSized = layout.ResCustom = true;
    });
}

void SetmenuresCustomCaption() {
    Guard("Layout:SetmenuresCustomCaption", [] {
        layout.CustomSizeCaption = QStringLiteral("Custom (") + QString::number(prefs.CustomWidth) +
                                   QStringLiteral(" x ") + QString::number(prefs.CustomHeight) +
                                   QStringLiteral(")");
        layout.ResUserSized = true;
    });
}

void ResizeWindow(int newState) {
    Guard("Layout:ResizeWindow", [&] {
        // The handler itself moves the window and changes its state; this test stops such a change
        // from entering it again.
        if (layout.Resizing) return;
        // A reference into layout, so the state of the last handled call is still known at the
        // next one.
        int& P = layout.resizePrevState;
        if (autoPlay.TutorialActive) {
            layout.Resizing = true;
            // During a tutorial the window is always put back to normal, and neither P nor the
            // saved preset changes.
            SetMainWindowState(0);
            layout.Resizing = false;
            return;
        }
        layout.Resizing = true;
        // -999 means nothing to restore, and the switch below then does nothing. Only the step
        // from maximised to normal reads a saved value, where 0 stands for the custom size and
        // other values are preset heights.
        int R = -999;
        if (newState == 2 && layout.CurrentRes != -1) {
            IniWrite(players.PlayerName, QStringLiteral("LastNonMaxRes"), layout.ResCustom ? 0 : layout.CurrentRes,
                     -999);
        } else if (newState == 0 && P == 2) {
            R = IniReadInteger(players.PlayerName, QStringLiteral("LastNonMaxRes"), -999);
        }
        if (newState == 0 || newState == 2) ClearDisplay(selNormal);
        // A window coming back from minimised is treated as if it had been normal, so no preset is
        // restored for it.
        if (P == 1) P = 0;
        // Minimising from normal only records the state; the layout stays untouched for the
        // return.
        if (MainWindowState() == 1 && P == 0) {
            P = 1;
            layout.Resizing = false;
            return;
        }
        if (autoPlay.AutoPlayActive) {
            // During autoplay the change is undone: the window goes back to its former state or,
            // if the state is the same, to the bounds saved by WindowPosition(1).
            if (MainWindowState() != P) SetMainWindowState(P);
            else WindowPosition(3);
            RedrawDisplay();
            layout.Resizing = false;
            return;
        }
        switch (R) {
            case 0:
                layout.Resizing = false;
                SwitchToResCustom();
                layout.Resizing = true;
                break;
            case 480: SwitchToRes640(); break;
            case 600: SwitchToRes800(); break;
            case 768: SwitchToRes1024(); break;
            case 1024: SwitchToRes1280(); break;
            default: break;
        }
        if (newState == 0 || newState == 2) {
            ClearDisplay(selNormal);
            // Both flags hold back drawing while the layout is rebuilt. The display is released
            // before RedrawDisplay, the status bar only after it.
            const bool frozen = layout.DisplayFrozen, held = statusbar.StatusRefreshHeld;
            layout.DisplayFrozen = statusbar.StatusRefreshHeld = true;
            CheckResizeOK();
            AdjustTableLayout();
            ClearMeldArea(true);
            ClearStatusBar();
            SetButtonPositions();
            layout.DisplayFrozen = frozen;
            RedrawDisplay();
            statusbar.StatusRefreshHeld = held;
            WindowPosition(1);
        }
        layout.Resizing = false;
        P = newState;
    }, newState);
}

void WindowPosition(int mode) {
    Guard("Layout:WindowPosition", [&] {
        auto short16 = [](double v) {
            // Saved bounds must fit 16 bits in twips. 2184 pixels give 32760 and pass, 2185 give
            // 32775 and raise error 6.
            if (v < -32768 || v > 32767) RaiseError(6);
            return Round(v);
        };
        if (mode == 1) {
            layout.savedLeft = short16(double(MainOuterLeft()) * tpp);
            layout.savedWidth = short16(double(MainOuterWidth()) * tpp);
            layout.savedTop = short16(double(MainOuterTop()) * tpp);
            layout.savedHeight = short16(double(MainOuterHeight()) * tpp);
        } else {
            // Any mode other than 1 restores, so a save must have come first.
            MoveMainWindow(layout.savedLeft / tpp, layout.savedTop / tpp, layout.savedWidth / tpp,
                           layout.savedHeight / tpp);
        }
    }, mode);
}

void PlaceDialogOverTable(QWidget& dialog, bool overTable) {
    Guard("Layout:PlaceDialogOverTable", [&] {
        const TableSurface* f = TableBoxes();
        const QWidget* main = f ? f->Window : nullptr;
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const QSize size = dialog.frameGeometry().size();
        int left = avail.left() + (avail.width() - size.width()) / 2;
        int top = avail.top() + (avail.height() - size.height()) / 2;
        if (main && main->isVisible() && MainWindowState() != 1) {
            const QRect m = main->frameGeometry();
            // TableCenter gets the width in twips and answers in twips of the screen, hence the
            // division. The other branch centres on the whole window.
            left = overTable ? TableCenter(size.width() * tpp, tpp) / tpp : m.left() + (m.width() - size.width()) / 2;
            top = m.top() + (m.height() - size.height()) / 2 + 10;
        }
        // std::clamp needs an upper bound not below the lower one; the inner max ensures that. A
        // dialog wider than the screen therefore sits at the left edge.
        left = std::clamp(left, avail.left(), std::max(avail.left(), avail.right() - size.width()));
        top = std::clamp(top, avail.top(), std::max(avail.top(), avail.bottom() - size.height()));
        dialog.move(left, top);
    });
}

void RaiseMain() {
    Guard("Layout:RaiseMain", [] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        // A window kept in the tray takes its own way back; otherwise the remembered state is
        // applied.
        if (prefs.MinState == 1) RestoreFromTray();
        else SetMainWindowState(layout.RestoreWindowState);
        GoDoEvents();
    });
}

int TableCenter(int width, double scale) {
    return GuardOr("Layout:TableCenter", 0, [&] {
        const TableSurface* f = TableBoxes();
        if (!f || MainWindowState() == 1) return 0;
        const double tl = f->Table->x(), tw = f->Table->width();
        // A scale above 1 gives a screen position in that scale, with width in the same unit. For
        // a window at 100, a table at 10 that is 600 wide, a frame of 4 and a width of 3000 twips
        // it is 1500 + 150 + 3000 + 60 = 4710, or 314 pixels. Otherwise the result is in pixels
        // from the window's left edge: 214 for a width of 200.
        if (scale > 1)
            return Round(double(MainOuterLeft()) * tpp + scale * tl + (scale * tw - width) / 2 + scale * Frame());
        return Round(tl + (tw - width) / 2 + Frame());
    }, width, scale);
}
