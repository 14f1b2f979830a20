#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/metrics.h"
#include "platform/picturebox.h"
#include "support/test_env.h"

namespace {
// A small fixture: rows of pixels written as 0xRRGGBB.
QImage Fixture(int w, int h, const std::vector<QRgb>& pixels) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, 0xFF000000u | pixels[static_cast<size_t>(y * w + x)]);
    return img;
}

std::vector<QRgb> Pixels(const QImage& img) {
    std::vector<QRgb> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) out.push_back(img.pixel(x, y) & 0x00FFFFFFu);
    return out;
}

std::vector<QRgb> Pixels(const PictureBox& box) { return Pixels(box.Image()); }

// Source 2 x 2 and destination 2 x 2 used by every raster operation.
const QImage kSource = Fixture(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456});
const std::vector<QRgb> kDest = {0x0F0F0F, 0xFFFFFF, 0x000000, 0xF0F0F0};
}  // namespace

TEST(PictureBox, DrawingSurvivesHideAndShowAndReadsBack) {
    PictureBox box;
    box.resize(8, 6);
    box.SetBackColor(QColor(0, 0, 255));
    box.show();
    box.PSet(1, 1, Qt::red);
    box.Line(0, 5, 7, 5, Qt::green);
    box.hide();
    QApplication::processEvents();
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.Point(1, 1), 0xFFFF0000u);
    EXPECT_EQ(box.Point(0, 5), 0xFF00FF00u);
    EXPECT_EQ(box.Point(7, 5), 0xFF00FF00u);  // both ends of a line are drawn
    EXPECT_EQ(box.Point(2, 2), 0xFF0000FFu);
    EXPECT_EQ(box.Point(8, 0), 0xFFFFFFFFu);  // outside
    // What the widget shows is the image.
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(1, 1) | 0xFF000000u, 0xFFFF0000u);
    // Growing the box keeps the drawing and fills the new part with the background.
    box.resize(10, 6);
    EXPECT_EQ(box.Point(1, 1), 0xFFFF0000u);
    EXPECT_EQ(box.Point(9, 0), 0xFF0000FFu);
}

TEST(PictureBox, LinesBoxesAndCurrentPosition) {
    PictureBox box;
    box.resize(5, 4);
    box.SetBackColor(Qt::white);
    box.Box(0, 0, 4, 3, Qt::black, false);
    const QRgb K = 0x000000, W = 0xFFFFFF;
    EXPECT_EQ(Pixels(box), (std::vector<QRgb>{K, K, K, K, K, K, W, W, W, K, K, W, W, W, K, K, K, K, K, K}));
    EXPECT_EQ(box.CurrentX, 4);
    EXPECT_EQ(box.CurrentY, 3);
    box.Box(1, 1, 3, 2, QColor(255, 0, 0), true);
    const QRgb R = 0xFF0000;
    EXPECT_EQ(Pixels(box), (std::vector<QRgb>{K, K, K, K, K, K, R, R, R, K, K, R, R, R, K, K, K, K, K, K}));
    box.Line(4, 0, 0, 3, Qt::blue);  // drawn from the first point to the second
    EXPECT_EQ(box.CurrentX, 0);
    EXPECT_EQ(box.CurrentY, 3);
    EXPECT_EQ(box.Point(4, 0), 0xFF0000FFu);
    EXPECT_EQ(box.Point(0, 3), 0xFF0000FFu);
    box.Cls();
    EXPECT_EQ(box.CurrentX, 0);
    EXPECT_EQ(box.CurrentY, 0);
    EXPECT_EQ(Pixels(box), std::vector<QRgb>(20, W));
}

TEST(PictureBox, PrintDrawsAtTheCurrentPosition) {
    PictureBox box;
    box.resize(200, 60);
    box.SetBackColor(Qt::white);
    box.CurrentX = 100;
    box.CurrentY = 10;
    box.Print("X");
    EXPECT_EQ(box.CurrentX, 0);
    EXPECT_EQ(box.CurrentY, 10 + box.TextHeight());
    bool leftClean = true, inked = false;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            if (box.Point(x, y) == 0xFFFFFFFFu) continue;
            if (x < 100 || y < 10) leftClean = false;
            inked = true;
        }
    EXPECT_TRUE(inked);
    EXPECT_TRUE(leftClean);
    box.CurrentX = 5;
    box.Print("ab", false);
    EXPECT_EQ(box.CurrentX, 5 + box.TextWidth("ab"));
}

