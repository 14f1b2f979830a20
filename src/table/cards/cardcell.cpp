#include "table/cards/cardcell.h"

#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/icons.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "table/images/cardimages.h"
#include "table/background.h"
#include "table/layoutstate.h"
#include "game/cardcodes.h"
#include "table/cards/handdisplay.h"

namespace {
bool Named(const PictureBox& box, const char* name) { return box.objectName() == QLatin1String(name); }
QString BoxName(const PictureBox& box) { return box.objectName().isEmpty() ? QStringLiteral("?") : box.objectName(); }
}  // namespace

void SetImageCoords(int code) {
    Guard("Carddisp:SetImageCoords", [&] {
        const int n = code / 10;
        if (n > 52) {
            carddisp.ImageSrcY = 4 * layout.CardHeight;
            carddisp.ImageSrcX = (n == 54 || n == 56) ? 0 : layout.CardSize;
            return;
        }
        int row = SuitOf(code);
        if (row == 3) row = 4;
        else if (row == 4) row = 3;
        carddisp.ImageSrcX = (ValueOf(code) - 1) * layout.CardSize;
        carddisp.ImageSrcY = (row - 1) * layout.CardHeight;
    }, code);
}

void CrdBlt(PictureBox& target, int x, int y, int width, int height, int srcX, int srcY, quint32 rop) {
    Guard("Carddisp:CrdBlt", [&] {
        PictureBox& strip = *Icons().CardImages;
        const int W = layout.CardWidth, H = layout.CardHeight;
        const int tintX = 12 * layout.CardSize, tintY = 4 * layout.CardHeight;
        quint32 code = rop;
        if (rop == NOTSRCCOPY && prefs.CardHiliteColor != 0) {
            strip.Box(tintX, tintY, 13 * layout.CardSize, 5 * layout.CardHeight, ColorFromValue(prefs.CardHiliteColor),
                      true);
            code = SRCAND;
        }
        // Copies from the box, so that a screen above ratio 1 gets the strip's own picture at that ratio (the
        // strip may also be the target: the back in use is copied within it).
        const PictureBox& source = strip;
        const bool rounded = prefs.TrueCorners && !Named(target, "picFloatCard") &&
                             !(Named(target, "MeldArea") && !carddisp.TrueCornersActive) && width == W;
        if (!rounded) {
            if (rop == NOTSRCCOPY) target.BitBlt(x, y, width, height, source, tintX, tintY, SRCCOPY);
            target.BitBlt(x, y, width, height, source, srcX, srcY, code);
            return;
        }
        if (rop == NOTSRCCOPY) {
            target.BitBlt(x + 1, y + 1, W - 2, 1, source, tintX, tintY + 3, SRCCOPY);
            target.BitBlt(x, y + 2, W, H - 4, source, tintX, tintY + 3, SRCCOPY);
            target.BitBlt(x + 1, y + H - 2, W - 2, 1, source, tintX, tintY + 3, SRCCOPY);
        }
        target.BitBlt(x + 2, y, W - 4, 1, source, srcX + 2, srcY, code);
        target.BitBlt(x + 1, y + 1, W - 2, 1, source, srcX + 1, srcY + 1, code);
        target.BitBlt(x, y + 2, W, H - 4, source, srcX, srcY + 2, code);
        target.PSet(x + 1, y + 1, Qt::black);
        target.PSet(x + W - 2, y + 1, Qt::black);
        if (height <= H - 3) return;
        target.BitBlt(x + 1, y + H - 2, W - 2, 1, source, srcX + 1, srcY + H - 2, code);
        target.BitBlt(x + 2, y + H - 1, W - 4, 1, source, srcX + 2, srcY + H - 1, code);
        target.PSet(x + 1, y + H - 2, Qt::black);
        target.PSet(x + W - 2, y + H - 2, Qt::black);
    }, BoxName(target), x, y, width, height, srcX, srcY, static_cast<qint64>(rop));
}

void BoxClear(PictureBox& target, double x, double y, double width, double height, int colour) {
    Guard("Carddisp:BoxClear", [&] {
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        const int iw = static_cast<int>(width), ih = static_cast<int>(height);
        if ((Named(target, "PlayerArea") || Named(target, "OpponentArea") || Named(target, "DeckBox")) &&
            prefs.TableEffect != 0) {
            DrawBackground(target, ix, iy, iw, ih, *Icons().picBackground);
            return;
        }
        if ((Named(target, "DiscardArea") || Named(target, "Table") || Named(target, "MeldArea")) &&
            prefs.MatEffect != 0) {
            DrawBackground(target, ix, iy, iw, ih, *Icons().picTableCloth);
            return;
        }
        target.Box(ix, iy, ix + iw, iy + ih, ColorFromValue(colour), true);
    }, BoxName(target), x, y, width, height, colour);
}

void TrimCard(PictureBox& target, int width, int height, int colour) {
    Guard("Carddisp:TrimCard", [&] {
        target.Box(0, 0, width - 1, height - 1, Qt::black, false);
        if (!prefs.TrueCorners) return;
        const QColor c = ColorFromValue(colour);
        const int r = width - 1, b = height - 1;
        const int corners[4][3][2] = {
            {{0, 0}, {1, 0}, {0, 1}},
            {{width - 2, 0}, {r, 0}, {r, 1}},
            {{0, b}, {1, b}, {0, height - 2}},
            {{width - 2, b}, {r, b}, {r, height - 2}},
        };
        const int inner[4][2] = {{1, 1}, {width - 2, 1}, {1, height - 2}, {width - 2, height - 2}};
        for (int k = 0; k < 4; ++k) {
            for (const auto& p : corners[k]) target.PSet(p[0], p[1], c);
            target.PSet(inner[k][0], inner[k][1], Qt::black);
        }
    }, BoxName(target), width, height, colour);
}

void SetCardCorners() {
    Guard("Carddisp:SetCardCorners", [] {
        if (prefs.CardLang.isEmpty()) prefs.CardLang = QString::fromLatin1(kAngloAmerican);
        MakeCardMap(selAlternative);
    });
}
