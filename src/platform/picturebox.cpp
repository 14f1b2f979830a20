#include "platform/picturebox.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/canvas.h"
#include "platform/metrics.h"

PicturePreloadState picturePreload;

void PreloadPicture(const QString& file) {
    PreloadedPicture p{QImage(), FileStampOf(file)};
    p.picture = QImageReader(file).read();
    if (!p.picture.isNull()) picturePreload.pictures.insert(file, p);
}

QImage ReadPicture(const QString& file) {
    const auto found = picturePreload.pictures.constFind(file);
    if (found != picturePreload.pictures.constEnd()) {
        const PreloadedPicture p = *found;
        picturePreload.pictures.erase(found);
        if (FileStampOf(file) == p.stamp) return p.picture;
    }
    return QImageReader(file).read();
}

void DropPreloadedPictures() { picturePreload.pictures.clear(); }

QColor ColorFromValue(int value) {
    const auto v = static_cast<quint32>(value);
    if (v & 0x80000000u) {
        // The table's own system colours, whatever the desktop's palette: a surface with a fixed background (the
        // cream scoresheet, the yellow tip) stays readable under a dark desktop.
        switch (v & 0xFFu) {
            case 5: return QColor(255, 255, 255);    // window
            case 8: return QColor(0, 0, 0);          // window text
            case 13: return QColor(0, 120, 215);     // highlight
            case 14: return QColor(255, 255, 255);   // highlighted text
            case 16: return QColor(160, 160, 160);   // button shadow
            case 18: return QColor(0, 0, 0);         // button text
            case 20: return QColor(255, 255, 255);   // button highlight
            default: return QColor(240, 240, 240);   // button face and the other faces
        }
    }
    return QColor(static_cast<int>(v & 0xFFu), static_cast<int>((v >> 8) & 0xFFu), static_cast<int>((v >> 16) & 0xFFu));
}

QRgb ApplyRasterOp(QRgb dest, QRgb src, quint32 rop) {
    quint32 d = dest & 0x00FFFFFFu;
    const quint32 s = src & 0x00FFFFFFu;
    switch (rop) {
        case SRCCOPY: d = s; break;
        case NOTSRCCOPY: d = ~s; break;
        case SRCAND: d = d & s; break;
        case SRCPAINT: d = d | s; break;
        case MERGEPAINT: d = d | ~s; break;
        case SRCINVERT: d = d ^ s; break;
        default: d = s; break;
    }
    return 0xFF000000u | (d & 0x00FFFFFFu);
}

namespace {
// Rows of pixels, eight at a time (the compiler's vector type: whole registers, whatever the optimisation level;
// two halves where the processor's registers hold four).
using Pixels8 = quint32 __attribute__((vector_size(32)));

// A block of rows of a raster operation: n pixels of each row of in onto the row of out, the results opaque (the
// operations are bitwise, so the alpha byte is simply set). out and in do not overlap. op(d, s) turns d into the
// result.
template <typename Op>
void BlockOf(uchar* out, qsizetype outStride, const uchar* in, qsizetype inStride, int n, int rows, Op op) {
    for (int r = 0; r < rows; ++r, out += outStride, in += inStride) {
        QRgb* __restrict to = reinterpret_cast<QRgb*>(out);
        const QRgb* __restrict from = reinterpret_cast<const QRgb*>(in);
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            Pixels8 d, s;
            std::memcpy(&d, to + i, sizeof d);
            std::memcpy(&s, from + i, sizeof s);
            op(d, s);
            d |= 0xFF000000u;
            std::memcpy(to + i, &d, sizeof d);
        }
        for (; i < n; ++i) {
            quint32 d = to[i];
            op(d, from[i]);
            to[i] = d | 0xFF000000u;
        }
    }
}

// Built for the processors with and without AVX2, the one for the processor in use picked at the start.
__attribute__((target_clones("avx2", "default"))) void RasterBlock(uchar* out, qsizetype outStride, const uchar* in,
                                                                   qsizetype inStride, int n, int rows, quint32 rop) {
    auto run = [&](auto op) { BlockOf(out, outStride, in, inStride, n, rows, op); };
    switch (rop) {
        case NOTSRCCOPY: return run([](auto& d, const auto& s) { d = ~s; });
        case SRCAND: return run([](auto& d, const auto& s) { d &= s; });
        case SRCPAINT: return run([](auto& d, const auto& s) { d |= s; });
        case MERGEPAINT: return run([](auto& d, const auto& s) { d |= ~s; });
        case SRCINVERT: return run([](auto& d, const auto& s) { d ^= s; });
        default: return run([](auto& d, const auto& s) { d = s; });  // SRCCOPY and the unknown codes
    }
}
}  // namespace


