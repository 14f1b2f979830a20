// Draws the table's pictures: the wood table and the green cloth mat (both tile without a seam) and the status
// bar's button art (three grids of 5 x 11 square cells of 27, 20 and 15 pixels on one uniform key colour).
// Usage: drawtable ASSETS_DIR   (writes ASSETS_DIR/Effects/Mahogany.png, ASSETS_DIR/Effects/GreenCloth.png and
// ASSETS_DIR/Cards/allbutts.png, and each again at twice the size as <name>@2x.png for screens scaled above 100 %)
#include "../common/savepng.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace {
constexpr double kPi = 3.14159265358979323846;

// A fixed hash of a lattice point: the same pictures on every machine.
double Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, which the mixing relies on; signed overflow would
    // be undefined. The seed gives each layer of noise its own values.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits are scaled to 0 to 1, both ends included.
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// Value noise on a lattice of period cells across the tile, so that the noise wraps at the tile's edges.
double Noise(double u, double v, int period, int seed) {
    // The four lattice points around (u, v) are hashed and blended, so the result stays within 0
    // to 1. With period 4 and u = 0.9, x is 3.6: the left column is 3 and the right one is 4,
    // which wraps to column 0, the one used at u = 0.
    const double x = u * period, y = v * period;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    // The second modulo is for negative indices, as C++ keeps the sign of the remainder: for -1
    // and period 4 it gives 3.
    auto at = [&](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    // This easing curve is flat at 0 and 1, so neighbouring cells join without a visible crease.
    // Plain linear blending would show the lattice.
    auto s = [](double t) { return t * t * (3 - 2 * t); };
    const double a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    // Blends along x on the upper and the lower row, then between the two rows by s(fy).
    return (a + (b - a) * s(fx)) + ((c + (d - c) * s(fx)) - (a + (b - a) * s(fx))) * s(fy);
}

QRgb Mix(QRgb a, QRgb b, double t) {
    // Clamping keeps the channels between those of a and b, so callers may pass a t slightly out
    // of range. The casts below cut off the fraction.
    t = std::clamp(t, 0.0, 1.0);
    return qRgb(static_cast<int>(qRed(a) + (qRed(b) - qRed(a)) * t),
                static_cast<int>(qGreen(a) + (qGreen(b) - qGreen(a)) * t),
                static_cast<int>(qBlue(a) + (qBlue(b) - qBlue(a)) * t));
}

// Mahogany boards: horizontal grain that wanders with wrapped noise, darker seams between boards. k: device
// pixels per pixel of the picture.
QImage Mahogany(int k) {
    // The picture is 192 rows high, which is exactly four boards of 48, so the board pattern meets
    // itself at the tile's edge. Positions are taken as fractions of the tile, so both sizes
    // sample the same grain.
    const int w = 256 * k, h = 192 * k;
    QImage img(w, h, QImage::Format_RGB32);
    const QRgb dark = qRgb(74, 27, 16), mid = qRgb(112, 43, 24), light = qRgb(140, 62, 34);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            const double wander = 0.55 * Noise(u, v, 4, 7) + 0.25 * Noise(u, v, 8, 11);
            // The 24 must stay a whole number: the sine then completes whole waves down the tile
            // and has the same phase at top and bottom. One wave is 192 / 24 = 8 rows, and wander,
            // at most 0.8, shifts it by up to 2.4 waves.
            const double grain = 0.5 + 0.5 * std::sin(2 * kPi * (v * 24 + wander * 3.0));
            const double fine = Noise(u, v * 0.25, 64, 3) * 0.35 + Noise(u, v, 32, 5) * 0.25;
            // fine is at most 0.6, so t runs from 0.25 to 0.25 + 0.45 + 0.3 = 1. Squaring grain
            // narrows the light streaks.
            double t = 0.25 + 0.45 * grain * grain + fine * 0.5;
            // Two ramps meet at mid: t = 0.25 is halfway from dark to mid, t = 0.5 is mid itself
            // and t = 1 is light.
            QRgb c = t < 0.5 ? Mix(dark, mid, t * 2) : Mix(mid, light, (t - 0.5) * 2);
            // y / k is evaluated first and turns device rows into picture rows, so the seam keeps
            // its relative thickness. At k = 2 the device rows 96 and 97 both give picture row 48
            // and are darkened; the next picture row gets a light edge.
            if (y / k % 48 == 0) c = Mix(c, qRgb(40, 14, 8), 0.7);  // board seam
            else if (y / k % 48 == 1) c = Mix(c, light, 0.25);
            img.setPixel(x, y, c);
        }
    }
    return img;
}

