// Draws the toolbar's 53 button pictures as one strip of 16 x 16 cells (and the same at twice the size for
// high-density screens). Each picture is drawn in a 16-unit square, so both strips come from one drawing.
// Usage: drawtoolbar ASSETS_DIR   (writes ASSETS_DIR/icons/toolbar.png and toolbar@2x.png)
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {
// Builds a table of drawing functions, then paints that table twice at two cell sizes and saves
// each result as a PNG. The small shape helpers set the pen and brush they need themselves,
// because most of them leave both changed for whatever is drawn next. Pictures combines them into
// one function per index, and DrawStrip moves, scales and clips the painter for a cell before
// calling the function, then restores the painter so nothing leaks into the next cell. Shapes are
// painted in order, later over earlier, so the order of calls inside a picture is part of its
// look.
constexpr int kCount = 53;

// The set's palette: one outline colour, flat fills.
const QColor kInk(40, 44, 52), kWhite(255, 255, 255), kPaper(250, 248, 240), kRed(206, 40, 40),
    kDarkRed(150, 24, 24), kBlue(44, 102, 196), kLightBlue(120, 170, 230), kGreen(46, 150, 64),
    kLightGreen(120, 200, 120), kGold(236, 184, 36), kGrey(130, 134, 142), kSilver(200, 204, 210),
    kBrown(150, 96, 48), kTan(210, 160, 100), kTeal(24, 128, 128), kPurple(130, 70, 170), kOrange(236, 128, 32),
    kSkin(244, 200, 160);

// The width is in picture units and grows with the painter's scale: 1.0 is one pixel in the small
// strip and two in the large one.
QPen Ink(double w = 1.0) { return QPen(kInk, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Callers mostly place edges on half units, because a stroke is centred on its edge: a one-unit
// line at 2.5 covers 2 to 3, a whole pixel in the small strip, and stays crisp under antialiasing.
void Card(QPainter& p, QRectF r, const QColor& fill = kPaper) {
    p.setPen(Ink());
    p.setBrush(fill);
    p.drawRoundedRect(r, 1.2, 1.2);
}

// Two mirrored curves run from the bottom point up to the notch and back. The point c lies between
// them: with c.y 8.5 and s 5.6 the bottom is at 13.54 and the notch at 6.54. There is no outline,
// so the fill alone gives the shape.
void Heart(QPainter& p, QPointF c, double s, const QColor& fill = kRed) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() + s * 0.9);
    path.cubicTo(c.x() - s * 1.4, c.y() - s * 0.1, c.x() - s * 0.6, c.y() - s * 1.1, c.x(), c.y() - s * 0.35);
    path.cubicTo(c.x() + s * 0.6, c.y() - s * 1.1, c.x() + s * 1.4, c.y() - s * 0.1, c.x(), c.y() + s * 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

// Starts at the top point, goes down the right lobe to the narrow neck, round the flared foot and
// back up the left side. With c.y 7 and s 5.6 it spans from 1.4 to 13.16, so it reaches a little
// further below c than above.
void Spade(QPainter& p, QPointF c, double s, const QColor& fill = kInk) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() - s);
    path.cubicTo(c.x() + s * 1.4, c.y() + s * 0.1, c.x() + s * 0.6, c.y() + s * 1.0, c.x() + s * 0.05, c.y() + s * 0.35);
    path.lineTo(c.x() + s * 0.35, c.y() + s * 1.1);
    path.lineTo(c.x() - s * 0.35, c.y() + s * 1.1);
    path.lineTo(c.x() - s * 0.05, c.y() + s * 0.35);
    path.cubicTo(c.x() - s * 0.6, c.y() + s * 1.0, c.x() - s * 1.4, c.y() + s * 0.1, c.x(), c.y() - s);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

// Draws text in device pixels instead of scaled units, so the font is requested at its real size.
// The scale is read from m11, which equals the scale only while the painter is not rotated; do not
// call this inside a rotated block. The save and restore also keep the caller's pen and font.
void Letter(QPainter& p, QRectF r, const QString& text, const QColor& colour, double size, bool bold = true) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel sizes are whole numbers and must be above zero, hence the rounding and the floor of 1.
    // A size of 4.5 becomes 5 in the small strip and 9 in the large one.
    f.setPixelSize(std::max(1, int(std::lround(size * p.transform().m11()))));
    f.setBold(bold);
    p.save();
    // The box has to be mapped before the transform is reset, or the text would land in the first
    // cell at the small size.
    const QRectF box = p.transform().mapRect(r);
    p.resetTransform();
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

void Disc(QPainter& p, QPointF c, double r, const QColor& fill) {
    p.setPen(Ink());
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
}

// Walks round the circle in 16 equal steps, alternating between the tooth radius r and the valley
// radius 0.72 r. A step ends at the angle where the next begins, so the line joining them is the
// straight flank of a tooth. For r 3.6 the valleys are at about 2.59 and the hole has radius 1.08.
void Gear(QPainter& p, QPointF c, double r, const QColor& fill = kGrey) {
    QPainterPath path;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
        const double rr = (i % 2 == 0) ? r : r * 0.72;
        QPointF p0(c.x() + rr * std::cos(a0), c.y() + rr * std::sin(a0));
        QPointF p1(c.x() + rr * std::cos(a1), c.y() + rr * std::sin(a1));
        if (i == 0) path.moveTo(p0);
        else path.lineTo(p0);
        path.lineTo(p1);
    }
    path.closeSubpath();
    path.addEllipse(c, r * 0.3, r * 0.3);
    // Odd-even filling leaves the inner ellipse open, since a point in it lies inside two
    // outlines; what was painted below shows through.
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(Ink(0.8));
    p.setBrush(fill);
    p.drawPath(path);
}

// The mark of a preferences page: a small cog in the lower right corner.
void Badge(QPainter& p) {
    // The nearly opaque white disc separates the cog from the subject under it. It reaches 12 +
    // 4.2 = 16.2, so the cell's clip trims its right and bottom edges.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QPointF(12, 12), 4.2, 4.2);
    Gear(p, QPointF(12, 12), 3.6, kGold);
}

// The foot hangs below r: it ends 2 units under r.bottom(), plus half the outline. Leave 2.5 units
// free there; a bottom of 13.5 just fits the 16-unit cell.
void Monitor(QPainter& p, QRectF r, const QColor& screen = kLightBlue) {
    p.setPen(Ink());
    p.setBrush(kSilver);
    p.drawRect(QRectF(r.x() + r.width() / 2 - 1.5, r.bottom() - 0.5, 3, 1.5));
    p.drawRect(QRectF(r.x() + r.width() / 2 - 3, r.bottom() + 1, 6, 1));
    // Drawn after the neck so that the case covers the neck's upper edge. The case is one unit
    // shorter than r, which is why the screen below takes 4 off the height but 3 off the width to
    // keep an even 1.5 margin.
    p.drawRoundedRect(QRectF(r.x(), r.y(), r.width(), r.height() - 1), 0.8, 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(screen);
    p.drawRect(QRectF(r.x() + 1.5, r.y() + 1.5, r.width() - 3, r.height() - 4));
}

// The figure reaches from 3.1 s above the given point to 6.5 s below it and is 9 s wide, not
// counting the outline, whose width does not follow s. The head is painted last so that it
// overlaps the shoulders.
void Person(QPainter& p, QPointF at, double s, const QColor& shirt) {
    p.setPen(Ink());
    p.setBrush(shirt);
    QPainterPath body;
    body.moveTo(at.x() - 4.5 * s, at.y() + 6.5 * s);
    body.cubicTo(at.x() - 4.5 * s, at.y() + 1.5 * s, at.x() + 4.5 * s, at.y() + 1.5 * s, at.x() + 4.5 * s,
                 at.y() + 6.5 * s);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(kSkin);
    p.drawEllipse(QPointF(at.x(), at.y() - 0.5 * s), 2.6 * s, 2.6 * s);
}

// Stem and flag come first so that the filled note head hides the lower end of the stem. Only
// lengths follow s; the line widths stay fixed.
void Note(QPainter& p, QPointF at, double s = 1.0) {
    p.setPen(Ink(1.2));
    p.drawLine(QPointF(at.x() + 2.6 * s, at.y() + 4 * s), QPointF(at.x() + 2.6 * s, at.y() - 6 * s));
    p.drawLine(QPointF(at.x() + 2.6 * s, at.y() - 6 * s), QPointF(at.x() + 6 * s, at.y() - 4 * s));
    p.setPen(Ink());
    p.setBrush(kBlue);
    p.save();
    // Moving the origin to the centre of the head before rotating makes the ellipse tilt in place
    // instead of swinging around the cell's corner.
    p.translate(at.x(), at.y() + 4.5 * s);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 2.8 * s, 2.0 * s);
    p.restore();
}

void Speaker(QPainter& p, bool waves) {
    QPolygonF cone;
    cone << QPointF(2, 6) << QPointF(5, 6) << QPointF(9, 2.5) << QPointF(9, 13.5) << QPointF(5, 10)
         << QPointF(2, 10);
    p.setPen(Ink());
    p.setBrush(kSilver);
    p.drawPolygon(cone);
    if (!waves) return;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue, 1.2, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock. From -50
    // over a span of 100 the arc lies evenly above and below the axis at y 8, which is also the
    // middle of the cone.
    p.drawArc(QRectF(7.5, 5, 5, 6), -50 * 16, 100 * 16);
    p.drawArc(QRectF(7.5, 2.5, 8, 11), -50 * 16, 100 * 16);
}

// The tail goes 3.5 units below r, so the default rectangle with its bottom at 11 ends at 14.5.
// Keep that room when passing another rectangle.
void Bubble(QPainter& p, QRectF r = QRectF(1.5, 2, 13, 9)) {
    QPainterPath path;
    path.addRoundedRect(r, 3, 3);
    QPolygonF tail;
    tail << QPointF(r.x() + 3, r.bottom() - 1) << QPointF(r.x() + 2.5, r.bottom() + 3.5)
         << QPointF(r.x() + 7, r.bottom() - 0.5);
    QPainterPath t;
    t.addPolygon(tail);
    // Merging the two shapes gives one outline around both; drawn separately, a line would cross
    // the place where the tail joins the bubble.
    path = path.united(t);
    p.setPen(Ink());
    p.setBrush(kWhite);
    p.drawPath(path);
    p.setPen(QPen(kGrey, 1));
    p.drawLine(QPointF(r.x() + 3, r.y() + 3), QPointF(r.right() - 3, r.y() + 3));
    p.drawLine(QPointF(r.x() + 3, r.y() + 5.5), QPointF(r.right() - 5, r.y() + 5.5));
}

void Mic(QPainter& p) {
    p.setPen(Ink());
    p.setBrush(kSilver);
    p.drawRoundedRect(QRectF(5.5, 1.5, 5, 8), 2.5, 2.5);
    p.setPen(QPen(kGrey, 0.8));
    for (double y : {3.5, 5.5, 7.5}) p.drawLine(QPointF(6.5, y), QPointF(9.5, y));
    p.setPen(Ink());
    p.setBrush(Qt::NoBrush);
    // Half a turn from nine o'clock through six gives the cradle under the microphone. Its lowest
    // point is at y 12, where the stand begins.
    p.drawArc(QRectF(3.5, 4, 9, 8), 180 * 16, 180 * 16);
    p.drawLine(QPointF(8, 12), QPointF(8, 14));
    p.drawLine(QPointF(5.5, 14.5), QPointF(10.5, 14.5));
}

void Globe(QPainter& p, QPointF c, double r) {
    Disc(p, c, r, kLightBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kLightGreen);
    p.drawEllipse(QPointF(c.x() - r * 0.35, c.y() - r * 0.25), r * 0.4, r * 0.3);
    p.drawEllipse(QPointF(c.x() + r * 0.3, c.y() + r * 0.35), r * 0.35, r * 0.3);
    p.setPen(QPen(kBlue, 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.setPen(Ink());
    // The rim is stroked a second time because the blue lines run right up to it and would
    // otherwise show on top.
    p.drawEllipse(c, r, r);
}

// The angle is taken with y pointing down, so 0 points right, 90 down and -90 up. The size is the
// length of the slanted sides, which lie 0.5 radians either side of the axis; size 4 makes a head
// about 3.5 units deep.
void ArrowHead(QPainter& p, QPointF tip, double angleDeg, double size, const QColor& colour) {
    const double a = angleDeg * M_PI / 180.0;
    QPolygonF head;
    head << tip << QPointF(tip.x() - size * std::cos(a - 0.5), tip.y() - size * std::sin(a - 0.5))
         << QPointF(tip.x() - size * std::cos(a + 0.5), tip.y() - size * std::sin(a + 0.5));
    p.setPen(QPen(colour, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPolygon(head);
}

// The shaft stops 2.5 units before the tip so that its flat end is hidden inside the head and does
// not blunt the point. The head is about 2.7 units wide there, so a wider shaft would stick out.
// The distance between the points must exceed 2.5, or the shaft would run backwards. Example: from
// (11.5, 7.5) to (11.5, 15.5) the angle is 90 and the shaft ends at y 13.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width = 2.0) {
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x()) * 180.0 / M_PI;
    const double back = 2.5;
    QPointF end(to.x() - back * std::cos(a * M_PI / 180), to.y() - back * std::sin(a * M_PI / 180));
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, end);
    ArrowHead(p, to, a, 4.0, colour);
}

// A circular arrow around c (the "again" sign).
void Again(QPainter& p, QPointF c, double r, const QColor& colour) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::FlatCap));
    // Starting at 120 degrees and sweeping 270 counterclockwise, the arc ends at 390, which is 30
    // again. The gap from 30 to 120 is at the upper right.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 120 * 16, 270 * 16);
    const double a = 30 * M_PI / 180;  // the end of the arc, going clockwise in screen terms
    // The sine is subtracted because arc angles rise upwards while y grows downwards.
    QPointF tip(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    // The tip is set beyond the end of the arc, up and slightly left, so that the head covers the
    // flat line end. An angle of -100 points almost straight up, roughly along the curve there.
    ArrowHead(p, QPointF(tip.x() - 0.6, tip.y() - 1.6), -100, 3.6, colour);
}