TEST(PictureBox, RasterCopiesGiveExactPixels) {
    struct Case { const char* name; quint32 rop; std::vector<QRgb> want; };
    const Case cases[] = {
        {"copy", SRCCOPY, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456}},
        {"inverted copy", NOTSRCCOPY, {0x00FFFF, 0xFF00FF, 0xFFFF00, 0xEDCBA9}},
        {"and", SRCAND, {0x0F0000, 0x00FF00, 0x000000, 0x103050}},
        {"or", SRCPAINT, {0xFF0F0F, 0xFFFFFF, 0x0000FF, 0xF2F4F6}},
        {"merge paint", MERGEPAINT, {0x0FFFFF, 0xFFFFFF, 0xFFFF00, 0xFDFBF9}},
        {"xor", SRCINVERT, {0xF00F0F, 0xFF00FF, 0x0000FF, 0xE2C4A6}},
    };
    for (const Case& c : cases) {
        PictureBox src, dest;
        src.resize(2, 2);
        dest.resize(2, 2);
        src.BitBlt(0, 0, 2, 2, kSource, 0, 0);
        dest.BitBlt(0, 0, 2, 2, Fixture(2, 2, kDest), 0, 0);
        dest.BitBlt(0, 0, 2, 2, src, 0, 0, c.rop);
        EXPECT_EQ(Pixels(dest), c.want) << c.name;
    }
}

namespace {
// The raster operations pixel by pixel, as plainly as they are defined: the reference of the row-wise copies.
void PlainCopy(QImage& dest, int dx, int dy, int w, int h, const QImage& src, int sx, int sy, quint32 rop) {
    const QImage source = src.convertToFormat(QImage::Format_RGB32).copy();  // as it was before the copy
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int tx = dx + i, ty = dy + j, fx = sx + i, fy = sy + j;
            if (tx < 0 || ty < 0 || tx >= dest.width() || ty >= dest.height()) continue;
            if (fx < 0 || fy < 0 || fx >= source.width() || fy >= source.height()) continue;
            dest.setPixel(tx, ty, ApplyRasterOp(dest.pixel(tx, ty), source.pixel(fx, fy), rop));
        }
}

// Nearest-pixel stretching pixel by pixel: a negative source extent turns into a mirrored destination, a negative
// destination extent mirrors, and the source outside the image reads black.
void PlainStretch(QImage& dest, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh,
                  quint32 rop) {
    const QImage source = src.convertToFormat(QImage::Format_RGB32).copy();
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
    const int aw = std::abs(dw), ah = std::abs(dh);
    for (int j = 0; j < ah; ++j)
        for (int i = 0; i < aw; ++i) {
            const int tx = dw > 0 ? dx + i : dx - i, ty = dh > 0 ? dy + j : dy - j;
            const int fx = sx + static_cast<int>(static_cast<qint64>(i) * sw / aw);
            const int fy = sy + static_cast<int>(static_cast<qint64>(j) * sh / ah);
            if (tx < 0 || ty < 0 || tx >= dest.width() || ty >= dest.height()) continue;
            const bool inside = fx >= 0 && fy >= 0 && fx < source.width() && fy < source.height();
            dest.setPixel(tx, ty, ApplyRasterOp(dest.pixel(tx, ty), inside ? source.pixel(fx, fy) : 0u, rop));
        }
}

// Pixels of every value, the alpha byte too (an image written through its bits may hold any).
QImage Noise(int w, int h, quint32 seed) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = seed;
        }
    }
    return img;
}

constexpr quint32 kAllOps[] = {SRCCOPY, NOTSRCCOPY, SRCAND, SRCPAINT, MERGEPAINT, SRCINVERT};

// The stored words, alpha byte included.
std::vector<quint32> Bits(const QImage& img) {
    std::vector<quint32> out;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(img.constScanLine(y));
        out.insert(out.end(), row, row + img.width());
    }
    return out;
}
}  // namespace