// Green cloth: fine fibres of wrapped noise over one green.
QImage GreenCloth(int k) {
    const int w = 256 * k, h = 256 * k;
    QImage img(w, h, QImage::Format_RGB32);
    const QRgb base = qRgb(22, 112, 52), dark = qRgb(14, 92, 42), light = qRgb(34, 128, 64);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            // Mostly fibre-fine grain; the coarse shading is faint, so no motif repeats across the mat.
            const double n = 0.45 * Hash(x, y, 31) + 0.3 * Noise(u, v, 128, 21) + 0.17 * Noise(u, v, 64, 23) +
                             0.08 * Noise(u, v, 16, 29);
            // Centres the noise on the base colour and limits t to -0.75 to 0.75, so pure dark or
            // light is not reached. n = 0.3 gives t = -0.3, which is 30 percent of the way to
            // dark.
            const double t = (n - 0.5) * 1.5;
            img.setPixel(x, y, t < 0 ? Mix(base, dark, -t) : Mix(base, light, t));
        }
    }
    return img;
}

// ---- Button art ----

const QColor kKey(192, 192, 192);  // the art's background, read back by the bar at (grid x + 2, 2)
// None of these equals kKey, and a new colour must not either, or its pixels would be swapped
// along with the background.
const QColor kInk(0, 0, 0), kBlue(0, 0, 200), kRed(200, 0, 0), kGreen(0, 150, 0), kYellow(255, 220, 0),
    kGrey(128, 128, 128), kWhite(255, 255, 255), kOrange(230, 120, 0), kNavy(0, 0, 128);

// Every icon is drawn in a 100 x 100 design square, scaled to the icon side, without smoothing (the bar swaps
// the key colour pixel by pixel, so no pixel may blend with it).
using Icon = std::function<void(QPainter&)>;

// Without a pen a shape keeps exactly its given size. Fill and Ink each set both pen and brush, so
// a drawing step does not depend on what the previous one left behind.
void Fill(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}
// width is in design units and shrinks with the icon. The empty brush keeps open paths from being
// filled, and the square caps reach half the width beyond the ends.
void Ink(QPainter& p, const QColor& c, double width) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
}

// Uses whatever pen and brush are set, so callers call Fill first.
void Triangle(QPainter& p, double x1, double y1, double x2, double y2, double x3, double y3) {
    p.drawPolygon(QPolygonF({QPointF(x1, y1), QPointF(x2, y2), QPointF(x3, y3)}));
}

// A curved arrow pointing left: the undo mark.
void UndoArrow(QPainter& p, const QColor& c) {
    Ink(p, c, 14);
    QPainterPath arc;
    arc.moveTo(34, 40);
    arc.cubicTo(60, 22, 92, 36, 86, 66);
    arc.cubicTo(82, 82, 66, 88, 50, 86);
    p.drawPath(arc);
    Fill(p, c);
    // The head is drawn after the arc to cover its blunt starting end near (34, 40).
    Triangle(p, 10, 42, 42, 16, 44, 62);
}

// The pen adds 3 units on each side, so a card covers 36 x 50 units. Three of them at x = 4, 35
// and 66 reach from 1 to 99 and just fit the design square, their borders overlapping slightly.
void SmallCard(QPainter& p, double x, double y, const QColor& mark) {
    p.setPen(QPen(kInk, 6));
    p.setBrush(kWhite);
    p.drawRect(QRectF(x, y, 30, 44));
    Fill(p, mark);
    p.drawRect(QRectF(x + 9, y + 14, 12, 16));
}

