#include "table/background.h"

#include <QToolBar>

#include "game/gamestate.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddispstate.h"
#include "table/cards/stockdisplay.h"
#include "table/layout.h"
#include "table/tablesurface.h"
#include "table/cards/handdisplay.h"

BackgroundState background;

namespace {
int Mod(int a, int m) { return m > 0 ? ((a % m) + m) % m : 0; }

// The one tiling loop: the source repeated over the rectangle, the first row starting at (phaseX, phaseY) of the
// source and every further row at rowPhaseX. Copied from the holder box, so that a screen above ratio 1 gets the
// holder's picture at that ratio.
void Tile(PictureBox& target, int x, int y, int width, int height, const PictureBox& source, int phaseX, int phaseY,
          int rowPhaseX) {
    const int sw = source.Image().width(), sh = source.Image().height();
    if (sw <= 0 || sh <= 0) RaiseError(480);  // no picture to tile
    if (width <= 0 || height <= 0) return;
    int curY = y, srcY = phaseY, curX = x, srcX = phaseX;
    for (;;) {
        int cy = 0;
        for (;;) {
            int cx = x + width - curX;
            if (cx > sw - srcX) cx = sw - srcX;
            else if (cx == 0) break;
            cy = y + height - curY;
            if (cy > sh - srcY) cy = sh - srcY;
            target.BitBlt(curX, curY, cx, cy, source, srcX, srcY, SRCCOPY);
            curX += cx;
            srcX = 0;
            if (curX >= x + width) break;
        }
        curY += cy;
        if (curY >= y + height || cy == 0) return;
        curX = x;
        srcY = 0;
        srcX = rowPhaseX;
    }
}

// The strip behind the toolbar in the toolbar's own colour, the desktop's as the menu bar's; gives its width
// (docked left) or height (on top).
}  // namespace

void PaintToolbarStrip(int& L, int& T) {
    L = T = 0;
    TableSurface* fp = TableBoxes();
    if (!fp) return;
    TableSurface& f = *fp;
    if (!f.Toolbar || !f.Toolbar->isVisible()) return;
    const QColor face = f.Toolbar->palette().color(QPalette::Window);
    const int W = MainOuterWidth() * TwipsPerPixel, H = MainOuterHeight() * TwipsPerPixel;
    if (prefs.LeftToolbar) {
        L = f.Toolbar->width();
        f.Surface->Box(0, 0, L, H + 100, face, true);
    } else {
        T = f.Toolbar->height();
        f.Surface->Box(0, 0, W + 100, T, face, true);
    }
}

namespace {

void MissingEffect(const QString& text, const QString& file, const QString& title) {
    SoundBell();
    UnloadSplash();
    ShowMessage(text + file + LineBreak + LineBreak + QStringLiteral("Adjust Screen Preferences."), 1,
                QStringLiteral("OK"), QString(), QString(), QString(), 1, title);
}

enum class EffectLoad { Loaded, Missing, Unreadable };

// Loads an effect picture into its holder.
EffectLoad LoadEffectFile(PictureBox& holder, const QString& file) {
    if (!FileExists(file)) return EffectLoad::Missing;
    if (!holder.LoadPicture(file.trimmed(), true)) return EffectLoad::Unreadable;
    GoDoEvents();
    return EffectLoad::Loaded;
}

bool LoadEffect(PictureBox& holder, const QString& file) {
    return LoadEffectFile(holder, file) == EffectLoad::Loaded;
}

// Loads the effect's picture, or says why it cannot and switches the effect off.
bool LoadEffectOrSwitchOff(PictureBox& holder, const QString& file, const QString& missingText,
                           const QString& which, int& effect) {
    const EffectLoad got = LoadEffectFile(holder, file);
    if (got == EffectLoad::Loaded) return true;
    if (got == EffectLoad::Missing) {
        MissingEffect(missingText, file, QStringLiteral("Missing ") + which + QStringLiteral(" Effect File"));
    } else {
        MissingEffect(QStringLiteral("Cannot read the picture in file: "), file,
                      QStringLiteral("Unreadable ") + which + QStringLiteral(" Effect File"));
    }
    effect = 0;
    return false;
}

void EmptyHolder(PictureBox& holder) {
    holder.resize(1, 1);
    holder.Cls();
}
}  // namespace

