// Draws the card design "Standard" at the four card sizes: an image sheet (24-bit BMP) and a layout file each,
// and the same sheet at twice the size for screens scaled above 100 % (PNG).
// Usage: drawcards ASSETS_DIR   (writes ASSETS_DIR/Cards/Images/Standard<n>.bmp, Standard<n>@2x.png and
//                                       ASSETS_DIR/Cards/Layouts/Standard<n>.txt, n = 1..4)
//
// Everything is drawn from vector shapes at each size, so the four sizes match; letters come from the DejaVu
// Sans Condensed Bold face (free licence), turned into outlines and fitted to whole pixels.
//
// The sheet: 5 x 6 cells of one card each; column 0 the aces, columns 1..3 jacks, queens and kings (rows Clubs,
// Diamonds, Hearts, Spades); column 4 rows 0..3 the glyph strip; row 4 the red and black jokers, backs 1 and 2
// and the overlay picture; row 5 backs 3..6 and the number-card frame. Pixel (0, 0) holds the transparent colour,
// pixel (1, 0) the narrow-glyph marker. The sheet at twice the size has every pixel of the sheet as a 2 x 2 block
// of the same places: the shapes are drawn again at that scale, not enlarged.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QTextStream>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {
const QColor kKey(255, 0, 255);     // transparent colour of glyphs and overlay
const QColor kMarker(0, 255, 1);    // narrow-glyph marker
const QColor kRed(204, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kGold(236, 184, 30);
const QColor kBlue(28, 62, 150);
const QColor kFlesh(250, 218, 180);
const QColor kCourtRed(196, 22, 28);

struct Size {
    int index, cellW, cellH, glyph;
};
const Size kSizes[4] = {{1, 57, 77, 13}, {2, 71, 96, 16}, {3, 89, 120, 20}, {4, 111, 149, 26}};

// The layout numbers of one size, from the standard size's proportions.
struct Layout {
    int W, H, S;
    double f;  // scale against the standard size
    int indexLeft, indexTop, letterW, letterH;  // the rank letter's box within its glyph
    int suitW;                                  // the corner suit symbol's width within its glyph
    int cornerWidth, cornerHeight, cardIndNumY, cardIndSuitY;
    int pipSuitX, pipSuitY, pipW;               // pip shape width within its glyph
    int picSuitX, picSuitY, courtSuitW;
    int frameLeft, frameTop;                    // the court frame's inset
};

int R(double v) { return static_cast<int>(std::lround(v)); }

Layout MakeLayout(const Size& s) {
    Layout L{};
    L.W = s.cellW;
    L.H = s.cellH;
    L.S = s.glyph;
    L.f = s.cellW / 71.0;
    const int S = L.S;
    L.letterH = R(S * 0.75);
    L.letterW = R(S * 0.66);
    L.indexLeft = 1;
    L.indexTop = 1;
    L.suitW = R(S * 0.6);
    L.cornerWidth = S;  // the glyphs then start at x = 1
    L.cardIndNumY = R(2 * L.f);
    L.cardIndSuitY = L.cardIndNumY + L.indexTop + L.letterH + std::max(1, R(1.5 * L.f)) - 1;
    L.cornerHeight = L.cardIndSuitY + L.suitW + 2;
    L.pipW = R(S * 0.70);
    // Three pip columns a fifth of the card apart around the middle.
    L.pipSuitX = R(L.W / 2.0 - 0.2 * L.W);
    L.pipSuitY = R(13 * L.f);
    // The court frame starts a pixel right of the index letters.
    L.frameLeft = 1 + L.indexLeft + L.letterW + 1;
    L.frameTop = R(5 * L.f);
    L.courtSuitW = R(S * 0.62);
    L.picSuitX = L.frameLeft + 1 + S / 2;
    L.picSuitY = L.frameTop + 2 + S / 2;
    return L;
}

// ---------------------------------------------------------------- shapes (unit box 0..1, y down)

QPainterPath HeartPath() {
    QPainterPath p;
    p.moveTo(0.5, 1.0);
    p.cubicTo(0.40, 0.86, 0.0, 0.62, 0.0, 0.30);
    p.cubicTo(0.0, 0.08, 0.16, 0.0, 0.27, 0.0);
    p.cubicTo(0.40, 0.0, 0.48, 0.08, 0.5, 0.20);
    p.cubicTo(0.52, 0.08, 0.60, 0.0, 0.73, 0.0);
    p.cubicTo(0.84, 0.0, 1.0, 0.08, 1.0, 0.30);
    p.cubicTo(1.0, 0.62, 0.60, 0.86, 0.5, 1.0);
    p.closeSubpath();
    return p;
}

QPainterPath DiamondPath() {
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.quadTo(0.66, 0.28, 0.92, 0.5);
    p.quadTo(0.66, 0.72, 0.5, 1.0);
    p.quadTo(0.34, 0.72, 0.08, 0.5);
    p.quadTo(0.34, 0.28, 0.5, 0.0);
    p.closeSubpath();
    return p;
}

QPainterPath SpadePath() {
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.cubicTo(0.62, 0.18, 1.0, 0.36, 1.0, 0.62);
    p.cubicTo(1.0, 0.80, 0.86, 0.86, 0.75, 0.86);
    p.cubicTo(0.64, 0.86, 0.56, 0.80, 0.53, 0.72);
    p.cubicTo(0.54, 0.84, 0.60, 0.94, 0.72, 1.0);
    p.lineTo(0.28, 1.0);
    p.cubicTo(0.40, 0.94, 0.46, 0.84, 0.47, 0.72);
    p.cubicTo(0.44, 0.80, 0.36, 0.86, 0.25, 0.86);
    p.cubicTo(0.14, 0.86, 0.0, 0.80, 0.0, 0.62);
    p.cubicTo(0.0, 0.36, 0.38, 0.18, 0.5, 0.0);
    p.closeSubpath();
    return p;
}

QPainterPath ClubPath() {
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    const double r = 0.235;
    p.addEllipse(QPointF(0.5, 0.25), r, r);
    p.addEllipse(QPointF(0.245, 0.60), r, r);
    p.addEllipse(QPointF(0.755, 0.60), r, r);
    QPainterPath stem;
    stem.moveTo(0.44, 0.45);
    stem.lineTo(0.56, 0.45);
    stem.cubicTo(0.56, 0.70, 0.62, 0.92, 0.76, 1.0);
    stem.lineTo(0.24, 1.0);
    stem.cubicTo(0.38, 0.92, 0.44, 0.70, 0.44, 0.45);
    stem.closeSubpath();
    p.addPath(stem);
    p.addRect(QRectF(0.36, 0.40, 0.28, 0.25));
    return p.simplified();
}

// Suits in the strip's order: 0 Clubs, 1 Diamonds, 2 Hearts, 3 Spades.
QPainterPath SuitPath(int suit) {
    switch (suit) {
        case 0: return ClubPath();
        case 1: return DiamondPath();
        case 2: return HeartPath();
        default: return SpadePath();
    }
}
QColor SuitColour(int suit) { return suit == 1 || suit == 2 ? kRed : kBlack; }

// The shape fitted into the rectangle.
QPainterPath Fitted(const QPainterPath& unit, const QRectF& r) {
    QTransform t;
    t.translate(r.x(), r.y());
    t.scale(r.width(), r.height());
    return t.map(unit);
}

void FillSuit(QPainter& p, int suit, const QRectF& r, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(Fitted(SuitPath(suit), r));
}

// Suit shapes are a little taller than wide.
double SuitAspect(int suit) { return suit == 1 ? 0.80 : suit == 0 ? 0.98 : 0.92; }

// ---------------------------------------------------------------- letters

QString gFontFamily;

// The text's outline scaled into the box: its ink fills the box's height exactly and is centred across, never
// wider than the box.
QPainterPath TextPath(const QString& text, const QRectF& box) {
    QFont font(gFontFamily);
    font.setPixelSize(200);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    double sy = box.height() / ink.height();
    double sx = sy;
    if (ink.width() * sx > box.width()) sx = box.width() / ink.width();
    QTransform t;
    t.translate(box.x() + (box.width() - ink.width() * sx) / 2.0, box.y());
    t.scale(sx, sy);
    t.translate(-ink.x(), -ink.y());
    return t.map(path);
}

// A "1" drawn on whole pixels at the box's left: a stem and a short flag; returns the x right after it.
double DrawOne(QPainter& p, const QRectF& box, const QColor& colour) {
    const double h = box.height();
    const double sw = std::max(1.0, std::round(h * 0.2));
    const double flag = std::max(1.0, std::round(sw * 0.7));
    const double x = std::round(box.x()) + flag, top = box.y();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(x, top, sw, h));
    QPolygonF f{{x, top}, {x, top + sw * 1.6}, {x - flag, top + sw * 2.1}, {x - flag, top + sw * 1.1}};
    p.drawPolygon(f);
    return x + sw;
}