// The three bars differ in height but all end at y = 90: 62 + 28, 38 + 52 and 12 + 78.
void ValueBars(QPainter& p) {
    Fill(p, kNavy);
    p.drawRect(QRectF(10, 62, 20, 28));
    p.drawRect(QRectF(40, 38, 20, 52));
    p.drawRect(QRectF(70, 12, 20, 78));
}

// One suit per quarter, each built from simple filled shapes that overlap without outlines and so
// read as one. It is a plain function, as is ValueBars, so that Locked can take either by pointer.
void SuitMarks(QPainter& p) {
    Fill(p, kRed);
    p.drawPolygon(QPolygonF({QPointF(28, 6), QPointF(48, 28), QPointF(28, 50), QPointF(8, 28)}));
    Fill(p, kInk);
    p.drawEllipse(QRectF(56, 8, 20, 20));
    p.drawEllipse(QRectF(70, 26, 20, 20));
    p.drawEllipse(QRectF(48, 26, 20, 20));
    p.drawRect(QRectF(65, 36, 6, 16));
    Fill(p, kRed);
    p.drawEllipse(QRectF(8, 56, 22, 22));
    p.drawEllipse(QRectF(28, 56, 22, 22));
    Triangle(p, 8, 70, 50, 70, 29, 94);
    Fill(p, kInk);
    Triangle(p, 72, 52, 94, 80, 50, 80);
    p.drawRect(QRectF(69, 78, 6, 14));
}

void Padlock(QPainter& p) {
    Ink(p, kInk, 8);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
    // the upper half of the ellipse. Its ends lie at y = 61, where the body drawn next covers
    // them.
    p.drawArc(QRectF(58, 46, 28, 30), 0, 180 * 16);
    Fill(p, kYellow);
    p.setPen(QPen(kInk, 5));
    p.drawRect(QRectF(52, 62, 42, 32));
}

// A sort icon drawn small with the padlock over it.
void Locked(QPainter& p, void (*icon)(QPainter&)) {
    // The saved state confines the scaling to the icon, which shrinks to the upper left 60 x 60
    // units. Without the restore the padlock would shrink as well.
    p.save();
    p.scale(0.6, 0.6);
    icon(p);
    p.restore();
    Padlock(p);
}

// phase swaps the colours of the inner and outer arcs, which gives two pictures of the same
// antenna with the green in a different place. Lamp and arcs share the centre (50, 36).
void Antenna(QPainter& p, bool phase) {
    Fill(p, kInk);
    Triangle(p, 50, 40, 36, 94, 64, 94);
    Fill(p, kRed);
    p.drawEllipse(QRectF(42, 28, 16, 16));
    Ink(p, phase ? kGreen : kGrey, 7);
    p.drawArc(QRectF(26, 12, 48, 48), 30 * 16, 120 * 16);
    p.drawArc(QRectF(26, 12, 48, 48), 210 * 16, 120 * 16);
    Ink(p, phase ? kGrey : kGreen, 7);
    p.drawArc(QRectF(10, -4, 80, 80), 35 * 16, 110 * 16);
    p.drawArc(QRectF(10, -4, 80, 80), 215 * 16, 110 * 16);
}

void Step(QPainter& p, const QColor& c) {
    Fill(p, c);
    Triangle(p, 14, 14, 14, 86, 66, 50);
    p.drawRect(QRectF(70, 14, 16, 72));
}