void Strip(QPainter& p) {
    p.setPen(Ink());
    p.setBrush(kSilver);
    p.drawRect(QRectF(1.5, 4.5, 13, 6));
    p.setBrush(kLightBlue);
    for (double x : {3.0, 7.0, 11.0}) p.drawRect(QRectF(x - 0.5, 6, 3, 3));
}

// The pencil is laid out along the x axis with its point at the origin, then turned so that it
// rises to the upper right. Its full length is len + 3.6: with len 7 that is 10.6 units, or about
// 7.5 across and 7.5 up from the tip.
void Pencil(QPainter& p, QPointF tip, double len) {
    p.save();
    p.translate(tip);
    p.rotate(-45);
    p.setPen(Ink(0.8));
    p.setBrush(kGold);
    p.drawRect(QRectF(2, -1.4, len, 2.8));
    p.setBrush(kTan);
    QPolygonF point;
    point << QPointF(0, 0) << QPointF(2, -1.4) << QPointF(2, 1.4);
    p.drawPolygon(point);
    p.setBrush(kRed);
    p.drawRect(QRectF(2 + len, -1.4, 1.6, 2.8));
    p.restore();
}

void Book(QPainter& p) {
    p.setPen(Ink());
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(2.5, 1.5, 10, 13), 1, 1);
    p.setBrush(kPaper);
    // The page is set 2 units in from the left edge of the cover but 1 from the right, which
    // leaves a wider strip of blue as the spine.
    p.drawRect(QRectF(4.5, 2.5, 7, 11));
    p.setPen(QPen(kGrey, 0.9));
    for (double y : {4.5, 6.5, 8.5, 10.5}) p.drawLine(QPointF(6, y), QPointF(10.5, y));
}