void RasterCopy(QImage& dest, int dx, int dy, int w, int h, const QImage& src, int sx, int sy, quint32 rop) {
    if (dest.format() != QImage::Format_RGB32) dest = dest.convertToFormat(QImage::Format_RGB32);
    const bool within = &src == &dest;
    QImage converted;
    if (!within && src.format() != QImage::Format_RGB32) converted = src.convertToFormat(QImage::Format_RGB32);
    const QImage& source = converted.isNull() ? src : converted;
    // Clipped to both images.
    const int x0 = std::max({0, dx, dx - sx}), x1 = std::min({dest.width(), dx + w, dx + source.width() - sx});
    const int y0 = std::max({0, dy, dy - sy}), y1 = std::min({dest.height(), dy + h, dy + source.height() - sy});
    if (x1 <= x0 || y1 <= y0) return;
    const int n = x1 - x0;
    uchar* const bits = dest.bits();
    const qsizetype stride = dest.bytesPerLine();
    auto rowOut = [&](int y) { return bits + y * stride + x0 * 4; };
    if (!within) {
        const uchar* in = source.constBits() + (y0 - dy + sy) * source.bytesPerLine() + (x0 - dx + sx) * 4;
        RasterBlock(rowOut(y0), stride, in, source.bytesPerLine(), n, y1 - y0, rop);
        return;
    }
    // A copy within one image reads the source as it was before the copy: the rows are taken in the order that
    // writes no row before it is read, each through a row of its own.
    std::vector<QRgb> row(static_cast<size_t>(n));
    const bool upwards = dy > sy;
    for (int k = 0; k < y1 - y0; ++k) {
        const int y = upwards ? y1 - 1 - k : y0 + k;
        std::memcpy(row.data(), bits + (y - dy + sy) * stride + (x0 - dx + sx) * 4, row.size() * sizeof(QRgb));
        RasterBlock(rowOut(y), stride, reinterpret_cast<const uchar*>(row.data()), 0, n, 1, rop);
    }
}

void RasterStretch(QImage& dest, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh,
                   quint32 rop, int mode) {
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    // A negative source extent mirrors like a negative destination one: the source runs back from (sx, sy).
    if (sw < 0) {
        sx += sw + 1;
        sw = -sw;
        dx += dw > 0 ? dw - 1 : dw + 1;
        dw = -dw;
    }
    if (sh < 0) {
        sy += sh + 1;
        sh = -sh;
        dy += dh > 0 ? dh - 1 : dh + 1;
        dh = -dh;
    }
    if (dest.format() != QImage::Format_RGB32) dest = dest.convertToFormat(QImage::Format_RGB32);
    const int aw = std::abs(dw), ah = std::abs(dh);
    const bool smooth = mode == HALFTONE && (aw != sw || ah != sh);
    // The source area: read in place when it lies inside a source of the image's format that is not the
    // destination, else a copy of it (black where it leaves the source), scaled when smoothed.
    QImage area;
    int ax = sx, ay = sy;
    const bool inPlace = !smooth && &src != &dest && src.format() == QImage::Format_RGB32 && sx >= 0 && sy >= 0 &&
                         sx + sw <= src.width() && sy + sh <= src.height();
    if (!inPlace) {
        area = src.copy(sx, sy, sw, sh).convertToFormat(QImage::Format_RGB32);
        if (smooth)
            area = area.scaled(aw, ah, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
        ax = ay = 0;
    }
    const QImage& from = inPlace ? src : area;
    const int fw = smooth ? aw : sw, fh = smooth ? ah : sh;  // the area's extent
    // Columns of the area that land inside the destination, and the area's column for each.
    const int i0 = dw > 0 ? std::max(0, -dx) : std::max(0, dx - dest.width() + 1);
    const int i1 = dw > 0 ? std::min(aw, dest.width() - dx) : std::min(aw, dx + 1);
    if (i1 <= i0) return;
    const bool straight = dw > 0 && fw == aw;  // column i of the area goes to dx + i
    std::vector<int> column;
    if (!straight) {
        column.resize(static_cast<size_t>(i1 - i0));
        for (int i = i0; i < i1; ++i)
            column[static_cast<size_t>(i - i0)] =
                ax + (fw == aw ? i : static_cast<int>(static_cast<qint64>(i) * sw / aw));
    }
    for (int j = 0; j < ah; ++j) {
        const int ty = dh > 0 ? dy + j : dy - j;
        if (ty < 0 || ty >= dest.height()) continue;
        const int fy = ay + (fh == ah ? j : static_cast<int>(static_cast<qint64>(j) * sh / ah));
        auto* out = reinterpret_cast<QRgb*>(dest.scanLine(ty));
        const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(fy));
        if (straight) {
            RasterBlock(reinterpret_cast<uchar*>(out + dx + i0), 0, reinterpret_cast<const uchar*>(in + ax + i0), 0,
                        i1 - i0, 1, rop);
            continue;
        }
        for (int i = i0; i < i1; ++i) {
            const int tx = dw > 0 ? dx + i : dx - i;
            out[tx] = ApplyRasterOp(out[tx], in[column[static_cast<size_t>(i - i0)]], rop);
        }
    }
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // moves arrive without a button held, too
    image = QImage(1, 1, QImage::Format_RGB32);
    image.fill(BackColor);
}