// An index text: the font's letters fitted to the box, except that the two-digit numbers ("10" .. "13") draw
// their leading "1" as a crisp stem so that the second digit keeps its strokes.
void DrawIndexText(QPainter& p, const QString& text, const QRectF& box, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    if (text.size() == 2 && text[0] == QLatin1Char('1')) {
        const double gap = std::max(1.0, std::round(box.height() * 0.08));
        const double after = DrawOne(p, box, colour) + gap;
        const QRectF rest(after, box.y(), box.right() - after, box.height());
        if (text[1] == QLatin1Char('1')) {
            DrawOne(p, QRectF(rest.center().x() - box.height() * 0.2, box.y(), rest.width(), box.height()), colour);
        } else {
            p.setBrush(colour);
            p.drawPath(TextPath(text.mid(1), rest));
        }
        return;
    }
    p.drawPath(TextPath(text, box));
}

// ---------------------------------------------------------------- the sheet

class Sheet {
public:
    // scale: device pixels per sheet pixel (1 the sheet itself, 2 the one at twice the size).
    Sheet(const Size& size, const Layout& layout, int scale)
        : s(size), L(layout), k(scale), image(5 * size.cellW * scale, 6 * size.cellH * scale, QImage::Format_RGB32) {
        image.fill(Qt::white);
    }

    // The inside of a picture cell (where the card's picture goes), in the picture's pixels.
    QRectF Inside(int c, int r) const {
        return QRectF(k * (c * s.cellW + 1), k * (r * s.cellH + 1), k * (s.cellW - 2), k * (s.cellH - 2));
    }