void ScoreSheet(QPainter& p) {
    p.setPen(Ink());
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 1.5, 10, 13));
    p.setPen(QPen(kRed, 0.8));
    p.drawLine(QPointF(7.5, 2), QPointF(7.5, 14));
    p.setPen(QPen(kBlue, 0.8));
    for (double y : {4.5, 7.0, 9.5, 12.0}) p.drawLine(QPointF(3.5, y), QPointF(11.5, y));
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(4, 3.2), QPointF(6, 3.2));
}

using Draw = std::function<void(QPainter&)>;

// The returned function holds its own copy of the subject, so it may outlive the argument. The
// badge has to be drawn after the subject to lie on top. Do not pass an empty function: the
// wrapper itself would count as set, DrawStrip would not skip it, and the call inside would throw.
Draw Pref(Draw subject) {
    return [subject](QPainter& p) {
        subject(p);
        Badge(p);
    };
}

void PlayerHead(QPainter& p, const QColor& shirt) { Person(p, QPointF(7, 6.5), 1.05, shirt); }

// Turns the cards about a common point 3 units below their lower edge, spread evenly from -30 to
// 30 degrees; four cards get -30, -10, 10 and 30. Later cards cover earlier ones.
void FanOfCards(QPainter& p, int n) {
    for (int i = 0; i < n; ++i) {
        p.save();
        p.translate(8, 14);
        // The lower bound of 1 avoids dividing by zero for a single card, which then stands at
        // -30.
        p.rotate(-30 + 60.0 * i / std::max(1, n - 1));
        Card(p, QRectF(-3, -12, 6, 9));
        p.restore();
    }
}