namespace {
// Device extents of a span of box pixels: both ends rounded, so that neighbouring spans meet without a seam.
void DeviceSpan(int x, int w, qreal r, int& dx, int& dw) {
    if (w >= 0) {
        const int a = qRound(x * r), b = qRound((x + w) * r);
        dx = a;
        dw = b - a;
    } else {  // the mirrored form: column i of the source goes to x - i, over x + w + 1 .. x
        const int a = qRound((x + w + 1) * r), b = qRound((x + 1) * r);
        dx = b - 1;
        dw = -(b - a);
    }
}

// Clips a copy of w x h from (sx, sy) of a source to (dx, dy) of a destination to both images.
bool ClipCopy(int& dx, int& dy, int& w, int& h, int& sx, int& sy, QSize dest, QSize src) {
    auto clip = [](int& d, int& s, int& n, int destExtent, int srcExtent) {
        const int shift = std::max({0, -d, -s});
        d += shift;
        s += shift;
        n -= shift;
        n = std::min({n, destExtent - d, srcExtent - s});
    };
    clip(dx, sx, w, dest.width(), src.width());
    clip(dy, sy, h, dest.height(), src.height());
    return w > 0 && h > 0;
}
}  // namespace

qreal PictureBox::Ratio() const {
    if (testAttribute(Qt::WA_DontShowOnScreen)) return keptRatio;
    return devicePixelRatioF();
}

void PictureBox::KeepRatio(qreal ratio) {
    keptRatio = ratio > 1.0 ? ratio : 1.0;
    hiresStale = true;
}

void PictureBox::EditBoth(const std::function<void(QImage&, QImage*)>& edit) {
    Sync();
    if (Hires()) {
        SyncHires();
        edit(image, &hires);
    } else {
        edit(image, nullptr);
    }
    Changed();
}

bool PictureBox::Hires() const { return Ratio() > 1.0; }

QSize PictureBox::DeviceSize() const {
    const qreal r = Ratio();
    return QSize(qRound(std::max(width(), 1) * r), qRound(std::max(height(), 1) * r));
}

QRect PictureBox::DeviceRect(int x, int y, int w, int h) const {
    const qreal r = Ratio();
    int dx, dw, dy, dh;
    DeviceSpan(x, w, r, dx, dw);
    DeviceSpan(y, h, r, dy, dh);
    return QRect(dx, dy, dw, dh);
}