    // Draws into the inside of a cell with the origin at the card's (1, 1) in card pixels: the painter works
    // in card coordinates (0, 0 the card's top-left), clipped to the inside.
    void InCell(int c, int r, const std::function<void(QPainter&)>& draw) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setClipRect(Inside(c, r));
        p.translate(k * c * s.cellW, k * r * s.cellH);
        p.scale(k, k);
        draw(p);
    }

    // Glyph (c, r) of the strip: an S x S square drawn on white, whose pure white becomes the key colour.
    void Glyph(int c, int r, const std::function<void(QPainter&)>& draw) {
        const int S = s.glyph;
        QImage g(k * S, k * S, QImage::Format_RGB32);
        g.fill(Qt::white);
        {
            QPainter p(&g);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.scale(k, k);
            draw(p);
        }
        const int x0 = k * (4 * s.cellW + 1 + c * (S + 1)), y0 = k * (1 + r * (S + 1));
        for (int y = 0; y < k * S; ++y) {
            for (int x = 0; x < k * S; ++x) {
                const QRgb v = g.pixel(x, y);
                image.setPixel(x0 + x, y0 + y, (v & 0xFFFFFF) == 0xFFFFFF ? kKey.rgb() : v);
            }
        }
    }

    void KeyGlyphArea() {
        QPainter p(&image);
        p.fillRect(QRect(k * 4 * s.cellW, 0, k * s.cellW, k * 4 * s.cellH), kKey);
    }

    void Marks() {
        QPainter p(&image);
        p.fillRect(QRect(0, 0, k, k), kKey);
        p.fillRect(QRect(k, 0, k, k), kMarker);
    }

    const Size s;
    const Layout L;
    const int k;
    QImage image;
};

// ---------------------------------------------------------------- glyphs

void DrawGlyphs(Sheet& sheet) {
    const Layout& L = sheet.L;
    sheet.KeyGlyphArea();
    // Index glyph texts at their places (glyph column, row); the red copy two columns further right.
    struct Place {
        int c, r;
        const char* text;
    };
    const Place places[] = {
        {0, 0, "2"},  {1, 0, "3"},  {0, 1, "4"},  {1, 1, "5"},  {0, 2, "6"},  {1, 2, "7"},  {0, 3, "8"},
        {1, 3, "9"},  {0, 4, "10"}, {1, 4, "J"},  {0, 5, "Q"},  {1, 5, "K"},  {0, 6, "A"},  {0, 7, "R"},
        {1, 7, "B"},  {1, 9, "D"},  {0, 10, "V"}, {1, 10, "H"}, {0, 11, "E"}, {1, 11, "F"}, {0, 12, "Kn"},
        {1, 12, "T"}, {0, 13, "\u0414"}, {1, 13, "1"}, {0, 14, "11"}, {1, 14, "12"}, {0, 15, "13"},
    };
    const QRectF letterBox(L.indexLeft, L.indexTop, L.letterW, L.letterH);
    for (const Place& pl : places) {
        const QString text = QString::fromUtf8(pl.text);
        for (int red = 0; red <= 1; ++red) {
            sheet.Glyph(pl.c + 2 * red, pl.r, [&](QPainter& p) { DrawIndexText(p, text, letterBox, red ? kRed : kBlack); });
        }
    }
    const int S = L.S;
    for (int suit = 0; suit < 4; ++suit) {
        // Row 16: the pips, centred in their squares.
        sheet.Glyph(suit, 16, [&](QPainter& p) {
            const double w = L.pipW, h = std::min<double>(S - 1, w / SuitAspect(suit));
            FillSuit(p, suit, QRectF((S - w) / 2.0, (S - h) / 2.0, w, h), SuitColour(suit));
        });
        // Row 17: the corner suit symbols, centred under the rank letter.
        sheet.Glyph(suit, 17, [&](QPainter& p) {
            const double w = L.suitW, h = w / SuitAspect(suit);
            const double cx = L.indexLeft + L.letterW / 2.0;
            FillSuit(p, suit, QRectF(cx - w / 2.0, 0.5, w, h), SuitColour(suit));
        });
        // Row 18: the suit symbols of the court cards.
        sheet.Glyph(suit, 18, [&](QPainter& p) {
            const double w = L.courtSuitW, h = w / SuitAspect(suit);
            FillSuit(p, suit, QRectF((S - w) / 2.0, (S - h) / 2.0, w, h), SuitColour(suit));
        });
    }
}

// ---------------------------------------------------------------- aces

void DrawAce(Sheet& sheet, int suit) {
    const Layout& L = sheet.L;
    sheet.InCell(0, suit, [&](QPainter& p) {
        const double cx = L.W / 2.0, cy = L.H / 2.0;
        double w = (suit == 3 ? 0.62 : 0.42) * L.W;
        double h = w / SuitAspect(suit);
        const QRectF r(cx - w / 2.0, cy - h / 2.0, w, h);
        if (suit == 3) {
            // The ace of spades: a large spade with a ring and an inner spade of white line.
            p.setPen(QPen(kBlack, std::max(1.0, 1.2 * L.f)));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(cx, cy), w * 0.68, w * 0.68);
            FillSuit(p, suit, r, kBlack);
            p.setPen(QPen(Qt::white, std::max(1.0, 1.0 * L.f)));
            p.setBrush(Qt::NoBrush);
            p.drawPath(Fitted(SpadePath(), r.adjusted(w * 0.22, h * 0.2, -w * 0.22, -h * 0.26)));
            p.setPen(Qt::NoPen);
            p.setBrush(kGold);
            p.drawEllipse(QPointF(cx, cy + h * 0.1), w * 0.06, w * 0.06);
        } else {
            FillSuit(p, suit, r, SuitColour(suit));
        }
    });
}