// The pictures by their 1-based index; an index without a drawing stays empty.
std::vector<Draw> Pictures() {
    // Slot 0 is unused so that the indices can start at 1. Slots 22 and 44 are left unset; their
    // cells stay transparent and the pictures after them keep their places.
    std::vector<Draw> d(kCount + 1);
    d[1] = [](QPainter& p) {  // a fresh deal
        // Without the save and restore the second card and the star would be tilted as well.
        p.save();
        p.translate(6, 9);
        p.rotate(-12);
        Card(p, QRectF(-4, -5.5, 8, 11));
        p.restore();
        Card(p, QRectF(5.5, 3.5, 8, 11));
        Heart(p, QPointF(9.5, 9), 2.2);
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        QPolygonF star;
        // Ten points, 36 degrees apart, alternate between radius 3.2 and 1.4. The first is at -90
        // degrees, so one ray points straight up to (12.5, 0.3).
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 1.4 : 3.2, a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(12.5 + r * std::cos(a), 3.5 + r * std::sin(a));
        }
        p.setPen(Ink(0.6));
        p.drawPolygon(star);
    };
    d[2] = [](QPainter& p) {  // the game again
        Card(p, QRectF(2.5, 4.5, 7, 10));
        Card(p, QRectF(4.5, 2.5, 7, 10));
        Spade(p, QPointF(8, 7.5), 2.0);
        Again(p, QPointF(10.5, 10.5), 3.6, kBlue);
    };
    d[3] = [](QPainter& p) {  // the round again
        Card(p, QRectF(3.5, 2.5, 8, 11));
        Heart(p, QPointF(7.5, 7.5), 2.2);
        Again(p, QPointF(10.5, 10.5), 3.4, kGreen);
    };
    d[4] = [](QPainter& p) {  // exit: a door and the way out
        p.setPen(Ink());
        p.setBrush(kTan);
        p.drawRect(QRectF(2.5, 1.5, 8, 13));
        p.setBrush(kBrown);
        QPolygonF leaf;
        leaf << QPointF(2.5, 1.5) << QPointF(7.5, 3) << QPointF(7.5, 15.5) << QPointF(2.5, 14.5);
        p.drawPolygon(leaf);
        p.setBrush(kGold);
        p.drawEllipse(QPointF(6.2, 8.5), 0.7, 0.7);
        Arrow(p, QPointF(9, 8.5), QPointF(15.5, 8.5), kRed, 2.0);
    };
    d[5] = [](QPainter& p) {  // help
        Disc(p, QPointF(8, 8), 6.8, kBlue);
        Letter(p, QRectF(1, 1, 14, 14), QStringLiteral("?"), kWhite, 11);
    };
    d[6] = [](QPainter& p) { Note(p, QPointF(5.5, 8)); };
    d[7] = [](QPainter& p) { Bubble(p); };
    d[8] = [](QPainter& p) { Speaker(p, true); };
    d[9] = [](QPainter& p) {  // host: a screen that sends
        Monitor(p, QRectF(1.5, 4.5, 10, 9));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kGreen, 1.2, Qt::SolidLine, Qt::RoundCap));
        // Both arcs are centred on the dot at (12, 2) and cover the quarter from six to three
        // o'clock. The outer one has radius 5 and would reach x 17; the cell's clip cuts it at 16.
        p.drawArc(QRectF(9, -1, 6, 6), -90 * 16, 90 * 16);
        p.drawArc(QRectF(7, -3, 10, 10), -90 * 16, 90 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(12, 2), 1.1, 1.1);
    };
    d[10] = [](QPainter& p) {  // guest: a screen that joins
        Monitor(p, QRectF(4.5, 4.5, 10, 9));
        Arrow(p, QPointF(0.5, 2.5), QPointF(8.5, 8.5), kGreen, 1.8);
    };
    d[11] = [](QPainter& p) {  // find a partner
        Globe(p, QPointF(6.5, 6.5), 5.2);
        p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
        p.setPen(Ink());
        // The lens is partly transparent so that the globe stays visible through it.
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawEllipse(QPointF(9.5, 9.5), 2.6, 2.6);
    };
    d[12] = [](QPainter& p) { Gear(p, QPointF(8, 8), 7, kSilver); };
    d[13] = [](QPainter& p) {  // update from the net
        Globe(p, QPointF(7, 7), 5.8);
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        // Clears a white patch for the arrow, which would be hard to see against the green and
        // blue. Its height, 7.5 to 15.5, is exactly the arrow's length.
        p.drawEllipse(QPointF(11.5, 11.5), 4, 4);
        Arrow(p, QPointF(11.5, 7.5), QPointF(11.5, 15.5), kGreen, 2.2);
    };
    d[14] = [](QPainter& p) {  // switch players
        Person(p, QPointF(5, 6), 0.8, kBlue);
        Person(p, QPointF(11, 8.5), 0.8, kGreen);
        Arrow(p, QPointF(9, 2), QPointF(14.5, 2), kOrange, 1.4);
        Arrow(p, QPointF(7, 14.5), QPointF(1.5, 14.5), kOrange, 1.4);
    };
    d[15] = [](QPainter& p) {  // the opponent's skill
        Person(p, QPointF(5.5, 7), 0.85, kRed);
        p.setPen(Ink(0.8));
        p.setBrush(kGold);
        // The three bars share a base line: top plus height is 15 for each of them.
        p.drawRect(QRectF(10, 11, 1.6, 4));
        p.drawRect(QRectF(12, 8.5, 1.6, 6.5));
        p.drawRect(QRectF(14, 5.5, 1.6, 9.5));
    };
    d[16] = Pref(Book);
    d[17] = Pref(ScoreSheet);
    d[18] = [](QPainter& p) {  // home page
        Globe(p, QPointF(10, 6), 5);
        QPolygonF roof;
        roof << QPointF(0.5, 9) << QPointF(5.5, 4) << QPointF(10.5, 9);
        p.setPen(Ink());
        p.setBrush(kRed);
        p.drawPolygon(roof);
        p.setBrush(kPaper);
        p.drawRect(QRectF(2, 9, 7, 5.5));
        p.setBrush(kBrown);
        p.drawRect(QRectF(4.5, 11, 2, 3.5));
    };
    d[19] = [](QPainter& p) {  // customise the toolbar
        Strip(p);
        Pencil(p, QPointF(8, 14), 7);
    };
    d[20] = [](QPainter& p) {  // hide the toolbar
        Strip(p);
        p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 9), QPointF(14.5, 14.5));
        p.drawLine(QPointF(14.5, 9), QPointF(9, 14.5));
    };
    d[21] = [](QPainter& p) {  // cribbage: the peg board
        p.setPen(Ink());
        p.setBrush(kTan);
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kBrown);
        // The holes are at x 4, 6, 8, 10 and 12. The pegs below are centred on 6 and 10, with the
        // red one ending in the upper row and the blue one in the lower.
        for (int i = 0; i < 5; ++i) {
            p.drawEllipse(QPointF(4 + 2 * i, 6.8), 0.6, 0.6);
            p.drawEllipse(QPointF(4 + 2 * i, 9.2), 0.6, 0.6);
        }
        p.setPen(Ink(0.8));
        p.setBrush(kRed);
        p.drawRect(QRectF(5.4, 2, 1.2, 5));
        p.setBrush(kBlue);
        p.drawRect(QRectF(9.4, 4.5, 1.2, 5));
    };
    d[23] = [](QPainter& p) {  // euchre: the jack
        Card(p, QRectF(3.5, 1.5, 9, 13));
        Letter(p, QRectF(3.5, 1.5, 9, 13), QStringLiteral("J"), kDarkRed, 10);
    };
    d[24] = [](QPainter& p) {  // pinochle: queen and jack
        Card(p, QRectF(1.5, 2.5, 8, 11));
        // The box is narrower than the card because the second card covers everything from x 6.5
        // on; the letter is centred in roughly the part that stays visible.
        Letter(p, QRectF(1.5, 2.5, 6, 8), QStringLiteral("Q"), kInk, 6.5);
        Card(p, QRectF(6.5, 3.5, 8, 11));
        Letter(p, QRectF(6.5, 4.5, 8, 9), QStringLiteral("J"), kDarkRed, 8);
    };
    d[25] = [](QPainter& p) { Spade(p, QPointF(8, 7), 5.6); };
    d[26] = [](QPainter& p) { Heart(p, QPointF(8, 8.5), 5.6); };
    d[27] = [](QPainter& p) {  // canasta: a fan of melded cards
        FanOfCards(p, 4);
        Heart(p, QPointF(10.5, 7), 1.6);
    };
    d[28] = [](QPainter& p) {  // about
        Disc(p, QPointF(8, 8), 6.8, kBlue);
        Letter(p, QRectF(1, 1.5, 14, 14), QStringLiteral("i"), kWhite, 11);
    };
    d[29] = [](QPainter& p) {  // disconnect: the plug pulled
        p.setPen(Ink());
        p.setBrush(kSilver);
        p.drawRoundedRect(QRectF(1, 5.5, 5, 5), 1, 1);
        p.drawRoundedRect(QRectF(10, 5.5, 5, 5), 1, 1);
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(QPointF(6, 6.8), QPointF(7.5, 6.8));
        p.drawLine(QPointF(6, 9.2), QPointF(7.5, 9.2));
        p.setPen(QPen(kRed, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.5, 1.5), QPointF(7.5, 4.5));
        p.drawLine(QPointF(8.5, 14.5), QPointF(7.5, 11.5));
    };
    d[30] = [](QPainter& p) {  // online status
        Monitor(p, QRectF(1.5, 2.5, 13, 11), kTeal);
        p.setPen(Qt::NoPen);
        p.setBrush(kLightGreen);
        p.drawRect(QRectF(4, 9, 1.6, 2));
        p.drawRect(QRectF(6.5, 7.5, 1.6, 3.5));
        p.drawRect(QRectF(9, 5.5, 1.6, 5.5));
        p.setBrush(kGold);
        p.drawRect(QRectF(11.5, 4.5, 1.2, 6.5));
    };
    d[31] = Pref([](QPainter& p) {  // animation: a card in flight
        p.setPen(QPen(kGrey, 1, Qt::SolidLine, Qt::RoundCap));
        for (double y : {4.0, 7.0, 10.0}) p.drawLine(QPointF(0.5, y), QPointF(4, y));
        Card(p, QRectF(5.5, 1.5, 7, 10));
        Spade(p, QPointF(9, 6), 2);
    });
    d[32] = Pref([](QPainter& p) {  // card back
        Card(p, QRectF(3.5, 1.5, 9, 13), kBlue);
        p.save();
        // Intersecting keeps the cell's own clip in force; the default mode would replace it.
        p.setClipRect(QRectF(4, 2, 8, 12), Qt::IntersectClip);
        p.setPen(QPen(kLightBlue, 0.8));
        // The range starts left of the card and the second line mirrors the first about x 8, so
        // the lattice fills the corners too. The clip cuts off what runs over.
        for (int i = -2; i < 6; ++i) {
            p.drawLine(QPointF(4 + 2 * i, 2), QPointF(4 + 2 * i + 9, 14));
            p.drawLine(QPointF(12 - 2 * i, 2), QPointF(12 - 2 * i - 9, 14));
        }
        p.restore();
        p.setPen(Ink());
        p.setBrush(Qt::NoBrush);
        // The clip has square corners, so the lattice crosses the card's rounded ones; stroking
        // the outline again covers that.
        p.drawRoundedRect(QRectF(3.5, 1.5, 9, 13), 1.2, 1.2);
    });
    d[33] = Pref([](QPainter& p) {  // cards
        Card(p, QRectF(3.5, 1.5, 9, 13));
        Letter(p, QRectF(4, 1.5, 4, 5), QStringLiteral("A"), kInk, 4.5);
        Spade(p, QPointF(8, 8), 3);
    });
    d[34] = Pref([](QPainter& p) {  // colours: a palette
        QPainterPath pal;
        pal.addEllipse(QRectF(1.5, 2.5, 13, 11));
        QPainterPath hole;
        hole.addEllipse(QPointF(9.5, 10.5), 1.4, 1.4);
        p.setPen(Ink());
        p.setBrush(kTan);
        // The thumb hole is cut out of the shape, not painted over it, so it stays transparent in
        // the image.
        p.drawPath(pal.subtracted(hole));
        // The first entry names std::pair so that the list's element type can be deduced; the bare
        // braces after it rely on that.
        for (auto [pt, c] : {std::pair{QPointF(4.5, 7), kRed}, {QPointF(6.5, 4.5), kGold}, {QPointF(9.8, 4.5), kGreen},
                             {QPointF(5, 10.5), kBlue}}) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(pt, 1.3, 1.3);
        }
    });
    d[35] = Pref([](QPainter& p) {  // dealing: a card leaves the deck
        Card(p, QRectF(1.5, 5.5, 7, 9), kBlue);
        Card(p, QRectF(2.5, 4.5, 7, 9), kBlue);
        p.save();
        p.translate(11, 5);
        p.rotate(20);
        Card(p, QRectF(-3, -4, 6, 8));
        p.restore();
    });
    d[36] = Pref([](QPainter& p) {  // messages: a box with its button
        p.setPen(Ink());
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 13, 10));
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 2.5, 13, 2.5));
        Letter(p, QRectF(1.5, 5, 6, 7), QStringLiteral("!"), kRed, 7);
        p.setPen(QPen(kGrey, 0.9));
        p.drawLine(QPointF(6, 7), QPointF(11, 7));
    });
    d[37] = Pref([](QPainter& p) {  // mouse
        p.setPen(Ink());
        p.setBrush(kSilver);
        p.drawRoundedRect(QRectF(3.5, 3.5, 8, 11.5), 4, 4);
        p.drawLine(QPointF(7.5, 3.5), QPointF(7.5, 8));
        p.drawLine(QPointF(3.5, 8), QPointF(11.5, 8));
        p.setBrush(Qt::NoBrush);
        // The cable is the upper left quarter of its ellipse and ends at (7.5, 3.5), where the
        // line between the buttons starts.
        p.drawArc(QRectF(7.5, 0, 5, 7), 90 * 16, 90 * 16);
    });
    d[38] = Pref([](QPainter& p) { Note(p, QPointF(4.5, 7)); });
    d[39] = Pref([](QPainter& p) { Globe(p, QPointF(7, 7), 6); });
    d[40] = Pref([](QPainter& p) {  // the game: a die
        p.setPen(Ink());
        p.setBrush(kWhite);
        p.drawRoundedRect(QRectF(2.5, 2.5, 10, 10), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        for (QPointF pt : {QPointF(5, 5), QPointF(7.5, 7.5), QPointF(10, 10)}) p.drawEllipse(pt, 1.1, 1.1);
    });
    d[41] = Pref([](QPainter& p) { PlayerHead(p, kRed); });
    d[42] = Pref([](QPainter& p) { PlayerHead(p, kBlue); });
    d[43] = Pref([](QPainter& p) {  // quick settings: a bolt
        QPolygonF bolt;
        bolt << QPointF(9, 0.5) << QPointF(3, 8.5) << QPointF(7, 8.5) << QPointF(5, 15) << QPointF(12, 6)
             << QPointF(8, 6) << QPointF(10.5, 0.5);
        p.setPen(Ink());
        p.setBrush(kGold);
        p.drawPolygon(bolt);
    });
    d[45] = Pref([](QPainter& p) { Monitor(p, QRectF(1.5, 2.5, 12, 10)); });
    d[46] = Pref([](QPainter& p) { Speaker(p, true); });
    d[47] = Pref([](QPainter& p) { Bubble(p, QRectF(1.5, 1.5, 12, 8)); });
    d[48] = [](QPainter& p) {  // tip: a bulb
        Disc(p, QPointF(8, 6), 4.8, kGold);
        p.setPen(Ink());
        p.setBrush(kSilver);
        p.drawRect(QRectF(5.5, 10.5, 5, 3));
        p.drawLine(QPointF(5.5, 12), QPointF(10.5, 12));
        p.setBrush(kGrey);
        p.drawRect(QRectF(6.5, 13.5, 3, 1.5));
        p.setPen(QPen(kWhite, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(4.8, 2.8, 5, 5), 100 * 16, 70 * 16);
    };
    d[49] = [](QPainter& p) {  // the player's name: a name tag
        p.setPen(Ink());
        p.setBrush(kPaper);
        p.drawRoundedRect(QRectF(0.5, 3.5, 13, 8), 1.5, 1.5);
        p.setBrush(kRed);
        p.drawRect(QRectF(0.5, 3.5, 13, 2.5));
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(3, 8.5), QPointF(9, 8.5));
        Pencil(p, QPointF(9, 15), 6);
    };
    d[50] = [](QPainter& p) {  // preferences aligned between two players
        Monitor(p, QRectF(0.5, 1.5, 6, 6));
        Monitor(p, QRectF(9.5, 1.5, 6, 6));
        Arrow(p, QPointF(8, 12.5), QPointF(1, 12.5), kOrange, 1.4);
        Arrow(p, QPointF(8, 12.5), QPointF(15, 12.5), kOrange, 1.4);
    };
    d[51] = [](QPainter& p) {  // bridge: the arch
        p.setPen(Ink());
        p.setBrush(kSilver);
        QPainterPath span;
        span.moveTo(0.5, 6.5);
        span.lineTo(15.5, 6.5);
        span.lineTo(15.5, 14.5);
        span.lineTo(12.5, 14.5);
        // The curve cuts the opening out of the bridge. Its control points are at y 9, but the
        // arch itself only rises to about 10.4, which leaves the deck line at 8.5 unbroken.
        span.cubicTo(12.5, 9, 3.5, 9, 3.5, 14.5);
        span.lineTo(0.5, 14.5);
        span.closeSubpath();
        p.drawPath(span);
        p.setPen(QPen(kGrey, 0.8));
        p.drawLine(QPointF(0.5, 8.5), QPointF(15.5, 8.5));
        Spade(p, QPointF(8, 3), 2.2);
    };
    d[52] = Mic;
    d[53] = Pref(Mic);
    return d;
}

