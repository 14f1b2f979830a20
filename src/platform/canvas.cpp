#include "platform/canvas.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <optional>
#include <vector>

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

// The sheets and panels measure the same names and figures in the same few fonts at every redraw: what the font
// system measured once is kept, per font (the whole font: face, size, bold, italic, underline), the line height
// and the width of each text; a font's widths are dropped when they grow large.
struct FontMeasures {
    CanvasFont font;
    std::optional<QFontMetrics> metrics;  // made at the first measure: the font system looks the face up once
    double height = -1;                   // not measured yet
    QHash<QString, double> widths;

    const QFontMetrics& Metrics() {
        if (!metrics) metrics.emplace(ToQFont(font));
        return *metrics;
    }
};

bool SameFont(const CanvasFont& a, const CanvasFont& b) {
    return a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic && a.Underline == b.Underline &&
           (a.Name.isSharedWith(b.Name) || a.Name == b.Name);
}

// The measures of the font, the fonts last asked for kept at the front.
FontMeasures& MeasuresOf(const CanvasFont& font) {
    // cache: measures of the fonts last asked for, dropped when the fonts change.
    static std::vector<FontMeasures> fonts;
    static quint64 generation = 0;
    if (generation != FontsGeneration()) {  // installed or substituted faces measure anew
        fonts.clear();
        generation = FontsGeneration();
    }
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (!SameFont(fonts[i].font, font)) continue;
        if (i > 0) std::rotate(fonts.begin(), fonts.begin() + static_cast<std::ptrdiff_t>(i),
                               fonts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return fonts.front();
    }
    if (fonts.size() >= 64) fonts.pop_back();
    fonts.insert(fonts.begin(), FontMeasures{font, std::nullopt, -1, {}});
    return fonts.front();
}
}  // namespace

double TextMeasure::Width(const CanvasFont& font, const QString& text) const {
    FontMeasures& m = MeasuresOf(font);
    const auto found = m.widths.constFind(text);
    if (found != m.widths.cend()) return *found;
    const double value = m.Metrics().horizontalAdvance(text);
    if (m.widths.size() >= 20000) m.widths.clear();
    m.widths.insert(text, value);
    return value;
}

double TextMeasure::Height(const CanvasFont& font) const {
    FontMeasures& m = MeasuresOf(font);
    if (m.height < 0) m.height = m.Metrics().height();
    return m.height;
}

namespace {
// cache: the generation that tells kept font answers from stale ones
quint64 fontsGeneration = 0;
}

quint64 FontsGeneration() {
    // handle: the watch on the font database is set up once.
    static bool watching = false;
    if (!watching && qApp) {
        QObject::connect(qApp, &QGuiApplication::fontDatabaseChanged, [] { FontsChanged(); });
        watching = true;
    }
    return fontsGeneration;
}

void FontsChanged() { ++fontsGeneration; }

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
    if (!Recording) {
        if (newLine) EndLine();
        return;
    }
    CanvasItem item;
    item.kind = CanvasItem::Text;
    item.x = CurrentX;
    item.y = CurrentY;
    item.text = text;
    item.font = Font;
    item.colour = ForeColor;
    Items.append(std::move(item));
    if (newLine) EndLine();
    else CurrentX += TextWidth(text);
}

void Canvas::EndLine() {
    CurrentX = 0;
    CurrentY += TextHeight();
}

void Canvas::Line(int x1, int y1, int x2, int y2) {
    if (!Recording) {
        CurrentX = x2;
        CurrentY = y2;
        return;
    }
    CanvasItem item;
    item.kind = CanvasItem::Line;
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.colour = ForeColor;
    item.dotted = Dotted;
    Items.append(std::move(item));
    CurrentX = x2;
    CurrentY = y2;
}

double Canvas::TextWidth(const QString& text) const {
    // The same text: the same characters, held (so unchanged) while kept here.
    if (lastKnown && text.isSharedWith(lastText) && text.size() == lastText.size() && Font == lastFont)
        return lastWidth;
    lastWidth = measure->Width(Font, text);
    lastText = text;
    lastFont = Font;
    lastKnown = true;
    return lastWidth;
}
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
    const QImage& image = std::as_const(box).Image();
    const QRect clip(clipInset, clipInset, image.width() - 2 * clipInset, image.height() - 2 * clipInset);
    box.Paint([&](QPainter& p) {
        p.setClipRect(clip);
        // One font object while the items' font stays the same: the font system finds its face once per object.
        std::optional<CanvasFont> last;
        QFont font;
        double ascent = 0;
        for (const CanvasItem& i : canvas.Items) {
            if (i.kind != CanvasItem::Text) continue;
            if (!last || !(*last == i.font)) {
                last = i.font;
                font = ToQFont(i.font);
                ascent = QFontMetrics(font).ascent();
                p.setFont(font);
            }
            p.setPen(ColorFromValue(i.colour));
            p.drawText(QPointF(i.x, i.y + ascent), i.text);
        }
    });
    // Lines pixel by pixel, both ends drawn (dotted: every other pixel): into the image's words, and on the
    // screen's picture each pixel as its device pixels.
    box.EditBoth([&](QImage& pixels, QImage* device) {
        std::optional<QPainter> p;
        if (device) {
            p.emplace(device);
            p->setClipRect(clip);
        }
        if (pixels.format() != QImage::Format_RGB32) pixels = pixels.convertToFormat(QImage::Format_RGB32);
        const QRect inside = clip & pixels.rect();
        uchar* const bits = pixels.bits();
        const qsizetype stride = pixels.bytesPerLine();
        for (const CanvasItem& i : canvas.Items) {
            if (i.kind != CanvasItem::Line) continue;
            const QColor colour = ColorFromValue(i.colour);
            const QRgb rgb = colour.rgb();
            int x = static_cast<int>(i.x), y = static_cast<int>(i.y);
            const int dx = std::abs(i.x2 - x), dy = -std::abs(i.y2 - y);
            const int sx = x < i.x2 ? 1 : -1, sy = y < i.y2 ? 1 : -1;
            int err = dx + dy;
            for (int n = 0;; ++n) {
                if (clip.contains(x, y) && (!i.dotted || n % 2 == 0)) {
                    if (inside.contains(x, y)) reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb;
                    if (p) p->fillRect(QRect(x, y, 1, 1), colour);
                }
                if (x == i.x2 && y == i.y2) break;
                const int e2 = 2 * err;
                if (e2 >= dy) { err += dy; x += sx; }
                if (e2 <= dx) { err += dx; y += sy; }
            }
        }
    });
    box.Refresh();
}