// ---------------------------------------------------------------- court cards

// The top half of a court card (the bottom half is the top half turned): a frame, and a figure from the waist
// up whose head sits in the upper half of the frame. rank 11 jack, 12 queen, 13 king.
void DrawCourt(Sheet& sheet, int rank, int suit) {
    const Layout& L = sheet.L;
    sheet.InCell(rank - 10, suit, [&](QPainter& p) {
        const double W = L.W, H = L.H, f = L.f;
        // The frame on whole pixels: its lines run through pixel centres.
        const int fl = L.frameLeft, ft = L.frameTop, fr = L.W - 1 - L.frameLeft;
        const int half = L.H / 2;  // rows 0 .. half - 1 are drawn; the rest is their turned copy
        const double u = fr - fl, v = half - ft;
        const double cx = W / 2.0;
        const bool red = suit == 1 || suit == 2;
        const QColor robe = red ? kCourtRed : kBlue;
        const QColor trim = kGold;
        const QColor second = red ? kBlue : kCourtRed;
        const double line = std::max(1.0, 0.85 * f);
        QPen outline(kBlack, line);
        outline.setJoinStyle(Qt::RoundJoin);

        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 236));
        p.drawRect(QRectF(fl, ft, u, H - 2 * ft));
        p.save();
        p.setClipRect(QRectF(fl + 0.5, ft + 0.5, u, half - ft - 0.5));

        const double rh = 0.18 * u;
        const double headY = ft + 0.43 * v;
        const double shoulderY = headY + rh * 1.05;
        // Robe: from the shoulders down to the middle, the whole width of the frame.
        QPainterPath body;
        body.moveTo(fl - 1, half + 1);
        body.lineTo(fl - 1, shoulderY + 0.16 * u);
        body.cubicTo(fl + 0.05 * u, shoulderY + 0.02 * u, cx - 0.3 * u, shoulderY, cx - 0.18 * u, shoulderY);
        body.lineTo(cx + 0.18 * u, shoulderY);
        body.cubicTo(cx + 0.3 * u, shoulderY, fr - 0.05 * u, shoulderY + 0.02 * u, fr + 1, shoulderY + 0.16 * u);
        body.lineTo(fr + 1, half + 1);
        body.closeSubpath();
        p.setPen(outline);
        p.setBrush(robe);
        p.drawPath(body);
        // Lapels in the second colour, the gold front with its buttons, a white collar.
        p.setBrush(second);
        QPainterPath lapel;
        lapel.moveTo(cx - 0.2 * u, shoulderY);
        lapel.lineTo(cx - 0.36 * u, half + 1);
        lapel.lineTo(cx - 0.12 * u, half + 1);
        lapel.closeSubpath();
        p.drawPath(lapel);
        p.drawPath(QTransform(-1, 0, 0, 1, 2 * cx, 0).map(lapel));
        p.setBrush(trim);
        p.drawRect(QRectF(cx - 0.12 * u, shoulderY + rh * 0.3, 0.24 * u, half - shoulderY));
        p.setPen(Qt::NoPen);
        p.setBrush(second);
        for (double y = shoulderY + rh * 0.9; y < half - 1; y += rh * 0.8) p.drawEllipse(QPointF(cx, y), 0.035 * u, 0.035 * u);
        p.setPen(outline);
        p.setBrush(Qt::white);
        QPainterPath collar;
        collar.moveTo(cx - 0.26 * u, shoulderY - rh * 0.05);
        collar.quadTo(cx, shoulderY + rh * 0.95, cx + 0.26 * u, shoulderY - rh * 0.05);
        collar.closeSubpath();
        p.drawPath(collar);

        // Hair, the king's beard, the face.
        const QColor hair = rank == 12 ? QColor(226, 160, 40) : rank == 13 ? QColor(236, 236, 236) : QColor(128, 74, 30);
        p.setBrush(hair);
        if (rank == 12) {
            QPainterPath locks;
            locks.addRoundedRect(QRectF(cx - rh * 1.25, headY - rh * 0.9, rh * 2.5, rh * 2.3), rh * 0.9, rh * 0.9);
            p.drawPath(locks);
        } else {
            p.drawEllipse(QPointF(cx, headY - rh * 0.05), rh * 1.05, rh * 1.1);
        }
        if (rank == 13) {
            QPainterPath beard;
            beard.moveTo(cx - rh * 0.9, headY);
            beard.quadTo(cx - rh * 0.8, headY + rh * 1.7, cx, headY + rh * 1.9);
            beard.quadTo(cx + rh * 0.8, headY + rh * 1.7, cx + rh * 0.9, headY);
            beard.closeSubpath();
            p.drawPath(beard);
        }
        p.setBrush(kFlesh);
        p.drawEllipse(QPointF(cx, headY), rh * 0.78, rh * 0.92);
        if (rank == 13) {
            p.setBrush(hair);
            QPainterPath moustache;
            moustache.moveTo(cx - rh * 0.55, headY + rh * 0.48);
            moustache.quadTo(cx, headY + rh * 0.15, cx + rh * 0.55, headY + rh * 0.48);
            moustache.quadTo(cx, headY + rh * 0.35, cx - rh * 0.55, headY + rh * 0.48);
            p.drawPath(moustache);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kBlack);
        const double eye = std::max(0.55, 0.11 * rh);
        p.drawEllipse(QPointF(cx - rh * 0.32, headY - rh * 0.12), eye, eye);
        p.drawEllipse(QPointF(cx + rh * 0.32, headY - rh * 0.12), eye, eye);
        p.setBrush(kCourtRed);
        if (rank != 13) p.drawEllipse(QPointF(cx, headY + rh * 0.5), rh * 0.2, rh * 0.09);
        p.setPen(outline);

        // Headwear.
        const double base = headY - rh * 0.62;
        if (rank == 13) {
            QPainterPath crown;
            const double cw = rh * 1.0, ch = rh * 1.0;
            crown.moveTo(cx - cw, base);
            crown.lineTo(cx - cw * 1.12, base - ch);
            crown.lineTo(cx - cw * 0.5, base - ch * 0.5);
            crown.lineTo(cx, base - ch * 1.2);
            crown.lineTo(cx + cw * 0.5, base - ch * 0.5);
            crown.lineTo(cx + cw * 1.12, base - ch);
            crown.lineTo(cx + cw, base);
            crown.closeSubpath();
            p.setBrush(trim);
            p.drawPath(crown);
            p.setBrush(second);
            p.drawEllipse(QPointF(cx, base - ch * 0.3), rh * 0.15, rh * 0.15);
        } else if (rank == 12) {
            QPainterPath crown;
            const double cw = rh * 0.85, ch = rh * 0.75;
            crown.moveTo(cx - cw, base + rh * 0.1);
            crown.quadTo(cx - cw * 0.9, base - ch, cx - cw * 0.45, base - ch * 0.5);
            crown.quadTo(cx, base - ch * 1.5, cx + cw * 0.45, base - ch * 0.5);
            crown.quadTo(cx + cw * 0.9, base - ch, cx + cw, base + rh * 0.1);
            crown.closeSubpath();
            p.setBrush(trim);
            p.drawPath(crown);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(cx, base - ch * 0.5), rh * 0.13, rh * 0.13);
        } else {
            QPainterPath cap;
            const double cw = rh * 1.05;
            cap.moveTo(cx - cw, base + rh * 0.2);
            cap.quadTo(cx - cw * 0.8, base - rh * 0.9, cx + cw * 0.2, base - rh * 0.75);
            cap.quadTo(cx + cw * 1.2, base - rh * 0.5, cx + cw, base + rh * 0.2);
            cap.closeSubpath();
            p.setBrush(second);
            p.drawPath(cap);
            p.setBrush(trim);
            p.drawRect(QRectF(cx - cw, base, 2 * cw, rh * 0.3));
            QPainterPath feather;
            feather.moveTo(cx - cw * 0.5, base - rh * 0.4);
            feather.quadTo(cx - cw * 1.5, base - rh * 1.2, cx - cw * 1.2, base - rh * 1.9);
            feather.quadTo(cx - cw * 0.8, base - rh * 0.9, cx - cw * 0.5, base - rh * 0.4);
            p.setBrush(robe);
            p.drawPath(feather);
        }

        // What each holds beside the head: the king a sword, the queen a flower, the jack a halberd.
        const double hx = cx + 0.36 * u;
        if (rank == 13) {
            p.setBrush(QColor(214, 214, 226));
            p.drawRect(QRectF(hx - 0.03 * u, ft + 0.08 * v, 0.06 * u, shoulderY - ft - 0.08 * v));
            p.setBrush(trim);
            p.drawRect(QRectF(hx - 0.11 * u, shoulderY - 0.03 * v, 0.22 * u, 0.07 * v));
            p.drawRect(QRectF(hx - 0.03 * u, shoulderY + 0.04 * v, 0.06 * u, 0.12 * v));
        } else if (rank == 12) {
            p.setPen(QPen(QColor(30, 120, 40), line * 1.2));
            p.drawLine(QPointF(hx, shoulderY + 0.1 * v), QPointF(hx, ft + 0.3 * v));
            p.setPen(outline);
            p.setBrush(kCourtRed);
            for (int k = 0; k < 5; ++k) {
                const double a = k * 2 * M_PI / 5;
                p.drawEllipse(QPointF(hx + std::cos(a) * rh * 0.3, ft + 0.28 * v + std::sin(a) * rh * 0.3),
                              rh * 0.22, rh * 0.22);
            }
            p.setBrush(trim);
            p.drawEllipse(QPointF(hx, ft + 0.28 * v), rh * 0.15, rh * 0.15);
        } else {
            p.setBrush(QColor(150, 95, 40));
            p.drawRect(QRectF(hx - 0.025 * u, ft + 0.12 * v, 0.05 * u, half - ft));
            p.setBrush(QColor(214, 214, 226));
            QPainterPath blade;
            blade.moveTo(hx, ft + 0.02 * v);
            blade.lineTo(hx + 0.09 * u, ft + 0.16 * v);
            blade.lineTo(hx + 0.09 * u, ft + 0.30 * v);
            blade.lineTo(hx, ft + 0.24 * v);
            blade.lineTo(hx - 0.09 * u, ft + 0.30 * v);
            blade.lineTo(hx - 0.09 * u, ft + 0.16 * v);
            blade.closeSubpath();
            p.drawPath(blade);
        }
        // The hand that holds it.
        p.setPen(outline);
        p.setBrush(kFlesh);
        p.drawEllipse(QPointF(hx, shoulderY + (half - shoulderY) * 0.45), 0.07 * u, 0.06 * u);
        p.restore();

        // The frame and the line that parts the two halves.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kBlack, 1));
        p.drawRect(QRect(fl, ft, fr - fl, L.H - 1 - 2 * ft));
        p.setPen(QPen(red ? kRed : kBlack, 1));
        p.drawLine(QPoint(fl, half - 1), QPoint(fr, half - 1));
    });
}

