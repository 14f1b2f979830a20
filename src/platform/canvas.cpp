#include "platform/canvas.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <cmath>
#include <cstdlib>

#include "platform/picturebox.h"

namespace {
QFont ToQFont(const CanvasFont& f) {
    QFont font(f.Name);
    font.setPointSizeF(f.Size > 0 ? f.Size : 1.0);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    return font;
}
}  // namespace

namespace {
// The sheets and panels measure the same names and figures at every redraw: what the font system measured once
// is kept (the key holds the whole font and the text; the store is emptied when it grows large).
struct MeasureKey {
    CanvasFont font;
    QString text;
    bool height = false;
    bool operator==(const MeasureKey&) const = default;
};
size_t qHash(const MeasureKey& k, size_t seed = 0) {
    const int flags = (k.font.Bold ? 1 : 0) | (k.font.Italic ? 2 : 0) | (k.font.Underline ? 4 : 0) | (k.height ? 8 : 0);
    return qHashMulti(seed, k.font.Name, k.font.Size, flags, k.text);
}

double MeasuredOnce(const CanvasFont& font, const QString& text, bool height) {
    static QHash<MeasureKey, double> measured;
    MeasureKey key{font, text, height};
    const auto found = measured.constFind(key);
    if (found != measured.cend()) return *found;
    const QFontMetrics metrics(ToQFont(font));
    const double value = height ? metrics.height() : metrics.horizontalAdvance(text);
    if (measured.size() >= 20000) measured.clear();
    measured.insert(std::move(key), value);
    return value;
}
}  // namespace

double TextMeasure::Width(const CanvasFont& font, const QString& text) const { return MeasuredOnce(font, text, false); }

double TextMeasure::Height(const CanvasFont& font) const { return MeasuredOnce(font, QString(), true); }

bool TextMeasure::FontAvailable(const QString& name) const {
    return QFontDatabase::families().contains(name, Qt::CaseInsensitive);
}

bool TextMeasure::CanShrinkNames(double) const { return true; }

const TextMeasure& BoxMeasure() {
    static const TextMeasure measure;
    return measure;
}

Canvas::Canvas(int width, int height, const CanvasFont& font, int colour, const TextMeasure& m)
    : Width(width), Height(height), Font(font), ForeColor(colour), measure(&m) {}

void Canvas::Print(const QString& text, bool newLine) {
    CanvasItem item;
    item.kind = CanvasItem::Text;
    item.x = CurrentX;
    item.y = CurrentY;
    item.text = text;
    item.font = Font;
    item.colour = ForeColor;
    Items.append(item);
    if (newLine) EndLine();
    else CurrentX += TextWidth(text);
}

void Canvas::EndLine() {
    CurrentX = 0;
    CurrentY += TextHeight();
}

void Canvas::Line(int x1, int y1, int x2, int y2) {
    CanvasItem item;
    item.kind = CanvasItem::Line;
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.colour = ForeColor;
    item.dotted = Dotted;
    Items.append(item);
    CurrentX = x2;
    CurrentY = y2;
}

double Canvas::TextWidth(const QString& text) const { return measure->Width(Font, text); }
double Canvas::TextHeight() const { return measure->Height(Font); }
bool Canvas::FontAvailable(const QString& name) const { return measure->FontAvailable(name); }

QStringList Canvas::TextsAt(int y) const {
    QStringList out;
    for (const CanvasItem& i : Items)
        if (i.kind == CanvasItem::Text && static_cast<int>(std::lround(i.y)) == y) out << i.text;
    return out;
}

QStringList Canvas::Texts() const {
    QStringList out;
    for (const CanvasItem& i : Items)
        if (i.kind == CanvasItem::Text) out << i.text;
    return out;
}

const CanvasItem* Canvas::Find(const QString& text) const {
    for (const CanvasItem& i : Items)
        if (i.kind == CanvasItem::Text && i.text == text) return &i;
    return nullptr;
}

void PaintCanvas(PictureBox& box, const Canvas& canvas, int clipInset) {
    QImage& image = box.Image();
    const QRect clip(clipInset, clipInset, image.width() - 2 * clipInset, image.height() - 2 * clipInset);
    {
        QPainter p(&image);
        p.setClipRect(clip);
        for (const CanvasItem& i : canvas.Items) {
            if (i.kind != CanvasItem::Text) continue;
            const QFont font = ToQFont(i.font);
            p.setFont(font);
            p.setPen(ColorFromValue(i.colour));
            p.drawText(QPointF(i.x, i.y + QFontMetrics(font).ascent()), i.text);
        }
    }
    for (const CanvasItem& i : canvas.Items) {
        if (i.kind != CanvasItem::Line) continue;
        const QRgb rgb = ColorFromValue(i.colour).rgb();
        int x = static_cast<int>(i.x), y = static_cast<int>(i.y);
        const int dx = std::abs(i.x2 - x), dy = -std::abs(i.y2 - y);
        const int sx = x < i.x2 ? 1 : -1, sy = y < i.y2 ? 1 : -1;
        int err = dx + dy;
        for (int n = 0;; ++n) {
            if (clip.contains(x, y) && (!i.dotted || n % 2 == 0)) image.setPixel(x, y, rgb);
            if (x == i.x2 && y == i.y2) break;
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x += sx; }
            if (e2 <= dx) { err += dx; y += sy; }
        }
    }
    box.Refresh();
}
