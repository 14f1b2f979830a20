#pragma once
// A picture box: a widget with a persistent image. What is drawn stays drawn (across hide and show and
// resizing) and can be read back as pixels. Coordinates are pixels of the box. Text goes at the current x/y.
// Raster copies between boxes and images follow the classic raster operations.
// On a screen with a device pixel ratio above 1 a shown box also keeps its picture at that ratio, drawn with every
// drawing (text and fills at the screen's resolution, copies from the sources' own pictures at that ratio or
// scaled up from their pixels), and shows that one; the image and every read-back stay in the box's pixels.
// A box never shown (a holder of pictures the shown boxes copy from) keeps such a picture when told the ratio
// (KeepRatio); copies between boxes of one ratio take the device pixels.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRgb>
#include <QWidget>

#include <functional>

#include "platform/pictureboxstate.h"
#include "platform/savefile.h"

class QPainter;

// Raster operations of the copies (the classic codes).
enum RasterOp : quint32 {
    SRCCOPY = 0x00CC0020,     // dest = src
    NOTSRCCOPY = 0x00330008,  // dest = not src (inverted copy)
    SRCAND = 0x008800C6,      // dest = dest and src
    SRCPAINT = 0x00EE0086,    // dest = dest or src
    MERGEPAINT = 0x00BB0226,  // dest = dest or (not src)
    SRCINVERT = 0x00660046,   // dest = dest xor src
};

// Stretch modes of the stretched copies.
enum StretchMode : int { COLORONCOLOR = 3, HALFTONE = 4 };

// A stored colour value as a colour: red + 256 * green + 65536 * blue, or with the top bit set a system colour
// index (5 window, 8 window text, 15 button face, 16 button shadow, 18 button text ...) of the table's own light
// scheme, not the desktop's palette.
QColor ColorFromValue(int value);

// Applies rop to one pixel pair (alpha is kept opaque).
QRgb ApplyRasterOp(QRgb dest, QRgb src, quint32 rop);

// Copies a w x h block from src (sx, sy) into dest (dx, dy) with rop; parts outside either image are skipped.
void RasterCopy(QImage& dest, int dx, int dy, int w, int h, const QImage& src, int sx, int sy, quint32 rop);
void PreloadPicture(const QString& file);
// The same picture at twice the size that may lie beside a picture file: "name@2x.png".
QString DoubleSizePicture(const QString& file);
QImage ReadPicture(const QString& file);
void DropPreloadedPictures();

// Stretches the source area (sx, sy, sw, sh) into the destination area (dx, dy, dw, dh). A negative dw (dh)
// mirrors: column i of the area goes to dx - i (the usual "x + w - 1, -w" form mirrors into x .. x + w - 1).
// COLORONCOLOR picks the nearest source pixel; HALFTONE averages (smooth scaling) and then applies rop.
void RasterStretch(QImage& dest, int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh,
                   quint32 rop, int mode = COLORONCOLOR);