// ---------------------------------------------------------------- jokers

void DrawJoker(Sheet& sheet, bool red) {
    const Layout& L = sheet.L;
    sheet.InCell(red ? 0 : 1, 4, [&](QPainter& p) {
        const double W = L.W, H = L.H, f = L.f;
        const QColor ink = red ? kRed : kBlack;
        const QColor hat1 = red ? kCourtRed : QColor(40, 40, 40);
        const QColor hat2 = red ? kGold : QColor(150, 150, 150);
        const double line = std::max(1.0, 0.9 * f);
        // "JOKER" down the left edge and, turned, up the right.
        const double lw = L.letterW * 0.8, lh = L.letterH * 0.62, gap = lh * 0.28;
        const QString word = QStringLiteral("JOKER");
        for (int k = 0; k < word.size(); ++k) {
            const QRectF box(2 + (L.letterW - lw) / 2.0, 3 * f + k * (lh + gap), lw, lh);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPath(TextPath(word.mid(k, 1), box));
            p.drawPath(QTransform(-1, 0, 0, -1, W - 1, H - 1).map(TextPath(word.mid(k, 1), box)));
        }
        // The jester: a face under a three-pointed hat with bells, a ruff below.
        const double cx = W / 2.0 + 1, fy = H * 0.45, r = W * 0.14;
        QPen outline(kBlack, line);
        p.setPen(outline);
        // Ruff.
        p.setBrush(Qt::white);
        for (int k = -3; k <= 3; ++k) p.drawEllipse(QPointF(cx + k * r * 0.42, fy + r * 1.25), r * 0.32, r * 0.32);
        // Body.
        QPainterPath body;
        body.moveTo(cx - r * 1.3, H * 0.88);
        body.lineTo(cx - r * 0.9, fy + r * 1.45);
        body.lineTo(cx + r * 0.9, fy + r * 1.45);
        body.lineTo(cx + r * 1.3, H * 0.88);
        body.closeSubpath();
        p.setBrush(hat1);
        p.drawPath(body);
        p.setBrush(hat2);
        p.drawRect(QRectF(cx - r * 0.2, fy + r * 1.45, r * 0.4, H * 0.88 - fy - r * 1.45));
        // Face.
        p.setBrush(kFlesh);
        p.drawEllipse(QPointF(cx, fy), r * 0.85, r);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlack);
        p.drawEllipse(QPointF(cx - r * 0.32, fy - r * 0.1), r * 0.1, r * 0.1);
        p.drawEllipse(QPointF(cx + r * 0.32, fy - r * 0.1), r * 0.1, r * 0.1);
        p.setPen(QPen(kCourtRed, line));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(cx - r * 0.4, fy + r * 0.05, r * 0.8, r * 0.6), 200 * 16, 140 * 16);
        // Hat.
        p.setPen(outline);
        const double hb = fy - r * 0.7;
        const QPointF tips[3] = {{cx - r * 2.0, hb - r * 1.2}, {cx, hb - r * 2.4}, {cx + r * 2.0, hb - r * 1.2}};
        for (int k = 0; k < 3; ++k) {
            QPainterPath flap;
            const double x0 = cx - r * 0.9 + k * r * 0.6;
            flap.moveTo(x0, hb + r * 0.1);
            flap.quadTo((x0 + tips[k].x()) / 2.0 - r * 0.2, (hb + tips[k].y()) / 2.0 - r * 0.3, tips[k].x(),
                        tips[k].y());
            flap.quadTo((x0 + r * 0.6 + tips[k].x()) / 2.0 + r * 0.2, (hb + tips[k].y()) / 2.0, x0 + r * 0.6,
                        hb + r * 0.1);
            flap.closeSubpath();
            p.setBrush(k == 1 ? hat2 : hat1);
            p.drawPath(flap);
        }
        p.setBrush(hat2);
        for (const QPointF& t : tips) p.drawEllipse(t, r * 0.25, r * 0.25);
        p.setBrush(hat1);
        p.drawRect(QRectF(cx - r * 0.95, hb - r * 0.05, r * 1.9, r * 0.3));
        // A star at the top-right.
        QPainterPath star;
        const QPointF sc(W * 0.78, H * 0.16);
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5, rr = (k % 2 ? 0.4 : 1.0) * r * 0.6;
            const QPointF q(sc.x() + std::cos(a) * rr, sc.y() + std::sin(a) * rr);
            if (k == 0) star.moveTo(q);
            else star.lineTo(q);
        }
        star.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(star);
    });
}