// The row-wise copies give the same bits as the pixel-by-pixel definition for every operation: odd widths (the
// rows' ends past whole groups of pixels), blocks clipped on every side by either image, and copies within one
// image whose source and destination overlap in each direction.
TEST(PictureBox, RowWiseCopiesMatchThePlainDefinition) {
    struct Block { int dx, dy, w, h, sx, sy; };
    const Block blocks[] = {
        {0, 0, 37, 23, 0, 0},    {3, 2, 1, 1, 5, 4},     {1, 1, 7, 3, 2, 0},      {5, 0, 13, 9, 0, 7},
        {-4, -3, 20, 12, 1, 2},  {30, 18, 20, 20, 0, 0}, {2, 3, 20, 12, -5, -2},  {0, 0, 40, 30, 10, 8},
        {6, 4, -3, 5, 0, 0},     {0, 0, 37, 23, 36, 22}, {12, 5, 19, 11, 14, 20}, {-50, 0, 10, 10, 0, 0},
    };
    const QImage target = Noise(37, 23, 7), strip = Noise(31, 29, 11);
    for (const quint32 rop : kAllOps)
        for (const Block& b : blocks) {
            QImage fast = target.copy(), plain = target.copy();
            RasterCopy(fast, b.dx, b.dy, b.w, b.h, strip, b.sx, b.sy, rop);
            PlainCopy(plain, b.dx, b.dy, b.w, b.h, strip, b.sx, b.sy, rop);
            EXPECT_EQ(Bits(fast), Bits(plain)) << "rop " << std::hex << rop << std::dec << " block at " << b.dx
                                               << "," << b.dy << " from " << b.sx << "," << b.sy;
        }
    // Within one image: the source overlapping the destination above, below, left, right and in place.
    const Block within[] = {
        {2, 3, 21, 11, 0, 0}, {0, 0, 21, 11, 2, 3}, {3, 0, 30, 23, 0, 0}, {0, 0, 30, 23, 3, 0},
        {1, 4, 35, 15, 1, 1}, {0, 0, 37, 23, 0, 0}, {5, 5, 40, 40, 4, 6}, {-2, 1, 17, 9, 9, -1},
    };
    for (const quint32 rop : kAllOps)
        for (const Block& b : within) {
            QImage fast = target.copy(), plain = target.copy();
            RasterCopy(fast, b.dx, b.dy, b.w, b.h, fast, b.sx, b.sy, rop);
            PlainCopy(plain, b.dx, b.dy, b.w, b.h, plain, b.sx, b.sy, rop);
            EXPECT_EQ(Bits(fast), Bits(plain)) << "rop " << std::hex << rop << std::dec << " within, to " << b.dx
                                               << "," << b.dy << " from " << b.sx << "," << b.sy;
        }
    // A source of another format is copied as its RGB32 form; a destination shared with another image leaves
    // that one as it was.
    const QImage argb = Noise(9, 7, 5).convertToFormat(QImage::Format_ARGB32);
    QImage fast = target.copy(), plain = target.copy();
    const QImage kept = fast;
    RasterCopy(fast, 3, 3, 9, 7, argb, 0, 0, SRCPAINT);
    PlainCopy(plain, 3, 3, 9, 7, argb, 0, 0, SRCPAINT);
    EXPECT_EQ(Bits(fast), Bits(plain));
    EXPECT_EQ(Bits(kept), Bits(target));
}

// Stretched copies likewise, unscaled (the rows' fast path), scaled, mirrored, partly outside either image, and
// within one image.
TEST(PictureBox, StretchedCopiesMatchThePlainDefinition) {
    struct Block { int dx, dy, dw, dh, sx, sy, sw, sh; };
    const Block blocks[] = {
        {0, 0, 31, 21, 0, 0, 31, 21},   {4, 3, 13, 7, 2, 5, 13, 7},      {-3, -2, 25, 19, 1, 1, 25, 19},
        {20, 10, 30, 30, 0, 0, 30, 30}, {0, 0, 37, 23, 0, 0, 11, 5},     {2, 1, 9, 5, 0, 0, 27, 17},
        {30, 2, -17, 9, 3, 3, 17, 9},   {1, 20, 15, -13, 0, 0, 15, 13},  {0, 0, 13, 9, 20, 8, -13, 9},
        {3, 4, 12, 6, 25, 20, 12, 6},   {0, 0, 14, 10, -4, -3, 14, 10},  {36, 0, -37, 23, 30, 28, -31, -29},
    };
    const QImage target = Noise(37, 23, 3), strip = Noise(31, 29, 13);
    for (const quint32 rop : kAllOps)
        for (const Block& b : blocks) {
            QImage fast = target.copy(), plain = target.copy();
            RasterStretch(fast, b.dx, b.dy, b.dw, b.dh, strip, b.sx, b.sy, b.sw, b.sh, rop);
            PlainStretch(plain, b.dx, b.dy, b.dw, b.dh, strip, b.sx, b.sy, b.sw, b.sh, rop);
            EXPECT_EQ(Bits(fast), Bits(plain)) << "rop " << std::hex << rop << std::dec << " to " << b.dx << ","
                                               << b.dy << " " << b.dw << "x" << b.dh;
        }
    for (const quint32 rop : kAllOps) {
        QImage fast = target.copy(), plain = target.copy();
        RasterStretch(fast, 2, 2, 20, 15, fast, 0, 0, 20, 15, rop);
        PlainStretch(plain, 2, 2, 20, 15, plain, 0, 0, 20, 15, rop);
        EXPECT_EQ(Bits(fast), Bits(plain)) << "rop " << std::hex << rop << " within";
    }
}