// Makes the screen's picture current: again from the image, scaled up, when a drawing went around it or the box
// changed its size or its screen.
void PictureBox::SyncHires() const {
    Sync();
    const qreal r = Ratio();
    if (!hiresStale && hires.size() == DeviceSize() && hires.devicePixelRatio() == r) return;
    hires = image.scaled(DeviceSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .convertToFormat(QImage::Format_RGB32);
    hires.setDevicePixelRatio(r);
    hiresStale = false;
}

const QImage& PictureBox::Image() const {
    Sync();
    return image;
}

QImage& PictureBox::Image() {
    Sync();
    hiresStale = true;
    return image;
}

const QImage& PictureBox::ScreenImage() const {
    if (!Hires()) return Image();
    SyncHires();
    return hires;
}

QRgb PictureBox::Point(int x, int y) const {
    Sync();
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0xFFFFFFFFu;
    return image.pixel(x, y) | 0xFF000000u;
}

void PictureBox::SetBackColor(const QColor& colour) {
    BackColor = colour;
    Cls();
}

void PictureBox::Cls() {
    const QSize size(std::max(width(), 1), std::max(height(), 1));
    if (size == image.size()) {
        blank = false;
        image.fill(BackColor);
    } else {
        blank = true;
        blankSize = size;
        blankColour = BackColor;
    }
    if (Hires()) {
        hires = QImage(DeviceSize(), QImage::Format_RGB32);
        hires.fill(BackColor);
        hires.setDevicePixelRatio(Ratio());
        hiresStale = false;
    }
    CurrentX = 0;
    CurrentY = 0;
    Changed();
}

void PictureBox::Paint(const std::function<void(QPainter&)>& paint) {
    Sync();
    const bool both = Hires();
    if (both) SyncHires();
    {
        QPainter p(&image);
        paint(p);
    }
    if (both) {
        QPainter p(&hires);
        paint(p);
    }
    Changed();
}

void PictureBox::PSet(int x, int y, const QColor& colour) {
    Sync();
    if (Hires()) {
        SyncHires();
        QPainter(&hires).fillRect(QRect(x, y, 1, 1), colour);
    }
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) image.setPixel(x, y, colour.rgb());
    CurrentX = x;
    CurrentY = y;
    Changed();
}

void PictureBox::Line(int x1, int y1, int x2, int y2, const QColor& colour) {
    Sync();
    if (DrawWidth <= 1) {
        // Both ends drawn, pixel by pixel; on the screen's picture each pixel covers its device pixels.
        std::optional<QPainter> device;
        if (Hires()) {
            SyncHires();
            device.emplace(&hires);
        }
        int x = x1, y = y1;
        const int ddx = std::abs(x2 - x1), ddy = -std::abs(y2 - y1);
        const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
        int err = ddx + ddy;
        const QRgb rgb = colour.rgb();
        if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
        const int width = image.width(), height = image.height();
        uchar* const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        for (;;) {
            if (x >= 0 && y >= 0 && x < width && y < height) reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb;
            if (device) device->fillRect(QRect(x, y, 1, 1), colour);
            if (x == x2 && y == y2) break;
            const int e2 = 2 * err;
            if (e2 >= ddy) { err += ddy; x += stepX; }
            if (e2 <= ddx) { err += ddx; y += stepY; }
        }
    } else {
        const int w = DrawWidth;
        Paint([&](QPainter& p) {
            p.setPen(QPen(colour, w, Qt::SolidLine, Qt::SquareCap));
            p.drawLine(x1, y1, x2, y2);
        });
    }
    CurrentX = x2;
    CurrentY = y2;
    Changed();
}

void PictureBox::Box(int x1, int y1, int x2, int y2, const QColor& colour, bool fill) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (fill) {
        Paint([&](QPainter& p) { p.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), colour); });
    } else {
        Line(left, top, right, top, colour);
        Line(right, top, right, bottom, colour);
        Line(right, bottom, left, bottom, colour);
        Line(left, bottom, left, top, colour);
    }
    CurrentX = x2;
    CurrentY = y2;
    Changed();
}

namespace {
// What the font system measured for a box's font: its line and each text's advance, kept per font (the boxes
// write the same few texts in the same few fonts again and again, and the measure shapes the text each time); a
// font's widths are dropped when they grow large, and everything when the installed fonts change.
struct BoxFontMeasures {
    QFont font;
    QFontMetrics metrics;
    QHash<QString, int> widths;
};

BoxFontMeasures& BoxMeasuresOf(const QFont& font) {
    // cache: the measures of the fonts last asked for, at the front; dropped when the fonts change.
    static std::vector<std::unique_ptr<BoxFontMeasures>> fonts;
    static quint64 generation = 0;
    if (generation != FontsGeneration()) {
        fonts.clear();
        generation = FontsGeneration();
    }
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i]->font != font) continue;
        if (i > 0) std::rotate(fonts.begin(), fonts.begin() + static_cast<std::ptrdiff_t>(i),
                               fonts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return *fonts.front();
    }
    if (fonts.size() >= 32) fonts.pop_back();
    fonts.insert(fonts.begin(), std::make_unique<BoxFontMeasures>(BoxFontMeasures{font, QFontMetrics(font), {}}));
    return *fonts.front();
}