// ---------------------------------------------------------------- backs

// Back b (1..6) in its sheet cell: a white margin, a coloured field with its pattern, a fine inner border.
void DrawBack(Sheet& sheet, int b) {
    const Layout& L = sheet.L;
    const int c = b <= 2 ? b + 1 : b - 3, r = b <= 2 ? 4 : 5;
    sheet.InCell(c, r, [&](QPainter& p) {
        const double W = L.W, H = L.H, f = L.f;
        const double m = std::max(2.0, std::round(3 * f));
        const QRectF field(m, m, W - 2 * m, H - 2 * m);
        const QColor colours[7] = {{}, {28, 62, 150}, {176, 24, 32}, {20, 110, 60}, {22, 30, 80}, {120, 20, 40},
                                   {0, 110, 120}};
        const QColor base = colours[b];
        const QColor light = base.lighter(170);
        p.setPen(Qt::NoPen);
        p.setBrush(base);
        p.drawRect(field);
        p.save();
        p.setClipRect(field);
        const double line = std::max(1.0, 0.8 * f);
        switch (b) {
            case 1:
            case 2: {
                // A lattice of fine diagonals with dots at the crossings.
                const double step = 6 * f;
                p.setPen(QPen(light, line));
                for (double t = -H; t < W + H; t += step) {
                    p.drawLine(QPointF(t, 0), QPointF(t + H, H));
                    p.drawLine(QPointF(t, H), QPointF(t + H, 0));
                }
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                for (double y = 0; y < H; y += step) {
                    for (double x = std::fmod(y / step, 2.0) < 1.0 ? 0 : step / 2; x < W; x += step) {
                        p.drawEllipse(QPointF(x + step / 2, y), 0.6 * f, 0.6 * f);
                    }
                }
                break;
            }
            case 3: {
                // Nested diamonds.
                p.setBrush(Qt::NoBrush);
                const double cx = W / 2, cy = H / 2;
                for (int k = 0; k < 14; ++k) {
                    const double d = (k + 1) * 4.2 * f;
                    QPolygonF poly{{cx, cy - d * 1.35}, {cx + d, cy}, {cx, cy + d * 1.35}, {cx - d, cy}};
                    p.setPen(QPen(k % 2 ? light : QColor(236, 200, 80), line));
                    p.drawPolygon(poly);
                }
                break;
            }
            case 4: {
                // Stars on a night blue field.
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(240, 210, 90));
                const double step = 9 * f;
                int row = 0;
                for (double y = m + step / 2; y < H; y += step * 0.87, ++row) {
                    for (double x = m + (row % 2 ? step : step / 2); x < W; x += step) {
                        QPainterPath star;
                        for (int k = 0; k < 10; ++k) {
                            const double a = -M_PI / 2 + k * M_PI / 5, rr = (k % 2 ? 0.42 : 1.0) * 2.8 * f;
                            const QPointF q(x + std::cos(a) * rr, y + std::sin(a) * rr);
                            if (k == 0) star.moveTo(q);
                            else star.lineTo(q);
                        }
                        star.closeSubpath();
                        p.drawPath(star);
                    }
                }
                break;
            }
            case 5: {
                // A rosette in the middle with rings around it.
                const double cx = W / 2, cy = H / 2;
                p.setPen(QPen(light, line));
                p.setBrush(Qt::NoBrush);
                for (int k = 1; k <= 12; ++k) p.drawEllipse(QPointF(cx, cy), k * 4.5 * f, k * 4.5 * f);
                p.setPen(QPen(QColor(236, 200, 80), line));
                for (int k = 0; k < 12; ++k) {
                    p.save();
                    p.translate(cx, cy);
                    p.rotate(k * 30);
                    p.drawEllipse(QPointF(0, -9 * f), 4 * f, 9 * f);
                    p.restore();
                }
                p.setBrush(QColor(236, 200, 80));
                p.drawEllipse(QPointF(cx, cy), 3 * f, 3 * f);
                break;
            }
            default: {
                // Fish scales.
                p.setPen(QPen(light, line));
                p.setBrush(base);
                const double rr = 5 * f;
                int row = 0;
                for (double y = -rr; y < H + rr; y += rr * 0.9, ++row) {
                    for (double x = (row % 2 ? 0 : rr); x < W + 2 * rr; x += 2 * rr) {
                        p.drawChord(QRectF(x - rr, y - rr, 2 * rr, 2 * rr), 180 * 16, 180 * 16);
                    }
                }
                break;
            }
        }
        p.restore();
        // A white line and a coloured border around the field.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, line));
        p.drawRect(field.adjusted(2 * f, 2 * f, -2 * f, -2 * f));
        p.setPen(QPen(base.darker(140), line));
        p.drawRect(field);
    });
}