void DrawBackground(PictureBox& target, int x, int y, int width, int height, PictureBox& source) {
    Guard("Layout:DrawBackground", [&] {
        // A box cleared before its effect's first check (a layout at start-up) already shows the picture: it is
        // read here; a file that cannot be read is left to the check, which says so.
        if (&source == Icons().picTableCloth && prefs.MatEffect != 0 && !background.TableEffectLoaded)
            background.TableEffectLoaded = LoadEffect(source, prefs.MatEffectFile);
        if (&source == Icons().picBackground && prefs.TableEffect != 0 && !background.MainEffectLoaded)
            background.MainEffectLoaded = LoadEffect(source, prefs.TableEffectFile);
        const int sw = source.width(), sh = source.height();
        TableSurface* f = TableBoxes();
        int dx = target.x(), dy = target.y();  // the box's origin in its effect's picture
        if (f && &target == f->Surface) {
            dx = dy = 0;
        } else if (f && &target == f->Table) {
            dx = dy = 0;
        } else if (&target == Icons().PlayerSuperSlideArea && f) {
            dx = f->PlayerArea->x();
            dy = f->PlayerArea->y();
        } else if (f && (&target == f->MeldArea || &target == f->DiscardArea ||
                         (&target == f->DeckBox && f->DeckBox->x() >= f->Table->x()))) {
            dx = target.x() - f->Table->x();
            dy = target.y() - f->Table->y();
        }
        const int px = Mod(x + dx, sw);
        Tile(target, x, y, width, height, source, px, Mod(y + dy, sh), px);
    }, target.objectName(), x, y, width, height, source.objectName());
}

void DrawBackgroundMain(int x, int y, int width, int height) {
    Guard("Layout:DrawBackgroundMain", [&] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        PictureBox& src = *Icons().picBackground;
        Tile(*f->Surface, x, y, width, height, src, Mod(x, src.width()), Mod(y, src.height()),
             Mod(x, src.width()));
        f->Surface->Refresh();
    }, x, y, width, height);
}

void DrawBackgroundTable(int x, int y, int width, int height) {
    Guard("Layout:DrawBackgroundTable", [&] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        PictureBox& src = *Icons().picTableCloth;
        Tile(*f->Table, x, y, width, height, src, Mod(x, src.width()), Mod(y, src.height()),
             Mod(x, src.width()));
    }, x, y, width, height);
}

void CheckMainEffect(int mode, int width, int height) {
    Guard("Layout:CheckMainEffect", [&] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        int L = 0, T = 0;
        PaintToolbarStrip(L, T);
        PictureBox& holder = *Icons().picBackground;
        if (prefs.TableEffect != 0) {
            if (!background.MainEffectLoaded) {
                if (!LoadEffectOrSwitchOff(holder, prefs.TableEffectFile, QStringLiteral("Can no longer find file: "),
                                           QStringLiteral("Main"), prefs.TableEffect))
                    return;
                background.MainEffectLoaded = true;
                DrawBackgroundMain(L, T, static_cast<int>(RealScreenWidth()) / TwipsPerPixel,
                                   static_cast<int>(RealScreenHeight()) / TwipsPerPixel);
            } else if (width == -1) {
                DrawBackgroundMain(L, T, MainOuterWidth(), MainOuterHeight());
            } else {
                DrawBackgroundMain(L, T, width, height);
            }
        } else {
            if (background.MainEffectLoaded) {
                EmptyHolder(holder);
                background.MainEffectLoaded = false;
            }
            ClearMain();
            f->Surface->Refresh();
        }
        const int W = MainOuterWidth(), H = MainOuterHeight();
        f->Surface->Box(0, T, W - 2 * SystemMetric(SM_CXFRAME) - 1, H, Qt::black, false);
        BoxClear(*f->DeckBox, 0, 0, f->DeckBox->width(), f->DeckBox->height(), prefs.MainTableColor);
        if (f->DeckBox->isVisible()) ShowDeck();
        if (mode == selNormal && !game.RoundIdle) {
            ClearPlayer(false);
            ClearOpponent();
            ShowPlayer(true);
            ShowOpponent(true);
        }
    }, mode, width, height);
}

void CheckTableEffect() {
    Guard("Layout:CheckTableEffect", [] {
        TableSurface* f = TableBoxes();
        if (!f) return;
        PictureBox& holder = *Icons().picTableCloth;
        if (prefs.MatEffect != 0) {
            if (!background.TableEffectLoaded) {
                if (!LoadEffectOrSwitchOff(holder, prefs.MatEffectFile, QStringLiteral("Can no longer find  file: "),
                                           QStringLiteral("Table"), prefs.MatEffect))
                    return;
                background.TableEffectLoaded = true;
            }
            DrawBackgroundTable(0, 0, f->Table->width(), f->Table->height());
            Effect3D(*f->Table, false, false);
        } else {
            if (background.TableEffectLoaded) {
                EmptyHolder(holder);
                background.TableEffectLoaded = false;
            }
            Effect3D(*f->Table, false, true);
            f->Table->Refresh();
        }
    });
}