int AdvanceOf(BoxFontMeasures& m, const QString& text) {
    const auto found = m.widths.constFind(text);
    if (found != m.widths.cend()) return *found;
    const int width = m.metrics.horizontalAdvance(text);
    if (m.widths.size() >= 4000) m.widths.clear();
    m.widths.insert(text, width);
    return width;
}
}  // namespace

void PictureBox::Print(const QString& text, bool newLine) {
    BoxFontMeasures& fm = BoxMeasuresOf(font());
    const QPointF at(CurrentX, CurrentY + fm.metrics.ascent());
    Paint([&](QPainter& p) {
        p.setFont(font());
        p.setPen(ForeColor);
        p.drawText(at, text);
    });
    if (newLine) {
        CurrentX = 0;
        CurrentY += fm.metrics.height();
    } else {
        CurrentX += AdvanceOf(fm, text);
    }
}

int PictureBox::TextWidth(const QString& text) const { return AdvanceOf(BoxMeasuresOf(font()), text); }

int PictureBox::TextHeight(const QString& text) const {
    Q_UNUSED(text);
    return BoxMeasuresOf(font()).metrics.height();
}

void PictureBox::BitBlt(int dx, int dy, int w, int h, const PictureBox& src, int sx, int sy, quint32 rop) {
    if (!Hires() || !src.Hires() || src.Ratio() != Ratio()) {
        BitBlt(dx, dy, w, h, src.Image(), sx, sy, rop);
        return;
    }
    // Both at the screen's ratio: the device pixels are copied.
    Sync();
    SyncHires();
    const QImage source = src.ScreenImage();  // a copy: the source may be this box
    const QImage logical = src.Image();
    if (ClipCopy(dx, dy, w, h, sx, sy, image.size(), logical.size())) {
        const QRect d = DeviceRect(dx, dy, w, h), s = src.DeviceRect(sx, sy, w, h);
        RasterStretch(hires, d.x(), d.y(), d.width(), d.height(), source, s.x(), s.y(), s.width(), s.height(), rop);
        RasterCopy(image, dx, dy, w, h, logical, sx, sy, rop);
    }
    Changed();
}

void PictureBox::BitBlt(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, quint32 rop) {
    Sync();
    if (Hires()) {
        SyncHires();
        int cx = dx, cy = dy, cw = w, ch = h, csx = sx, csy = sy;
        if (ClipCopy(cx, cy, cw, ch, csx, csy, image.size(), src.size())) {
            const QRect d = DeviceRect(cx, cy, cw, ch);
            RasterStretch(hires, d.x(), d.y(), d.width(), d.height(), src, csx, csy, cw, ch, rop);
        }
    }
    RasterCopy(image, dx, dy, w, h, src, sx, sy, rop);
    Changed();
}

void PictureBox::StretchBlt(int dx, int dy, int dw, int dh, const PictureBox& src, int sx, int sy, int sw, int sh,
                            quint32 rop) {
    if (!Hires() || !src.Hires() || src.Ratio() != Ratio()) {
        StretchBlt(dx, dy, dw, dh, src.Image(), sx, sy, sw, sh, rop);
        return;
    }
    Sync();
    SyncHires();
    const QImage source = src.ScreenImage(), logical = src.Image();
    const QRect d = DeviceRect(dx, dy, dw, dh), s = src.DeviceRect(sx, sy, sw, sh);
    RasterStretch(hires, d.x(), d.y(), d.width(), d.height(), source, s.x(), s.y(), s.width(), s.height(), rop,
                  StretchBltMode);
    RasterStretch(image, dx, dy, dw, dh, logical, sx, sy, sw, sh, rop, StretchBltMode);
    Changed();
}

void PictureBox::StretchBlt(int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh,
                            quint32 rop) {
    Sync();
    if (Hires()) {
        SyncHires();
        const QRect d = DeviceRect(dx, dy, dw, dh);
        RasterStretch(hires, d.x(), d.y(), d.width(), d.height(), src, sx, sy, sw, sh, rop, StretchBltMode);
    }
    RasterStretch(image, dx, dy, dw, dh, src, sx, sy, sw, sh, rop, StretchBltMode);
    Changed();
}