// The two decoration cells: the number-card frame (not used by Standard) and an overlay on the key colour.
void DrawDecorations(Sheet& sheet) {
    const Layout& L = sheet.L;
    sheet.InCell(4, 5, [&](QPainter& p) {
        p.setPen(QPen(QColor(200, 200, 200), std::max(1.0, L.f)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3 * L.f, 3 * L.f, L.W - 6 * L.f, L.H - 6 * L.f));
    });
    QPainter p(&sheet.image);
    p.fillRect(sheet.Inside(4, 4), kKey);
}

QString LayoutText(const Size& s, const Layout& L) {
    QString t;
    QTextStream out(&t);
    out << "' The card design Standard, card size " << (s.cellW + 1) << ": drawn by tools/drawcards.\r\n";
    out << "DeckName=Standard\r\n";
    out << "DeckSizeMake=" << s.index << "\r\n";
    const char* backs[6] = {"Blue Lattice", "Red Lattice", "Green Diamonds", "Starry Night", "Crimson Rosette",
                            "Sea Scales"};
    for (int b = 0; b < 6; ++b) out << "BackName" << (b + 1) << "=" << backs[b] << "\r\n";
    out << "ImageSource=Cards\r\n";
    out << "ImageFile=Standard" << s.index << ".bmp\r\n";
    out << "PipSuitX=" << L.pipSuitX << "\r\n";
    out << "PipSuitY=" << L.pipSuitY << "\r\n";
    out << "PicSuitX=" << L.picSuitX << "\r\n";
    out << "PicSuitY=" << L.picSuitY << "\r\n";
    out << "Corners=2\r\n";
    out << "CornerWidth=" << L.cornerWidth << "\r\n";
    out << "CornerHeight=" << L.cornerHeight << "\r\n";
    out << "CardIndSuitY=" << L.cardIndSuitY << "\r\n";
    out << "CardIndNumY=" << L.cardIndNumY << "\r\n";
    out << "CentPipAdjY=0,0,0,0\r\n";
    out << "PicSuitSide=1,1,1\r\n";
    out << "RightPicOffset=0,0,0,0\r\n";
    out << "PictureSym=1\r\n";
    out << "CardFrame=0\r\n";
    out << "CardOverlay=0,0\r\n";
    out << "FixedJokers=1\r\n";
    return t;
}