// Returns null for a cell without an icon, which the caller must check. The icons are static, so
// the returned pointer stays valid after the call, and they are built once on the first call.
const Icon* IconAt(int row, int column) {
    static const Icon assist = [](QPainter& p) {
        Ink(p, kBlue, 16);
        QPainterPath q;
        q.moveTo(26, 34);
        q.cubicTo(26, 6, 76, 6, 74, 34);
        q.cubicTo(72, 52, 50, 50, 50, 68);
        p.drawPath(q);
        Fill(p, kBlue);
        p.drawRect(QRectF(42, 80, 16, 16));
    };
    static const Icon hint = [](QPainter& p) {
        p.setPen(QPen(kInk, 6));
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(20, 6, 60, 60));
        Fill(p, kGrey);
        p.drawRect(QRectF(34, 66, 32, 14));
        Fill(p, kInk);
        p.drawRect(QRectF(38, 84, 24, 10));
    };
    // This icon fills the first cell of each grid, where the key colour is read back, so its upper
    // left corner has to stay empty. In the 27-pixel cell at normal size the pixel read lies about
    // 6 design units in, before the arrow begins.
    static const Icon undo = [](QPainter& p) { UndoArrow(p, kBlue); };
    static const Icon noUndo = [](QPainter& p) { UndoArrow(p, kGrey); };
    static const Icon align = [](QPainter& p) {
        SmallCard(p, 4, 28, kRed);
        SmallCard(p, 35, 28, kInk);
        SmallCard(p, 66, 28, kRed);
    };
    static const Icon stagger = [](QPainter& p) {
        SmallCard(p, 4, 8, kRed);
        SmallCard(p, 35, 28, kInk);
        SmallCard(p, 66, 48, kRed);
    };
    static const Icon hostA = [](QPainter& p) { Antenna(p, true); };
    static const Icon hostB = [](QPainter& p) { Antenna(p, false); };
    static const Icon byValue = [](QPainter& p) { ValueBars(p); };
    static const Icon bySuit = [](QPainter& p) { SuitMarks(p); };
    static const Icon stepAsked = [](QPainter& p) { Step(p, kOrange); };
    static const Icon lockedSuits = [](QPainter& p) { Locked(p, SuitMarks); };
    static const Icon lockedValues = [](QPainter& p) { Locked(p, ValueBars); };
    static const Icon chat = [](QPainter& p) {
        p.setPen(QPen(kInk, 6));
        p.setBrush(kWhite);
        p.drawRoundedRect(QRectF(6, 10, 88, 58), 14, 14);
        // The white tail also wipes out the part of the bubble's lower border that it crosses. The
        // two lines below then redraw just the tail's slanting sides, leaving bubble and tail open
        // to each other.
        Fill(p, kWhite);
        Triangle(p, 24, 60, 22, 92, 50, 62);
        Ink(p, kInk, 6);
        p.drawLine(QPointF(24, 64), QPointF(22, 92));
        p.drawLine(QPointF(22, 92), QPointF(50, 66));
        Fill(p, kNavy);
        for (int i = 0; i < 3; ++i) p.drawRect(QRectF(24 + i * 20, 34, 12, 12));
    };
    static const Icon stepIcon = [](QPainter& p) { Step(p, kGreen); };
    static const Icon slower = [](QPainter& p) {
        Fill(p, kNavy);
        Triangle(p, 50, 14, 50, 86, 6, 50);
        Triangle(p, 94, 14, 94, 86, 50, 50);
    };
    static const Icon pause = [](QPainter& p) {
        Fill(p, kNavy);
        p.drawRect(QRectF(20, 12, 22, 76));
        p.drawRect(QRectF(58, 12, 22, 76));
    };
    static const Icon stop = [](QPainter& p) {
        Fill(p, kRed);
        p.drawRect(QRectF(14, 14, 72, 72));
    };
    static const Icon run = [](QPainter& p) {
        Fill(p, kGreen);
        Triangle(p, 18, 10, 18, 90, 88, 50);
    };
    static const Icon faster = [](QPainter& p) {
        Fill(p, kNavy);
        Triangle(p, 6, 14, 6, 86, 50, 50);
        Triangle(p, 50, 14, 50, 86, 94, 50);
    };
    // The block at the lower left sets this icon and the next apart from the plain undo arrows;
    // between the two only the arrow's colour differs.
    static const Icon undoTurnReturn = [](QPainter& p) {
        UndoArrow(p, kGreen);
        Fill(p, kGreen);
        p.drawRect(QRectF(4, 74, 30, 22));
    };
    static const Icon undoTurnSaving = [](QPainter& p) {
        UndoArrow(p, kGrey);
        Fill(p, kGreen);
        p.drawRect(QRectF(4, 74, 30, 22));
    };
    struct Entry {
        int row, column;
        const Icon* icon;
    };
    // Row and column fix the place in all three grids, so moving an entry moves its picture in the
    // finished art. Rows 6 to 9 have no entries.
    static const Entry table[] = {
        {0, 0, &undo},          {0, 1, &hint},         {0, 2, &assist},      {0, 3, &noUndo},
        {1, 0, &align},         {1, 1, &stagger},      {1, 4, &hostA},       {2, 4, &hostB},
        {2, 0, &byValue},       {2, 1, &bySuit},       {3, 4, &stepAsked},   {4, 0, &lockedSuits},
        {4, 1, &lockedValues},  {4, 3, &chat},         {4, 4, &stepIcon},    {5, 0, &slower},
        {5, 1, &pause},         {5, 2, &stop},         {5, 3, &run},         {5, 4, &faster},
        {10, 0, &undoTurnReturn}, {10, 1, &undoTurnSaving},
    };
    for (const Entry& e : table)
        if (e.row == row && e.column == column) return e.icon;
    return nullptr;
}