void PictureBox::StretchBlt(int dx, int dy, int dw, int dh, const QImage& src, const QImage& twice, int sx, int sy,
                            int sw, int sh, quint32 rop) {
    if (twice.isNull() || !Hires()) {
        StretchBlt(dx, dy, dw, dh, src, sx, sy, sw, sh, rop);
        return;
    }
    Sync();
    SyncHires();
    const QRect d = DeviceRect(dx, dy, dw, dh);
    // Smooth when the screen's ratio is not 2.
    const bool exact = d.width() == 2 * std::abs(sw) && d.height() == 2 * std::abs(sh);
    RasterStretch(hires, d.x(), d.y(), d.width(), d.height(), twice, 2 * sx, 2 * sy, 2 * sw, 2 * sh, rop,
                  exact ? StretchBltMode : HALFTONE);
    RasterStretch(image, dx, dy, dw, dh, src, sx, sy, sw, sh, rop, StretchBltMode);
    Changed();
}

void PictureBox::PaintPicture(const QImage& picture, int dx, int dy, int dw, int dh) {
    if (dw < 0) dw = picture.width();
    if (dh < 0) dh = picture.height();
    StretchBlt(dx, dy, dw, dh, picture, 0, 0, picture.width(), picture.height(), SRCCOPY);
}

QString DoubleSizePicture(const QString& file) {
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    return (dot > slash ? file.left(dot) : file) + QStringLiteral("@2x.png");
}

bool PictureBox::LoadPicture(const QString& file, bool autoSize) {
    const QImage picture = ReadPicture(file);
    if (picture.isNull()) return false;
    if (autoSize) resize(picture.size());
    Sync();
    image.fill(BackColor);
    {
        QPainter p(&image);
        p.drawImage(0, 0, picture);
    }
    if (Hires()) {
        hires = QImage(DeviceSize(), QImage::Format_RGB32);
        hires.fill(BackColor);
        const QImage doubled = QFileInfo::exists(DoubleSizePicture(file)) ? ReadPicture(DoubleSizePicture(file))
                                                                         : QImage();
        const QRect area = DeviceRect(0, 0, picture.width(), picture.height());
        QPainter p(&hires);
        if (doubled.size() == 2 * picture.size()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, doubled.size() != area.size());
            p.drawImage(area, doubled);
        } else {
            p.drawImage(area, picture);  // pixel for pixel, as the other copies from a picture of the box's size
        }
        p.end();
        hires.setDevicePixelRatio(Ratio());
        hiresStale = false;
    }
    Changed();
    return true;
}

void PictureBox::Sync() const {
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    if (!blank && w == image.width() && h == image.height()) return;
    QImage next(w, h, QImage::Format_RGB32);
    if (blank) {
        if (blankColour != BackColor && (w > blankSize.width() || h > blankSize.height())) {
            next.fill(BackColor);
            QPainter(&next).fillRect(QRect(QPoint(0, 0), blankSize), blankColour);
        } else {
            next.fill(blankColour);
        }
        blank = false;
    } else {
        next.fill(BackColor);
        QPainter p(&next);
        p.drawImage(0, 0, image);
    }
    image = next;
}

// One repaint asked for at a time: a box drawn many times before the window is painted asks once (each ask
// walks the widget tree); a box not visible asks every time, since the window system drops those asks.
void PictureBox::Changed() {
    if (repaintAsked) return;
    update();
    repaintAsked = isVisible() && updatesEnabled();
}

void PictureBox::hideEvent(QHideEvent* event) {
    repaintAsked = false;
    QWidget::hideEvent(event);
}

void PictureBox::paintEvent(QPaintEvent*) {
    repaintAsked = false;
    QPainter p(this);
    if (Hires()) {
        SyncHires();
        p.drawImage(QPointF(0, 0), hires);
    } else {
        Sync();
        p.drawImage(0, 0, image);
    }
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    Sync();
    QWidget::resizeEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    emit MouseDown(MouseButtonCode(e->button()), ShiftCode(e->modifiers()), e->position().x(), e->position().y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    emit MouseUp(MouseButtonCode(e->button()), ShiftCode(e->modifiers()), e->position().x(), e->position().y());
    if (rect().contains(e->position().toPoint())) emit Click();
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMove(MouseButtonCode(e->buttons()), ShiftCode(e->modifiers()), e->position().x(), e->position().y());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }
