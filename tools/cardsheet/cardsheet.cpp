// Writes contact sheets of the card-image strip the game builds from a design: the whole strip at each card
// size, a fanned hand and a row of face-down and selected cards as the table shows them, and the aces and court
// cards in every corner language.
// Usage: cardsheet OUTPUT_DIR [DESIGN]   or   cardsheet --crop IN X Y W H ZOOM OUT (a part enlarged)
//   (writes OUTPUT_DIR/strip-<size>.png, hand-<size>.png, corners-<size>.png,
//                                      zoom-<size>.png)
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

#include "platform/picturebox.h"
#include "prefs/prefs.h"
#include "shell/icons.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddisp.h"
#include "table/images/cardimages.h"
#include "table/layout.h"

namespace {
const QColor kCloth(0, 110, 60);

// The strip with a gap between the cells, on the table's green.
QImage SpacedStrip() {
    const QImage& strip = Icons().CardImages->Image();
    const int W = layout.CardSize, H = layout.CardHeight, gap = 6;
    QImage out(13 * (W + gap) + gap, 5 * (H + gap) + gap, QImage::Format_RGB32);
    out.fill(kCloth);
    QPainter p(&out);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 13; ++c) {
            p.drawImage(QPoint(gap + c * (W + gap), gap + r * (H + gap)), strip, QRect(c * W, r * H, W, H));
        }
    }
    return out;
}

// A hand of ten overlapping cards (a quarter card apart), the stock's back and a selected and a tinted card,
// drawn through the game's own cell copies onto a green box.
QImage TableScene() {
    const int W = layout.CardSize, H = layout.CardHeight;
    PictureBox box;
    box.setObjectName(QStringLiteral("PlayerArea"));
    box.resize(W * 9, H * 2 + 30);
    box.BackColor = kCloth;
    box.Cls();
    const int hand[] = {10, 20, 130, 140, 230, 310, 400, 450, 520, 360};
    const int step = W / 4;
    int x = 10;
    for (int code : hand) {
        SetImageCoords(code);
        CrdBlt(box, x, 10, layout.CardWidth, H, carddisp.ImageSrcX, carddisp.ImageSrcY, SRCCOPY);
        x += step;
    }
    x += W;
    CrdBlt(box, x, 10, layout.CardWidth, H, 11 * W, 4 * H, SRCCOPY);
    const int y = H + 20;
    SetImageCoords(120);
    CrdBlt(box, 10, y, layout.CardWidth, H, carddisp.ImageSrcX, carddisp.ImageSrcY, NOTSRCCOPY);
    prefs.CardHiliteColor = 0x95FF95;
    SetImageCoords(250);
    CrdBlt(box, 20 + W, y, layout.CardWidth, H, carddisp.ImageSrcX, carddisp.ImageSrcY, NOTSRCCOPY);
    prefs.CardHiliteColor = 0;
    SetImageCoords(540);
    CrdBlt(box, 30 + 2 * W, y, layout.CardWidth, H, carddisp.ImageSrcX, carddisp.ImageSrcY, SRCCOPY);
    SetImageCoords(530);
    CrdBlt(box, 40 + 3 * W, y, layout.CardWidth, H, carddisp.ImageSrcX, carddisp.ImageSrcY, SRCCOPY);
    for (int b = 0; b < 4; ++b) {
        CrdBlt(box, 50 + (4 + b) * W - b * (W / 2), y, layout.CardWidth, H, (b + 4) * W, 4 * H, SRCCOPY);
    }
    return box.Image().copy();
}

// The aces and court cards of hearts and spades in every corner language, one row each.
QImage CornerLanguages() {
    const int W = layout.CardSize, H = layout.CardHeight;
    const QStringList languages = CardLanguages();
    QImage out(8 * (W + 4) + 4, languages.size() * (H + 4) + 4, QImage::Format_RGB32);
    out.fill(kCloth);
    QPainter p(&out);
    int row = 0;
    for (const QString& lang : languages) {
        prefs.CardLang = lang;
        SetCardCorners();
        const QImage& strip = Icons().CardImages->Image();
        int col = 0;
        for (int r : {2, 3}) {
            for (int c : {0, 10, 11, 12}) {
                p.drawImage(QPoint(4 + col * (W + 4), 4 + row * (H + 4)), strip, QRect(c * W, r * H, W - 1, H));
                ++col;
            }
        }
        ++row;
    }
    prefs.CardLang = QString::fromLatin1(kAngloAmerican);
    SetCardCorners();
    return out;
}
// A few cells enlarged pixel for pixel, to judge the indices and pictures: the ace of spades, the ten of hearts,
// the jack of clubs, the queen of diamonds, the king of spades and the red joker.
QImage Enlarged(int zoom) {
    const int W = layout.CardSize, H = layout.CardHeight;
    const QImage& strip = Icons().CardImages->Image();
    const int cells[6][2] = {{0, 3}, {9, 2}, {10, 0}, {11, 1}, {12, 3}, {0, 4}};
    QImage row(6 * W, H, QImage::Format_RGB32);
    row.fill(kCloth);
    QPainter p(&row);
    for (int k = 0; k < 6; ++k) p.drawImage(QPoint(k * W, 0), strip, QRect(cells[k][0] * W, cells[k][1] * H, W - 1, H));
    p.end();
    return row.scaled(row.width() * zoom, row.height() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: cardsheet OUTPUT_DIR [DESIGN]\n");
        return 2;
    }
    // cardsheet --crop IN X Y W H ZOOM OUT: a part of a picture enlarged pixel for pixel.
    if (argc == 9 && QByteArray(argv[1]) == "--crop") {
        const QImage in(QString::fromLocal8Bit(argv[2]));
        const QImage part = in.copy(atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]));
        const int zoom = atoi(argv[7]);
        return part.scaled(part.width() * zoom, part.height() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                       .save(QString::fromLocal8Bit(argv[8]))
                   ? 0
                   : 1;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    prefs = DefaultPrefs();
    prefs.CardHiliteColor = 0;
    if (argc > 2) prefs.CardDeckDesign = prefs.CardBackDesign = QString::fromLocal8Bit(argv[2]);
    cardimages.StartupCardLoad = true;
    for (int size : {58, 72, 90, 112}) {
        if (!LoadCards(size) || layout.CardSize != size) {
            std::fprintf(stderr, "cardsheet: the strip could not be built at size %d\n", size);
            return 1;
        }
        const QString n = QString::number(size);
        SpacedStrip().save(out + QStringLiteral("/strip-") + n + QStringLiteral(".png"));
        TableScene().save(out + QStringLiteral("/hand-") + n + QStringLiteral(".png"));
        Enlarged(size <= 72 ? 3 : 2).save(out + QStringLiteral("/zoom-") + n + QStringLiteral(".png"));
        CornerLanguages().save(out + QStringLiteral("/corners-") + n + QStringLiteral(".png"));
    }
    return 0;
}
