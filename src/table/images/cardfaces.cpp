// Card faces and backs, composed on MakeCards.Picture1 from the design's sheet (MakeCards.Picture2) and layout,
// and with the sheet at twice the size (when there is one) the same card at twice the size on DevicePicture1.
#include <QImage>

#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "table/images/cardimages.h"

namespace {
// The glyph places of the index codes 1..33: glyph column, glyph row (the black glyph; red is two columns on).
constexpr int kGlyphPlace[34][2] = {
    {0, 0},                                                                    // 0 unused
    {0, 6},  {0, 0},  {1, 0},  {0, 1},  {1, 1},  {0, 2},  {1, 2},  {0, 3},  {1, 3},  // 1..9
    {0, 4},  {1, 4},  {0, 5},  {1, 5},  {1, 6},  {0, 7},  {1, 7},  {0, 8},  {1, 8},  // 10..18
    {0, 9},  {1, 9},  {0, 10}, {1, 10}, {0, 11}, {1, 11}, {0, 12}, {1, 12}, {0, 13}, // 19..27
    {1, 13}, {0, 14}, {1, 14}, {0, 15}, {0, 7},  {0, 10},                            // 28..33
};

// The rank a glyph code stands for; 0 for a joker (and unused codes).
int RankOfCode(int code) {
    // Codes 1 to 13 are their own rank and the higher ones are letters or numerals of other
    // languages. Every code RankIndex can give for an ace or court card must be listed here: code
    // 20 gives 12, so DrawCard fetches a queen's picture, while an unlisted code would get rank 0
    // and neither picture nor pips.
    if (code >= 1 && code <= 13) return code;
    switch (code) {
        case 14: case 15: case 16: case 17: case 18: case 19: case 24: case 25: case 29: case 33: return 11;
        case 20: case 21: case 27: case 30: return 12;
        case 22: case 31: case 32: return 13;
        case 23: case 26: case 28: return 1;
        default: return 0;
    }
}

// One picture a card is drawn on, from its sheet: k device pixels a card pixel.
struct Target {
    // Both images are held by reference, so when Base replaces the card's image the later steps
    // draw on the new one.
    const QImage& sheet;
    QImage& card;
    int k;
};

// Every step is given in the card's pixels and drawn on the card and, at twice the size, on the card made from
// the sheet at twice the size: a card pixel is a k x k block there.
struct Drawing {
    // The layout and sheet in force are taken when the object is built, so GetParameters and
    // LoadImageFile must have run before: the first fills the sizes, the second puts the turned
    // glyphs on the sheet.
    const CardLayoutRecord& L = cardimages.CardLayout;
    const QImage& sheet = MakeCards.Picture2;
    QImage& card = MakeCards.Picture1;
    // P is the step from one glyph to the next, the glyph's side plus one separating pixel.
    int W = L.CellWidth, H = L.CellHeight, S = L.GlyphSize, P = L.GlyphSize + 1;
    // The sheet carries its own key colours: pixel (0, 0) is the colour Trans leaves out, pixel
    // (1, 0) the marker of narrow glyphs.
    QRgb T = sheet.isNull() ? 0 : sheet.pixel(0, 0);
    QRgb M = sheet.isNull() ? 0 : sheet.pixel(1, 0);
    bool twice = !MakeCards.DevicePicture2.isNull();
    Target targets[2] = {{sheet, card, 1}, {MakeCards.DevicePicture2, MakeCards.DevicePicture1, 2}};
    int count = twice ? 2 : 1;

    // Glyphs start in the last fifth of the sheet. On the 355 x 576 sheet with glyph size 16,
    // columns 0 to 3 begin at x = 285, 302, 319 and 336.
    int GlyphX(int c) const { return 4 * L.SheetWidth / 5 + 1 + c * P; }
    int GlyphY(int r) const { return r * P + 1; }
    // The sheet is a grid of 5 x 6 cells, and the added pixel steps over the cell's border. On the
    // 355 x 576 sheet cell (2, 2) gives (143, 193).
    int CellX(int c) const { return static_cast<int>(std::lround(L.SheetWidth * c / 5.0)) + 1; }
    int CellY(int r) const { return static_cast<int>(std::lround(L.SheetHeight * r / 6.0)) + 1; }
    QRgb SheetPixel(int x, int y) const {
        return x >= 0 && y >= 0 && x < sheet.width() && y < sheet.height() ? sheet.pixel(x, y) : 0xFFFFFFFFu;
    }
    // 1 when the glyph's top-right pixel has the marker colour (the glyph is one pixel narrower).
    int Narrow(int gx, int gy) const { return SheetPixel(gx + S - 1, gy) == M ? 1 : 0; }