class PictureBox : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The persistent image (RGB32), the size of the box. Writing into it directly goes around the screen's
    // picture, which is then made again from the image (scaled up) when it is next shown.
    const QImage& Image() const;
    QImage& Image();
    // The picture as the screen shows it: at the screen's device pixel ratio (devicePixelRatio set), or the image.
    const QImage& ScreenImage() const;
    // The screen's device pixel ratio for this box: for a box never shown on screen the ratio it keeps (1 unless
    // KeepRatio gave another).
    qreal Ratio() const;
    // A box never shown keeps its picture at this ratio too (the screen's, for the boxes its copies go to).
    void KeepRatio(qreal ratio);
    // Changes the image and the screen's picture together, each drawn by the caller (device is null at ratio 1):
    // the screen's picture is not made again from the image.
    void EditBoth(const std::function<void(QImage& image, QImage* device)>& edit);
    // The device rectangle of a rectangle of the box's pixels (a negative extent mirrors, as the copies do).
    QRect DeviceRect(int x, int y, int w, int h) const;
    // Paints with a painter in the box's pixels, on the image and on the screen's picture.
    void Paint(const std::function<void(QPainter&)>& paint);
    QRgb Point(int x, int y) const;  // the pixel's colour; 0xFFFFFFFF (-1) outside
    // The scale is pixels: the inside measures the box.
    int ScaleWidth() const { return width(); }
    int ScaleHeight() const { return height(); }

    QColor BackColor = Qt::white;
    QColor ForeColor = Qt::black;
    int DrawWidth = 1;
    double CurrentX = 0;
    double CurrentY = 0;
    int StretchBltMode = COLORONCOLOR;

    void SetBackColor(const QColor& colour);  // also clears, as setting a box's background does
    void Cls();                               // fills with BackColor; CurrentX = CurrentY = 0
    void PSet(int x, int y, const QColor& colour);
    // A line from (x1, y1) to (x2, y2), both ends drawn; CurrentX/Y move to the end.
    void Line(int x1, int y1, int x2, int y2, const QColor& colour);
    // The rectangle's outline (fill false) or the filled rectangle, corners included; CurrentX/Y move to (x2, y2).
    void Box(int x1, int y1, int x2, int y2, const QColor& colour, bool fill);
    // Draws text at CurrentX/CurrentY in the box's font and ForeColor; then CurrentX = 0 and CurrentY moves down
    // a line (newLine) or CurrentX moves past the text (!newLine).
    void Print(const QString& text, bool newLine = true);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text = QStringLiteral("Xg")) const;

    // Copies from another box or an image.
    void BitBlt(int dx, int dy, int w, int h, const PictureBox& src, int sx, int sy, quint32 rop = SRCCOPY);
    void BitBlt(int dx, int dy, int w, int h, const QImage& src, int sx, int sy, quint32 rop = SRCCOPY);
    void StretchBlt(int dx, int dy, int dw, int dh, const PictureBox& src, int sx, int sy, int sw, int sh,
                    quint32 rop = SRCCOPY);
    void StretchBlt(int dx, int dy, int dw, int dh, const QImage& src, int sx, int sy, int sw, int sh,
                    quint32 rop = SRCCOPY);
    // The same from a picture that has its twin at twice the size (twice null: as above): above ratio 1 the
    // screen's picture is drawn from the twin's pixels, not from the picture's scaled up.
    void StretchBlt(int dx, int dy, int dw, int dh, const QImage& src, const QImage& twice, int sx, int sy, int sw,
                    int sh, quint32 rop = SRCCOPY);
    // Draws a picture (its natural size unless dw/dh are given) at (dx, dy).
    void PaintPicture(const QImage& picture, int dx, int dy, int dw = -1, int dh = -1);
    // Loads a picture file; with autoSize the box takes the picture's size. False when it cannot be read. Above
    // ratio 1 the screen's picture comes from the same picture at twice the size ("name@2x.png" beside it, made to
    // the device size smoothly when the ratio is not 2) when there is one, else from the picture scaled up.
    bool LoadPicture(const QString& file, bool autoSize);

    void Refresh() { Changed(); }

signals:
    // Mouse events with the mouse codes (button 1 left, 2 right, 4 middle; shift 1, 2, 4) and box pixels.
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Keeps the image the size of the box (a hidden box gets its resize event only when shown).
    void Sync() const;
    mutable QImage image;
    // A clear while the image is not the box's size makes no image yet: Sync makes it at the size it is needed at,
    // blank, as the clear and the growth since would have left it (blankSize of the clear's colour, the rest of
    // BackColor's).
    mutable bool blank = false;
    mutable QSize blankSize;
    mutable QColor blankColour;
    // The screen's picture (only while the ratio is above 1) and whether a drawing went around it.
    QSize DeviceSize() const;
    bool Hires() const;  // the ratio is above 1: the screen's picture is kept, current after SyncHires
    void SyncHires() const;
    mutable QImage hires;
    qreal keptRatio = 1.0;
    // Asks for a repaint unless one asked for is still to come.
    void Changed();
    bool repaintAsked = false;
    mutable bool hiresStale = true;
};
