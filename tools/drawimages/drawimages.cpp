// Draws the game's pointer images (colour and black-and-white) and the message box's icon as 32 x 32 PNGs, each
// also drawn at twice the size for screens above ratio 1 ("name@2x.png"), and the game's icon: a scalable SVG, the
// desktop's PNG sizes rendered from it, and the window's 32 x 32 copy.
// Usage: drawimages ASSETS_DIR [ICON_THEME_DIR]   (writes ASSETS_DIR/cursors/*.png, ASSETS_DIR/icons/dialog.png
// and game.png; with ICON_THEME_DIR also ICON_THEME_DIR/hicolor/{scalable,NxN}/apps/net.velmorand.Tavoline.*)
#include "../common/savepng.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cstdio>
#include <functional>

namespace {
// The 16-colour palette the images keep to.
const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kYellow(255, 255, 0), kOlive(128, 128, 0),
    kRed(255, 0, 0), kMaroon(128, 0, 0), kGreen(0, 255, 0), kDarkGreen(0, 128, 0), kGrey(128, 128, 128),
    kSilver(192, 192, 192), kNavy(0, 0, 128), kBlue(0, 0, 255), kTeal(0, 128, 128);

// A new QImage holds uninitialised memory, so the fill is what makes the untouched pixels
// transparent. Scale 2 gives 64 x 64 pixels.
QImage Blank(int scale = 1) {
    QImage img(32 * scale, 32 * scale, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// The tip is the first point, so it lands exactly on (x, y), and the rest lies up to 12 units
// right of it and 19 below. Drawn at (11, 6) it ends at column 23 and row 25, inside the 32-unit
// picture.
void Arrow(QPainter& p, int x, int y, double scale = 1.0) {
    QPolygonF a;
    const double pts[][2] = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {10, 18}, {7, 11}, {12, 11}};
    for (const auto& pt : pts) a << QPointF(x + pt[0] * scale, y + pt[1] * scale);
    p.setPen(QPen(kBlack, 1));
    p.setBrush(kYellow);
    p.drawPolygon(a);
}

// A one-unit pen makes drawRect cover one pixel more than the given width and height. The stand
// therefore ends at row y + 11: drawn at y = 20 it reaches row 31, the last one of the picture.
void Screen(QPainter& p, int x, int y) {
    p.setPen(QPen(kBlack, 1));
    p.setBrush(kSilver);
    p.drawRect(x, y, 11, 8);
    p.setBrush(kTeal);
    p.drawRect(x + 2, y + 2, 7, 4);
    p.setBrush(kGrey);
    p.drawRect(x + 3, y + 9, 5, 2);
}

void Hourglass(QPainter& p, int x, int y, int w, int h) {
    // The minimum keeps the end bars visible on a small glass: height 15 gives 15 / 10 = 1, raised
    // to 2, while height 26 gives 2 by itself.
    const int bar = std::max(2, h / 10);
    QPolygonF glass;
    // The outline runs clockwise from the upper left through a waist two units wide at half
    // height. The divisions by 2.0 keep half units when w or h is odd.
    glass << QPointF(x + 1, y + bar) << QPointF(x + w - 1, y + bar) << QPointF(x + w / 2.0 + 1, y + h / 2.0)
          << QPointF(x + w - 1, y + h - bar) << QPointF(x + 1, y + h - bar) << QPointF(x + w / 2.0 - 1, y + h / 2.0);
    p.setPen(QPen(kBlack, 1));
    p.setBrush(kOlive);
    p.drawPolygon(glass);
    // Sand: a heap below, a little left above.
    QPolygonF top;
    top << QPointF(x + w / 4.0 + 1, y + bar + h / 8.0) << QPointF(x + 3 * w / 4.0 - 1, y + bar + h / 8.0)
        << QPointF(x + w / 2.0, y + h / 2.0);
    QPolygonF heap;
    heap << QPointF(x + w / 2.0, y + h / 2.0 + h / 8.0) << QPointF(x + w - 3, y + h - bar - 1)
         << QPointF(x + 3, y + h - bar - 1);
    // The sand has no outline, as a black line of one unit would swallow most of so small a shape.
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPolygon(top);
    p.drawPolygon(heap);
    p.setPen(QPen(kBlack, 1));
    p.setBrush(kRed);
    // The bars come last to cover the ends of the glass. Their width is w - 1 because the pen adds
    // a pixel, so the whole figure stays within w by h.
    p.drawRect(x, y, w - 1, bar);
    p.drawRect(x, y + h - bar - 1, w - 1, bar);
}

// The heart is text, so it takes its colour from the pen and its size from the font that Draw has
// set on the painter. Anything drawn over the card must be painted after this call.
void Card(QPainter& p, int x, int y, int w, int h) {
    p.setPen(QPen(kBlack, 1));
    p.setBrush(kWhite);
    p.drawRect(x, y, w, h);
    p.setPen(kRed);
    p.drawText(QRect(x + 2, y + 1, w - 2, h / 2), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("\u2665"));
}

// The same curve is stroked twice: yellow 2 wide over red 4 wide leaves a red edge of one unit on
// both sides. The curve bends towards via without passing through it. The brush has to be cleared,
// since drawPath would otherwise fill the open curve with the brush left by Card.
void Swoosh(QPainter& p, QPointF from, QPointF via, QPointF to) {
    QPainterPath path(from);
    path.quadTo(via, to);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(kYellow, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
}

// dir is 1 for an arrow pointing right and -1 for one pointing left; it mirrors the offsets from
// the tip. With the tip at 31 and dir 1 the tail ends at 21, and with the tip at 1 and dir -1 it
// ends at 11, so the two arrows of "cardshift" flank a card spanning 12 to 21.
void GreenArrow(QPainter& p, int tipX, int y, int dir) {
    QPolygonF a;
    a << QPointF(tipX, y) << QPointF(tipX - 5 * dir, y - 5) << QPointF(tipX - 5 * dir, y - 2)
      << QPointF(tipX - 10 * dir, y - 2) << QPointF(tipX - 10 * dir, y + 2) << QPointF(tipX - 5 * dir, y + 2)
      << QPointF(tipX - 5 * dir, y + 5);
    p.setPen(QPen(kBlack, 1));
    p.setBrush(kGreen);
    p.drawPolygon(a);
}

void Hand(QPainter& p) {
    QPainterPath h;
    h.addRoundedRect(QRectF(14, 8, 5, 13), 2, 2);   // the index finger, its tip at 16, 8
    h.addRoundedRect(QRectF(19, 14, 4, 8), 2, 2);
    h.addRoundedRect(QRectF(23, 15, 4, 8), 2, 2);
    h.addRoundedRect(QRectF(9, 16, 5, 7), 2, 2);    // the thumb
    h.addRoundedRect(QRectF(11, 19, 16, 10), 3, 3); // the palm
    p.setPen(QPen(kBlack, 1));
    p.setBrush(kWhite);
    // The parts overlap, for example finger and palm between rows 19 and 21. simplified() merges
    // them into one outline; without it the inner edges would show as black lines, and the path's
    // default odd-even rule would leave the overlaps unfilled.
    p.drawPath(h.simplified());
}

// The picture drawn in its 32 x 32 units, at 32 or (scale 2) 64 pixels.
QImage Draw(const std::function<void(QPainter&)>& paint, int scale = 1) {
    QImage img = Blank(scale);
    QPainter p(&img);
    // The painter is scaled, not the finished image, so paint works in the same units at both
    // sizes and the larger picture gains real detail. Pen widths and the 9-pixel font grow with
    // it: at scale 2 the text is 18 pixels high.
    p.scale(scale, scale);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(9);
    p.setFont(f);
    // Antialiasing is left off for shapes, but text may still come out with soft edges; Harden
    // removes those afterwards.
    paint(p);
    return img;
}

// Every pixel at least half opaque recoloured by colourOf; the rest made fully transparent.
template <class F>
QImage Recolour(const QImage& in, F colourOf) {
    QImage img = in.copy();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Alpha 127 becomes transparent and 128 is kept. Both callers return opaque colours,
            // so the result has no partly transparent pixels.
            img.setPixelColor(x, y, c.alpha() < 128 ? QColor(Qt::transparent) : colourOf(c));
        }
    }
    return img;
}

// The black-and-white twin: the same shape in black, grey and white.
QImage Mono(const QImage& colour) {
    return Recolour(colour, [](const QColor& c) {
        // qGray weighs green most and blue least. Yellow gives 215 and turns white, red gives 87
        // and turns grey, navy gives 20 and turns black.
        const int l = qGray(c.rgb());
        return l < 70 ? kBlack : l < 170 ? kGrey : kWhite;
    });
}

// Keeps the colour images to the palette and to whole pixels.
QImage Harden(const QImage& in) {
    static const QColor palette[] = {kBlack, kWhite, kYellow, kOlive, kRed, kMaroon, kGreen, kDarkGreen,
                                     kGrey, kSilver, kNavy, kBlue, kTeal, QColor(128, 0, 128), QColor(0, 255, 255),
                                     QColor(255, 0, 255)};
    return Recolour(in, [](const QColor& c) {
        int best = 0;
        long bestD = 1L << 40;
        // The bound must match the number of palette entries, so change both together.
        for (int i = 0; i < 16; ++i) {
            const long dr = c.red() - palette[i].red(), dg = c.green() - palette[i].green(),
                       db = c.blue() - palette[i].blue();
            // Squared distance in RGB is enough for comparing and needs no root. A pixel of (200,
            // 200, 200) is 192 away from silver and 9075 from white, so it becomes silver.
            const long d = dr * dr + dg * dg + db * db;
            // The strict comparison lets the earlier palette entry win a tie.
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        return palette[best];
    });
}

// The game's icon on a 256 grid: a blue card back fanned behind the ace of hearts.
QByteArray GameIconSvg() {
    // The delimiter "svg" is needed because the text itself contains a closing bracket followed by
    // a quote, in the rotate attributes, which would end a plain raw string. The XML declaration
    // must stay the very first characters, so no line break may go before it. Each card is drawn
    // around its group's origin, so rotate turns it about its own centre, and the later group
    // covers the earlier one.
    return QByteArray(R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Rev Orari</title>
  <g transform="translate(94 130) rotate(-14)">
    <rect x="-60" y="-88" width="120" height="176" rx="14" fill="#1d2e7a" stroke="#0b0f24" stroke-width="7"/>
    <rect x="-44" y="-72" width="88" height="144" rx="6" fill="none" stroke="#c8ccd8" stroke-width="6"/>
    <path d="M0 -48 L28 0 L0 48 L-28 0 Z" fill="#c8ccd8"/>
    <path d="M0 -26 L15 0 L0 26 L-15 0 Z" fill="#1d2e7a"/>
  </g>
  <g transform="translate(162 126) rotate(12)">
    <rect x="-60" y="-88" width="120" height="176" rx="14" fill="#fdfdf8" stroke="#0b0f24" stroke-width="7"/>
    <path d="M0 44 C-12 32 -54 6 -54 -20 C-54 -40 -38 -52 -24 -52 C-12 -52 -4 -44 0 -34
             C4 -44 12 -52 24 -52 C38 -52 54 -40 54 -20 C54 6 12 32 0 44 Z" fill="#d4141c"/>
    <path d="M-40 -54 L-33 -72 L-26 -54 M-37.5 -60 L-28.5 -60" fill="none" stroke="#d4141c" stroke-width="5"
          stroke-linecap="round" stroke-linejoin="round"/>
  </g>
</svg>
)svg");
}

// The drawing is rendered afresh for the requested size instead of being shrunk from a larger
// picture. Soft edges are wanted here, so the result does not go through Harden. Painting happens
// in the premultiplied format, which blends faster, and is converted once the painter has ended.
QImage RenderSvg(const QByteArray& svg, int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Creates the parent folders first. A failed open and a short write are both reported on stderr
// and returned as false, which main turns into its exit code.
bool WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size()) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    // This must come before the application object, which picks its platform plugin while it is
    // constructed. It lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, because Qt removes the options it knows from
    // argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: drawimages ASSETS_DIR [ICON_THEME_DIR]\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(root + "/cursors");
    QDir().mkpath(root + "/icons");

    struct Item {
        const char* name;
        std::function<void(QPainter&)> paint;
    };
    // Each of the ten entries yields four files: colour and black-and-white, both at two sizes.
    // Within an entry the later calls paint over the earlier ones, so a swoosh lies on top of its
    // card.
    const Item items[] = {
        {"mousepoint", [](QPainter& p) { Arrow(p, 11, 6); }},
        {"pointonline", [](QPainter& p) { Arrow(p, 5, 3); Screen(p, 17, 19); }},
        {"pointwait", [](QPainter& p) { Arrow(p, 5, 3); Hourglass(p, 19, 3, 10, 15); }},
        {"pwonline", [](QPainter& p) { Arrow(p, 5, 3); Hourglass(p, 19, 3, 10, 15); Screen(p, 17, 20); }},
        {"mousewait", [](QPainter& p) { Hourglass(p, 8, 3, 17, 26); }},
        {"hand", [](QPainter& p) { Hand(p); }},
        {"carddrop", [](QPainter& p) { Card(p, 11, 12, 14, 18); Swoosh(p, {2, 2}, {14, 2}, {17, 17}); }},
        {"carddiscard", [](QPainter& p) { Card(p, 7, 12, 14, 18); Swoosh(p, {15, 17}, {18, 3}, {30, 2}); }},
        {"cardshift", [](QPainter& p) { Card(p, 12, 7, 9, 16); GreenArrow(p, 1, 15, -1); GreenArrow(p, 31, 15, 1); }},
        {"cardnodrop",
         [](QPainter& p) {
             Card(p, 9, 9, 14, 18);
             Swoosh(p, {1, 1}, {9, 1}, {11, 11});
             // The cross comes last so that it covers card and swoosh. Its lines meet at (16, 18),
             // the centre of the card.
             p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(5, 7, 27, 29);
             p.drawLine(27, 7, 5, 29);
         }},
    };
    bool ok = true;
    for (const Item& it : items) {
        for (int scale : {1, 2}) {
            // Hardening first means that Mono sees pixels that are either opaque or fully
            // transparent, so both versions have exactly the same shape.
            const QImage colour = Harden(Draw(it.paint, scale));
            const QString end = scale == 1 ? ".png" : "@2x.png";
            // The compound assignment still calls SavePng after an earlier failure, so one bad
            // file does not stop the others.
            ok &= SavePng(colour, root + "/cursors/" + it.name + end);
            ok &= SavePng(Mono(colour), root + "/cursors/bw" + it.name + end);
        }
    }
    // The box's icon: the word Gin in green on a dark figure.
    const auto dialogIcon = [](QPainter& p) {
        p.setPen(QPen(kBlack, 1));
        p.setBrush(kNavy);
        // Head before shoulders: they overlap between rows 11 and 13, and the shoulders should
        // cover the chin.
        p.drawEllipse(QRect(9, 1, 13, 12));          // head
        p.drawRoundedRect(QRect(3, 11, 26, 20), 6, 6);  // shoulders
        // Replaces the smaller font that Draw has set, for this picture alone.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kGreen);
        p.drawText(QRect(2, 14, 28, 16), Qt::AlignCenter, QStringLiteral("Gin"));
    };
    ok &= SavePng(Harden(Draw(dialogIcon)), root + "/icons/dialog.png");
    ok &= SavePng(Harden(Draw(dialogIcon, 2)), root + "/icons/dialog@2x.png");
    // The game's own icon, for the window, and for the desktop at its sizes when a theme folder is given.
    const QByteArray svg = GameIconSvg();
    ok &= SavePng(RenderSvg(svg, 32), root + "/icons/game.png");
    if (argc > 2) {
        const QString theme = QString::fromLocal8Bit(argv[2]) + "/hicolor/";
        const QString name = "/apps/net.velmorand.Tavoline";
        ok &= WriteFile(theme + "scalable" + name + ".svg", svg);
        // One arg() call fills both places of "%1x%1", so 48 gives the folder "48x48".
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            ok &= SavePng(RenderSvg(svg, size), theme + QStringLiteral("%1x%1").arg(size) + name + ".png");
    }
    // 0 means that all files were saved, 1 that at least one failed; 2 is kept for wrong usage.
    return ok ? 0 : 1;
}