    // Starts the card afresh as a black image and fills all but an outer border of k pixels with
    // white, so the outline is one card pixel thick at either size.
    void Base() {
        for (int t = 0; t < count; ++t) {
            const int k = targets[t].k;
            QImage& c = targets[t].card;
            c = QImage(k * W, k * H, QImage::Format_RGB32);
            c.fill(Qt::black);
            for (int y = k; y < k * (H - 1); ++y)
                std::fill_n(reinterpret_cast<QRgb*>(c.scanLine(y)) + k, k * (W - 2), 0xFFFFFFFFu);
        }
    }
    // Copies a sheet block with every colour in it. Pixels that fall outside the sheet or the card
    // are skipped one by one, so a block that overhangs is cropped rather than refused.
    void Plain(int dx, int dy, int w, int h, int sx, int sy) {
        for (int t = 0; t < count; ++t) {
            const auto [from, c, k] = targets[t];
            for (int j = 0; j < k * h; ++j) {
                const int ty = k * dy + j, fy = k * sy + j;
                if (ty < 0 || ty >= c.height() || fy < 0 || fy >= from.height()) continue;
                for (int i = 0; i < k * w; ++i) {
                    const int tx = k * dx + i, fx = k * sx + i;
                    if (tx < 0 || tx >= c.width() || fx < 0 || fx >= from.width()) continue;
                    c.setPixel(tx, ty, from.pixel(fx, fy));
                }
            }
        }
    }
    void Trans(int dx, int dy, int w, int h, int sx, int sy) {
        for (int t = 0; t < count; ++t) {
            const auto [from, c, k] = targets[t];
            TransBlt(c, k * dx, k * dy, k * w, k * h, from, k * sx, k * sy, T);
        }
    }
    // Within the card: the source pixel (sx + i, sy + j) lands on (dx - i, dy - j) (turned), or on
    // (dx + i, dy + j).
    void Within(int sx, int sy, int w, int h, int dx, int dy, bool turned) {
        for (int t = 0; t < count; ++t) {
            const int k = targets[t].k;
            QImage& c = targets[t].card;
            // The block is read from a copy because source and target lie on the same card and may
            // overlap; reading the live image could pick up pixels already moved.
            const QImage before = c.copy();
            const int dw = c.width(), dh = c.height();
            for (int j = 0; j < k * h; ++j) {
                for (int i = 0; i < k * w; ++i) {
                    const int fx = k * sx + i, fy = k * sy + j;
                    // A turned block must also reverse the device pixels inside each card pixel.
                    // With k = 2 and dx = 69, i = 0, 1, 2 land on 139, 138, 137, so the first two
                    // fill card pixel 69 and the third begins card pixel 68.
                    const int tx = turned ? k * dx + k - 1 - i : k * dx + i;
                    const int ty = turned ? k * dy + k - 1 - j : k * dy + j;
                    if (fx < 0 || fy < 0 || fx >= dw || fy >= dh || tx < 0 || ty < 0 || tx >= dw || ty >= dh) continue;
                    c.setPixel(tx, ty, before.pixel(fx, fy));
                }
            }
        }
    }
    void Turned(int sx, int sy, int w, int h, int dx, int dy) { Within(sx, sy, w, h, dx, dy, true); }
    void WithinPlain(int sx, int sy, int w, int h, int dx, int dy) { Within(sx, sy, w, h, dx, dy, false); }
};
}  // namespace

// Turns a rank into the glyph code of the chosen card language. Ranks other than 1, 11, 12 and 13
// come back unchanged, and a language that matches no table entry keeps the Anglo-American codes.
int RankIndex(int rank) {
    return GuardOr("Cardmake:RankIndex", 0, [&] {
        struct Codes {
            const char* lang;
            int ace, jack, queen, king;
        };
        static const Codes table[] = {
            {"German (A/K/D/B)", 1, 16, 20, 13},           {"French/Spanish (A/R/D/V)", 1, 33, 20, 32},
            {"Dutch (A/H/V/B)", 1, 16, 21, 22},            {"Italian (A/R/D/F)", 1, 24, 20, 32},
            {"Russian (T/K/D/B)", 26, 16, 27, 13},         {"Norwegian/Swedish (E/K/D/Kn)", 23, 25, 20, 13},
            {"Danish (E/K/D/B)", 23, 16, 20, 13},          {"Finnish/Numerals (1/13/12/11)", 28, 29, 30, 31},
        };
        Codes codes{kAngloAmerican, 1, 11, 12, 13};
        for (const Codes& c : table) {
            if (prefs.CardLang == QLatin1String(c.lang)) codes = c;
        }
        switch (rank) {
            case 1: return codes.ace;
            case 11: return codes.jack;
            case 12: return codes.queen;
            case 13: return codes.king;
            default: return rank;
        }
    }, rank);
}