// The table needs kCount + 1 entries, since indexing runs up to kCount without a check. Picture i
// goes to x = cell * (i - 1): with cells of 16 the strip is 848 wide and picture 53 starts at 832.
QImage DrawStrip(const std::vector<Draw>& pictures, int cell) {
    QImage strip(cell * kCount, cell, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before painting; unset pictures
    // rely on this for their empty cells.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 1; i <= kCount; ++i) {
        // Calling an empty std::function would throw.
        if (!pictures[i]) continue;
        p.save();
        // The move comes before the scale, so it counts in device pixels; the other way round the
        // offset would be multiplied as well.
        p.translate(cell * (i - 1), 0);
        p.scale(cell / 16.0, cell / 16.0);
        // Set in picture units after scaling, so it matches the cell at either size and stops a
        // drawing from spilling into its neighbours.
        p.setClipRect(QRectF(0, 0, 16, 16));
        pictures[i](p);
        p.restore();
    }
    return strip;
}
}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before any font is used, as Letter does. It also removes the
    // options it recognises from argc and argv, so the count is tested afterwards.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: drawtoolbar ASSETS_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/icons");
    // The result is not looked at here: if the directory cannot be made, saving fails below and is
    // reported there.
    QDir().mkpath(dir);
    const std::vector<Draw> pictures = Pictures();
    bool ok = DrawStrip(pictures, 16).save(dir + QStringLiteral("/toolbar.png"));
    // The save stands to the left of && so that the second strip is still written when the first
    // one failed.
    ok = DrawStrip(pictures, 32).save(dir + QStringLiteral("/toolbar@2x.png")) && ok;
    if (!ok) {
        std::fprintf(stderr, "drawtoolbar: cannot write into %s\n", qPrintable(dir));
        return 1;
    }
    return 0;
}