// What the window shows of a box follows every drawing: drawn several times between two paints of the window, and
// drawn while hidden, the screen gets the last picture.
TEST(PictureBox, TheScreenShowsTheLastDrawing) {
    QWidget window;
    window.resize(40, 30);
    PictureBox box(&window);
    box.setGeometry(5, 5, 20, 10);
    window.show();
    for (int i = 0; i < 500 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(window.windowHandle() && window.windowHandle()->isExposed());
    // The window's picture as the screen has it, at the box's middle.
    auto shown = [&] {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
        return screen.pixel(15, 10) & 0xFFFFFFu;
    };
    box.Box(0, 0, 19, 9, QColor(0xFF0000), true);
    EXPECT_EQ(shown(), 0xFF0000u);
    box.Box(0, 0, 19, 9, QColor(0x0000FF), true);
    box.BitBlt(0, 0, 20, 10, Fixture(1, 1, {0x00FF00}).scaled(20, 10), 0, 0);
    EXPECT_EQ(shown(), 0x00FF00u);
    box.hide();
    box.Box(0, 0, 19, 9, QColor(0xFFFF00), true);
    box.show();
    EXPECT_EQ(shown(), 0xFFFF00u);
}

TEST(PictureBox, CopiesAreClippedAndOffset) {
    PictureBox dest;
    dest.resize(3, 2);
    dest.SetBackColor(Qt::black);
    dest.BitBlt(2, 1, 2, 2, kSource, 0, 0);  // only its top-left pixel fits
    EXPECT_EQ(Pixels(dest), (std::vector<QRgb>{0, 0, 0, 0, 0, 0xFF0000}));
    dest.Cls();
    dest.BitBlt(0, 0, 3, 2, kSource, 1, 0);  // source column 1 only
    EXPECT_EQ(Pixels(dest), (std::vector<QRgb>{0x00FF00, 0, 0, 0x123456, 0, 0}));
}

TEST(PictureBox, ACopyFromAGrownBoxReadsItsNewPartAsBackground) {
    PictureBox src, dest;
    src.resize(1, 1);
    src.SetBackColor(QColor(0x12, 0x34, 0x56));
    src.resize(2, 1);  // nothing drawn since: the new column is background
    dest.resize(2, 1);
    dest.SetBackColor(Qt::black);
    dest.BitBlt(0, 0, 2, 1, src, 0, 0);
    EXPECT_EQ(Pixels(dest), (std::vector<QRgb>{0x123456, 0x123456}));
}

// A clear before the box is drawn at its size makes its image only when it is needed; what the box then holds is
// what clearing it at once would have left, whatever it was resized to and whichever colour it has since.
TEST(PictureBox, AClearWaitingForItsImageReadsAsAClearAtOnce) {
    const QRgb red = 0xFF0000, blue = 0x0000FF;
    struct Case {
        const char* what;
        QSize clearedAt, readAt;
        bool recolour;  // BackColor changed after the clear, without a clear
        std::vector<QRgb> pixels;
    };
    const Case cases[] = {
        {"read at its size", {2, 1}, {2, 1}, true, {red, red}},
        {"grown, recoloured", {2, 1}, {3, 2}, true, {red, red, blue, blue, blue, blue}},
        {"grown, same colour", {2, 1}, {3, 2}, false, {red, red, red, red, red, red}},
        {"shrunk", {3, 2}, {1, 1}, true, {red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureBox box;
        box.BackColor = Qt::white;
        box.resize(c.clearedAt);
        box.BackColor = QColor::fromRgb(red);
        box.Cls();
        if (c.recolour) box.BackColor = QColor::fromRgb(blue);
        box.resize(c.readAt);
        EXPECT_EQ(Pixels(box), c.pixels);
    }
    // Drawn after the clear at its size, then grown: the drawing stays.
    PictureBox box;
    box.resize(1, 1);
    box.Image();
    box.resize(2, 1);
    box.BackColor = QColor::fromRgb(red);
    box.Cls();
    box.PSet(1, 0, QColor::fromRgb(blue));
    box.resize(3, 1);
    EXPECT_EQ(Pixels(box), (std::vector<QRgb>{red, blue, red}));
}

// A picture read ahead is given once, while its file is as it was read; a file changed since is read again.
TEST(PictureBox, APictureReadAheadIsGivenOnceWhileItsFileIsUnchanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.bmp");
    const QImage first = Fixture(2, 1, {0xFF0000, 0x0000FF}), second = Fixture(2, 1, {0x00FF00, 0x00FF00});
    ASSERT_TRUE(first.save(path));
    PreloadPicture(path);
    EXPECT_EQ(picturePreload.pictures.size(), 1);
    // Rewritten in place with the same size and its modification time put back: the change time still tells it
    // apart, so the file is read again.
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &written), 0);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        second.save(&buffer, "BMP");
        ASSERT_EQ(bytes.size(), f.size());
        f.write(bytes);
    }
    const timespec times[2] = {written.st_atim, written.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_EQ(Pixels(ReadPicture(path)), Pixels(second));
    EXPECT_TRUE(picturePreload.pictures.isEmpty());
    // Unchanged since it was read ahead: given once, then read from the file.
    PreloadPicture(path);
    EXPECT_EQ(picturePreload.pictures.size(), 1);
    EXPECT_EQ(Pixels(ReadPicture(path)), Pixels(second));
    EXPECT_TRUE(picturePreload.pictures.isEmpty());  // given once
    // Changed after it was read ahead: read again.
    PreloadPicture(path);
    ASSERT_TRUE(Fixture(3, 1, {1, 2, 3}).save(path));
    EXPECT_EQ(ReadPicture(path).width(), 3);
    // A missing file is not kept; what was read ahead and not used goes.
    PreloadPicture(dir.filePath("missing.png"));
    EXPECT_TRUE(picturePreload.pictures.isEmpty());
    PreloadPicture(path);
    DropPreloadedPictures();
    EXPECT_TRUE(picturePreload.pictures.isEmpty());
}

TEST(PictureBox, StretchedAndMirroredCopies) {
    const QImage strip = Fixture(2, 1, {0xAA0000, 0x0000BB});
    PictureBox dest;
    dest.resize(4, 2);
    dest.SetBackColor(Qt::black);
    dest.StretchBlt(0, 0, 4, 2, strip, 0, 0, 2, 1);
    EXPECT_EQ(Pixels(dest), (std::vector<QRgb>{0xAA0000, 0xAA0000, 0x0000BB, 0x0000BB,
                                                0xAA0000, 0xAA0000, 0x0000BB, 0x0000BB}));
    // Mirrored into the same place: "x + w - 1" with a negative width.
    dest.Cls();
    dest.StretchBlt(3, 0, -4, 1, strip, 0, 0, 2, 1);
    EXPECT_EQ(Pixels(dest), (std::vector<QRgb>{0x0000BB, 0x0000BB, 0xAA0000, 0xAA0000, 0, 0, 0, 0}));
    // A negative source width mirrors too, reading back from the source's column.
    dest.Cls();
    dest.StretchBlt(0, 0, 4, 1, strip, 1, 0, -2, 1);
    EXPECT_EQ(Pixels(dest), (std::vector<QRgb>{0x0000BB, 0x0000BB, 0xAA0000, 0xAA0000, 0, 0, 0, 0}));
    dest.Cls();
    dest.StretchBlt(3, 0, -4, 1, strip, 1, 0, -2, 1);  // both mirrored: upright
    EXPECT_EQ(Pixels(dest), (std::vector<QRgb>{0xAA0000, 0xAA0000, 0x0000BB, 0x0000BB, 0, 0, 0, 0}));
    // Upside down.
    const QImage column = Fixture(1, 2, {0x111111, 0x222222});
    dest.Cls();
    dest.StretchBlt(0, 1, 1, -2, column, 0, 0, 1, 2);
    EXPECT_EQ(dest.Point(0, 0) & 0xFFFFFF, 0x222222u);
    EXPECT_EQ(dest.Point(0, 1) & 0xFFFFFF, 0x111111u);
    dest.Cls();
    dest.StretchBlt(0, 0, 1, 2, column, 0, 1, 1, -2);
    EXPECT_EQ(dest.Point(0, 0) & 0xFFFFFF, 0x222222u);
    EXPECT_EQ(dest.Point(0, 1) & 0xFFFFFF, 0x111111u);
    // Shrinking picks source pixels; an operation applies to stretched copies too.
    const QImage wide = Fixture(4, 1, {0x010101, 0x020202, 0x040404, 0x080808});
    dest.Cls();
    dest.StretchBlt(0, 0, 2, 1, wide, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(Pixels(dest)[0], 0x010101u);
    EXPECT_EQ(Pixels(dest)[1], 0x040404u);
    dest.StretchBlt(0, 0, 2, 1, wide, 0, 0, 4, 1, NOTSRCCOPY);
    EXPECT_EQ(Pixels(dest)[0], 0xFEFEFEu);
}

TEST(PictureBox, HalftoneStretchBlends) {
    const QImage strip = Fixture(2, 1, {0x000000, 0xFFFFFF});
    PictureBox dest;
    dest.resize(8, 1);
    dest.StretchBltMode = HALFTONE;
    dest.StretchBlt(0, 0, 8, 1, strip, 0, 0, 2, 1);
    const int left = qRed(dest.Point(0, 0)), middle = qRed(dest.Point(4, 0)), right = qRed(dest.Point(7, 0));
    EXPECT_LT(left, middle);
    EXPECT_LT(middle, right);
}

TEST(PictureBox, LoadPictureAutoSizes) {
    const QString file = testenv::Home() + "/pic.png";
    ASSERT_TRUE(kSource.save(file));
    PictureBox box;
    ASSERT_TRUE(box.LoadPicture(file, true));
    EXPECT_EQ(box.width(), 2);
    EXPECT_EQ(box.height(), 2);
    EXPECT_EQ(Pixels(box), Pixels(kSource));
    EXPECT_FALSE(box.LoadPicture(testenv::Home() + "/missing.png", true));
}

TEST(PictureBox, MouseCodes) {
    PictureBox box;
    box.resize(20, 20);
    struct Event { int button, shift; double x, y; };
    std::vector<Event> down, move;
    QObject::connect(&box, &PictureBox::MouseDown,
                     [&](int b, int s, double x, double y) { down.push_back({b, s, x, y}); });
    QObject::connect(&box, &PictureBox::MouseMove,
                     [&](int b, int s, double x, double y) { move.push_back({b, s, x, y}); });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::RightButton, Qt::RightButton,
                      Qt::ShiftModifier | Qt::AltModifier);
    QApplication::sendEvent(&box, &press);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].button, 2);
    EXPECT_EQ(down[0].shift, 1 | 4);
    EXPECT_EQ(down[0].x, 3.0);
    EXPECT_EQ(down[0].y, 4.0);
    QMouseEvent moving(QEvent::MouseMove, QPointF(5, 6), QPointF(5, 6), Qt::NoButton, Qt::NoButton,
                       Qt::ControlModifier);
    QApplication::sendEvent(&box, &moving);
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].button, 0);
    EXPECT_EQ(move[0].shift, 2);
    EXPECT_EQ(MouseButtonCode(Qt::LeftButton | Qt::MiddleButton), 5);
}

TEST(Metrics, FixedValuesUnderTests) {
    EXPECT_EQ(SystemMetric(SM_CYCAPTION), 19);
    EXPECT_EQ(SystemMetric(SM_CYMENU), 19);
    EXPECT_EQ(SystemMetric(SM_CXFRAME), 4);
    EXPECT_EQ(SystemMetric(SM_CYFRAME), 4);
    EXPECT_EQ(SystemMetric(SM_CXBORDER), 1);
    EXPECT_GT(SystemMetric(SM_CXSCREEN), 0);
    EXPECT_EQ(SystemMetric(999), 0);
    EXPECT_EQ(PixelsToTwips(2), 30);
    EXPECT_EQ(TwipsToPixels(4680), 312);
    // The platform's own values, when asked for.
    UseFixedMetrics(false);
    EXPECT_GT(SystemMetric(SM_CYMENU), 0);
    EXPECT_GT(SystemMetric(SM_CYCAPTION), 0);
    UseFixedMetrics(true);
    EXPECT_EQ(SystemMetric(SM_CYMENU), 19);
}