QImage ButtonArt(int k) {
    // The size follows from the grids: 235 + 5 * 15 = 310 wide, and 11 * 27 = 297 high for the
    // largest cells.
    QImage img(310 * k, 297 * k, QImage::Format_RGB32);
    img.fill(kKey);
    struct Grid {
        int x, cell, icon;
    };
    // Each grid starts where the one before ends: 5 * 27 = 135 and 135 + 5 * 20 = 235. An icon is
    // two pixels smaller than its cell, which leaves a border of one pixel all round.
    const Grid grids[] = {{0, 27, 25}, {135, 20, 18}, {235, 15, 13}};
    for (const Grid& g : grids) {
        for (int row = 0; row < 11; ++row) {
            for (int column = 0; column < 5; ++column) {
                const Icon* icon = IconAt(row, column);
                // An empty cell simply keeps the key colour from the fill above.
                if (!icon) continue;
                // The bar shows the icon's side less one row and column at most: the design keeps a margin.
                QImage cell(k * g.icon, k * g.icon, QImage::Format_RGB32);
                // Drawing into a separate image clips the icon to its own square. Antenna's outer
                // arc, for one, rises above the design square and would otherwise run into the
                // cell above.
                cell.fill(kKey);
                QPainter p(&cell);
                p.setRenderHint(QPainter::Antialiasing, false);
                const double side = k * (g.icon - 1);
                p.scale(side / 100.0, side / 100.0);
                (*icon)(p);
                p.end();
                QPainter out(&img);
                // Row 5, column 2 of the 20-pixel grid lands at x = 135 + 2 * 20 + 1 = 176 and y =
                // 5 * 20 + 1 = 101; at k = 2 both double.
                out.drawImage(k * (g.x + column * g.cell + 1), k * (row * g.cell + 1), cell);
            }
        }
    }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: drawtable ASSETS_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (int k : {1, 2}) {
        const QString suffix = k == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
        // SavePng stands before && ok so that it is called even after a failure; the other way
        // round, the first failure would skip all later pictures.
        ok = SavePng(Mahogany(k), dir + "/Effects/Mahogany" + suffix) && ok;
        ok = SavePng(GreenCloth(k), dir + "/Effects/GreenCloth" + suffix) && ok;
        ok = SavePng(ButtonArt(k), dir + "/Cards/allbutts" + suffix) && ok;
    }
    // 1 tells the calling build or script that at least one picture was not saved, as opposed to 2
    // for a missing argument.
    return ok ? 0 : 1;
}