// Draws in layers, each over the one before: outline, picture, corner indices, pips, overlay,
// court symbols. A negative code asks for a back, 0 for a joker, and other codes come from
// RankIndex.
void DrawCard(int code, int suit, int corners) {
    if (code < 0) {
        DrawCardBack(-code);
        return;
    }
    Guard("Cardmake:DrawCard", [&] {
        Drawing d;
        const CardLayoutRecord& L = d.L;
        const int W = d.W, H = d.H, S = d.S, P = d.P;
        const bool joker = code == 0;
        const int rank = RankOfCode(code);
        // 1. The white card with its outline.
        d.Base();
        // 2. The picture.
        int cellC = -1, cellR = -1;
        // The two jokers share row 4 of the sheet: suits 1 and 4 take column 1, the others column
        // 0.
        if (joker) {
            cellC = (suit == 1 || suit == 4) ? 1 : 0;
            cellR = 4;
        } else if (rank == 1 || rank >= 11) {
            // Aces use column 0 and jack, queen and king columns 1 to 3, with one row per suit.
            // Code 20 in suit 3 has rank 12 and so takes cell (2, 2).
            cellC = rank == 1 ? 0 : rank - 10;
            cellR = suit - 1;
        } else if (L.CardFrame == 1) {
            cellC = 4;
            cellR = 5;
        }
        if (cellC >= 0) d.Plain(1, 1, W - 2, H - 2, d.CellX(cellC), d.CellY(cellR));
        // 3. The corner index.
        const int cx = (L.CornerWidth - S) / 2 + 1;
        int a1 = 0, a2 = 0, rankGX = 0, rankGY = 0;
        const int suitGX = d.GlyphX(suit - 1), suitGY = d.GlyphY(17);
        if (code > 0) {
            // A narrow glyph is copied one column short, which also keeps its marker pixel off the
            // card.
            a1 = d.Narrow(suitGX, suitGY);
            int h = S;
            // The symbol is cut at the foot of the corner box. With CornerHeight 34, CardIndSuitY
            // 20 and S 16 it would end at row 35, so h becomes 15.
            if (L.CornerHeight < L.CardIndSuitY + S - 1) h = L.CornerHeight - L.CardIndSuitY + 1;
            if (h > 0) d.Trans(cx, L.CardIndSuitY, S - a1, h, suitGX, suitGY);
            const int red = (suit == 2 || suit == 3) ? 2 : 0;
            // A code above 33 would run past the glyph table, so it falls back to entry 0.
            const int place = code <= 33 ? code : 0;
            rankGX = d.GlyphX(kGlyphPlace[place][0] + red);
            rankGY = d.GlyphY(kGlyphPlace[place][1]);
            a2 = d.Narrow(rankGX, rankGY);
            h = S;
            if (L.CornerHeight < L.CardIndNumY + S - 1) h = L.CornerHeight - L.CardIndNumY + 1;
            if (h >= 1) d.Trans(cx, L.CardIndNumY, S - a2, h, rankGX, rankGY);
        }
        // With FixedJokers set, the joker stays exactly as its sheet picture shows it: no corner
        // is turned or copied.
        const bool fixedJoker = joker && L.FixedJokers != 0;
        // 4. The lower-right corner: the top-left box turned about the card's centre.
        if (!fixedJoker) d.Turned(1, 1, L.CornerWidth, L.CornerHeight, W - 2, H - 2);
        // 5. Indices in all four corners.
        if (corners == 4 && !fixedJoker) {
            // A joker has no index glyphs of its own, so its corner boxes are copied as pictures.
            // Other cards get their glyphs drawn again, which leaves the background of the right
            // corner as it is.
            if (joker) {
                d.WithinPlain(1, 1, L.CornerWidth, L.CornerHeight, W - 1 - L.CornerWidth, 1);
                d.WithinPlain(W - 1 - L.CornerWidth, H - 2 - L.CornerHeight, L.CornerWidth, L.CornerHeight, 1,
                              H - 1 - L.CornerHeight);
            } else {
                const int a3 = d.Narrow(rankGX, rankGY);
                // The right index mirrors the left one. With W 71, cx 2 and S 16, a full glyph
                // covers 2 to 17 on the left and 53 to 68 here; a narrow one starts one pixel
                // later and still ends at 68.
                d.Trans(W - cx - S + a3, L.CardIndNumY, S - a3, S, rankGX, rankGY);
                d.Trans(W - cx - S + a1, L.CardIndSuitY, S - a1, S, suitGX, suitGY);
                d.Turned(W - L.CornerWidth - 2, 1, L.CornerWidth, L.CornerHeight, L.CornerWidth + 1, H - 2);
            }
        }
        // 6. Pips of the number cards.
        if (rank >= 2 && rank <= 10) {
            // Row 16 holds the upright pip and row 19 its turned twin, which LoadImageFile makes
            // on the sheet. Both have the same width, so one narrowness test serves for both.
            const int px = d.GlyphX(suit - 1), py = d.GlyphY(16), ty = d.GlyphY(19);
            const int a = d.Narrow(px, py);
            auto up = [&](int x, int y) { d.Trans(x, y, S - a, S, px, py); };
            auto down = [&](int x, int y) { d.Trans(x, y, S - a, S, px, ty); };
            const int xc3 = (W - S) / 2 + 1;
            const int xl = L.PipSuitX - S / 2;
            const int xr = W - xl - S + a;
            const int x = rank <= 3 ? xc3 : xl;
            // With H 96, PipSuitY 18 and S 16 the top pips start at y = 12 and the bottom ones at
            // 67, so span is 55 and the third points used from rank 8 on lie 18 pixels in from
            // either end.
            const int yt = L.PipSuitY - S / 2 + 2;
            const int yb = H - L.PipSuitY - S / 2 - 3;
            const int span = yb - yt;
            // The steps add up to the rank: two pips here, two more from 4 on, a middle pair for 6
            // and 7, two inner pairs from 8 on, then one central pip for 3, 5, 7 and 9 or two for
            // 10.
            up(x, yt);
            down(x, yb);
            if (rank >= 4) {
                up(xr, yt);
                down(xr, yb);
            }
            if (rank == 6 || rank == 7) {
                up(xl, yt + span / 2);
                up(xr, yt + span / 2);
            }
            if (rank >= 8) {
                up(xl, yt + span / 3);
                up(xr, yt + span / 3);
                down(xl, yb - span / 3);
                down(xr, yb - span / 3);
            }
            const int xc = rank == 3 ? xc3 : static_cast<int>(std::nearbyint((W - S + a) / 2.0));
            const int yc = L.PipSuitY - S / 2 + 1;
            // CentPipAdjY moves the middle pip by an amount set per suit; the extra pips of 7 and
            // 10 are placed without it.
            if (rank == 3 || rank == 5 || rank == 9) up(xc, yc + span / 2 + L.CentPipAdjY[suit]);
            if (rank == 7) up(xc, yc + span / 4);
            if (rank == 10) {
                up(xc, yc + span / 6);
                down(xc, yc + (5 * span) / 6);
            }
        }
        // 7. The overlay picture on its one card.
        if (rank == L.CardOverlay[1] && suit == L.CardOverlay[2]) d.Trans(1, 1, W - 2, H - 2, d.CellX(4), d.CellY(4));
        // 8. The suit symbols of the court cards.
        if (rank >= 11 && rank <= 13) {
            // Elements 1 to 3 belong to jack, queen and king. The value 1 puts the suit symbol on
            // the left, 2 on the right, 3 on both sides, and any other value on neither.
            const int v = L.PicSuitSide[rank - 10];
            const int gx = d.GlyphX(suit - 1), gy = d.GlyphY(18), gt = d.GlyphY(20);
            const int sx = L.PicSuitX - S / 2, sy = L.PicSuitY - 1 - S / 2, o = L.RightPicOffset[suit];
            if (v == 1 || v == 3) {
                d.Trans(sx, sy, S, S, gx, gy);
                // The lower symbols are drawn only for courts that are not symmetric. Symmetric
                // ones get them when the top half is turned, and LoadImageFile then leaves out the
                // turned glyphs of row 20.
                if (L.PictureSym == 0) d.Trans(W - sx - S, H - sy - S, S, S, gx, gt);
            }
            if (v == 2 || v == 3) {
                d.Trans(W - S - sx + o, sy, S, S, gx, gy);
                if (L.PictureSym == 0) d.Trans(sx - o, H - sy - S, S, S, gx, gt);
            }
            // 9. Symmetric courts: the top half turned onto the bottom.
            if (L.PictureSym != 0) d.Turned(0, 0, W, H / 2, W - 1, H - 1);
        }
        (void)P;
    }, code, suit, corners);
}

void DrawCardBack(int back) {
    Guard("Cardmake:DrawCardBack", [&] {
        Drawing d;
        d.Base();
        // The six backs fill the sheet cells left beside the jokers and below: backs 1 and 2 are
        // columns 2 and 3 of row 4, backs 3 to 6 columns 0 to 3 of row 5.
        const int c = back <= 2 ? back + 1 : back - 3;
        const int r = back <= 2 ? 4 : 5;
        d.Plain(1, 1, d.W - 2, d.H - 2, d.CellX(c), d.CellY(r));
    }, back);
}