// The own back the preferences name by default: a landscape picture wider than a card, so that the file selector
// pans it along the card's width. Drawn once, at 300 x 200.
QImage DrawOwnBack() {
    QImage img(300, 200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(34, 58, 120));
    sky.setColorAt(0.55, QColor(214, 132, 88));
    sky.setColorAt(1, QColor(248, 214, 150));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 170));
    p.drawEllipse(QPointF(214, 104), 26, 26);
    const QColor hills[3] = {{92, 70, 110}, {58, 88, 80}, {30, 62, 48}};
    for (int k = 0; k < 3; ++k) {
        QPainterPath path(QPointF(0, 200));
        for (int x = 0; x <= 300; x += 10) {
            const double y = 120 + 22 * k + 16 * std::sin(x / (38.0 + 11 * k) + 1.7 * k) + 7 * std::sin(x / 13.0);
            path.lineTo(x, y);
        }
        path.lineTo(300, 200);
        path.closeSubpath();
        p.setBrush(hills[k]);
        p.drawPath(path);
    }
    // A rosette over the hills, the picture's centre of interest.
    const QPointF c(96, 78);
    for (int k = 0; k < 12; ++k) {
        p.save();
        p.translate(c);
        p.rotate(30.0 * k);
        p.setBrush(QColor(250, 246, 236, 210));
        p.drawEllipse(QPointF(0, -22), 7, 18);
        p.restore();
    }
    p.setBrush(QColor(200, 60, 70));
    p.drawEllipse(c, 9, 9);
    p.end();
    return img;
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: drawcards ASSETS_DIR\n");
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"));
    if (id < 0) {
        std::fprintf(stderr, "drawcards: the DejaVu Sans Condensed Bold font is missing (fonts-dejavu-core)\n");
        return 1;
    }
    gFontFamily = QFontDatabase::applicationFontFamilies(id).value(0);
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Cards");
    QDir().mkpath(root + QStringLiteral("/Images"));
    QDir().mkpath(root + QStringLiteral("/Layouts"));
    for (const Size& s : kSizes) {
        const Layout L = MakeLayout(s);
        const QString stem = root + QStringLiteral("/Images/Standard") + QString::number(s.index);
        for (int scale : {1, 2}) {
            Sheet sheet(s, L, scale);
            for (int suit = 0; suit < 4; ++suit) {
                DrawAce(sheet, suit);
                for (int rank = 11; rank <= 13; ++rank) DrawCourt(sheet, rank, suit);
            }
            DrawJoker(sheet, true);
            DrawJoker(sheet, false);
            for (int b = 1; b <= 6; ++b) DrawBack(sheet, b);
            DrawDecorations(sheet);
            DrawGlyphs(sheet);
            sheet.Marks();
            const QString file = stem + (scale == 1 ? QStringLiteral(".bmp") : QStringLiteral("@2x.png"));
            const QImage out = sheet.image.convertToFormat(QImage::Format_RGB888);
            if (!out.save(file, scale == 1 ? "BMP" : "PNG")) {
                std::fprintf(stderr, "drawcards: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
        QFile layout(root + QStringLiteral("/Layouts/Standard") + QString::number(s.index) + QStringLiteral(".txt"));
        if (!layout.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
        layout.write(LayoutText(s, L).toUtf8());
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/CardBack"));
    const QString own = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/CardBack/Lirabel.png");
    if (!DrawOwnBack().save(own, "PNG")) {
        std::fprintf(stderr, "drawcards: cannot write %s\n", qPrintable(own));
        return 1;
    }
    return 0;
}
