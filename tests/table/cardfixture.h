#pragma once
// Small synthetic card designs for the card maker's tests: a sheet whose every picture cell has its own colour
// and whose glyphs are solid squares of their own colours, with a layout file that points at it. Written as a
// user design under the test's documents folder.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "table/cardload.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddisp.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "game/cardcodes.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace fixture {
inline constexpr QRgb kKey = 0xFFFF00FF;     // transparent colour
inline constexpr QRgb kMarker = 0xFF00FE01;  // narrow-glyph marker
struct Geometry {
    int W, H, S, sheetW, sheetH;
};
inline constexpr Geometry kGeometry[5] = {
    {0, 0, 0, 0, 0}, {57, 77, 13, 285, 462}, {71, 96, 16, 355, 576}, {89, 120, 20, 445, 720}, {111, 149, 26, 555, 894},
};

// The colour of picture cell (c, r) of a sheet; the backs add the sheet's own offset so two sheets differ.
inline QRgb CellColour(int c, int r, int offset = 0) { return qRgb(20 + 30 * c, 10 + 25 * r, 100 + offset); }
// The colour of glyph (c, r).
inline QRgb GlyphColour(int c, int r) { return qRgb(60 + 40 * c, 5 + 10 * r, 200); }

inline int GlyphX(int n, int c) { return 4 * kGeometry[n].W + 1 + c * (kGeometry[n].S + 1); }
inline int GlyphY(int n, int r) { return r * (kGeometry[n].S + 1) + 1; }

// A sheet of size index n: picture cells filled with their colours (cell edges white), the glyph strip on the key
// colour with every glyph a solid square; the pips' top-left pixel and the court symbols' top-left pixel are
// black, so turned copies can be told from upright ones.
inline QImage MakeSheet(int n, int offset = 0) {
    const Geometry& g = kGeometry[n];
    QImage sheet(g.sheetW, g.sheetH, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (c == 4 && r < 4) continue;
            for (int y = 1; y < g.H - 1; ++y) {
                for (int x = 1; x < g.W - 1; ++x) sheet.setPixel(c * g.W + x, r * g.H + y, CellColour(c, r, offset));
            }
        }
    }
    for (int y = 0; y < 4 * g.H; ++y) {
        for (int x = 4 * g.W; x < 5 * g.W; ++x) sheet.setPixel(x, y, kKey);
    }
    for (int r = 0; r <= 18; ++r) {
        for (int c = 0; c < 4; ++c) {
            for (int y = 0; y < g.S; ++y) {
                for (int x = 0; x < g.S; ++x) sheet.setPixel(GlyphX(n, c) + x, GlyphY(n, r) + y, GlyphColour(c, r));
            }
            if (r == 16 || r == 18) sheet.setPixel(GlyphX(n, c), GlyphY(n, r), qRgb(0, 0, 0));
        }
    }
    sheet.setPixel(0, 0, kKey);
    sheet.setPixel(1, 0, kMarker);
    return sheet;
}

struct LayoutValues {
    int pipSuitX = 20, pipSuitY = 14, picSuitX = 22, picSuitY = 16;
    int corners = 2, cornerWidth = 16, cornerHeight = 40, indSuitY = 20, indNumY = 3;
    QString centPipAdjY = "0,0,0,0", picSuitSide = "1,2,3", rightPicOffset = "0,0,0,0", cardOverlay = "0,0";
    int pictureSym = 0, cardFrame = 0, fixedJokers = 1;
};

inline QString LayoutText(const QString& imageFile, const LayoutValues& v, const QString& imageSource = "CustomCards") {
    QStringList lines{
        "' a test design",
        "BackName1=One", "BackName2=Two", "BackName3=Three", "BackName4=Four", "BackName5=Five", "BackName6=Six",
        "ImageSource=" + imageSource,
        "ImageFile=" + imageFile,
        "PipSuitX=" + QString::number(v.pipSuitX), "PipSuitY=" + QString::number(v.pipSuitY),
        "PicSuitX=" + QString::number(v.picSuitX), "PicSuitY=" + QString::number(v.picSuitY),
        "Corners=" + QString::number(v.corners), "CornerWidth=" + QString::number(v.cornerWidth),
        "CornerHeight=" + QString::number(v.cornerHeight), "CardIndSuitY=" + QString::number(v.indSuitY),
        "CardIndNumY=" + QString::number(v.indNumY), "CentPipAdjY=" + v.centPipAdjY,
        "PicSuitSide=" + v.picSuitSide, "RightPicOffset=" + v.rightPicOffset,
        "PictureSym=" + QString::number(v.pictureSym), "CardFrame=" + QString::number(v.cardFrame),
        "CardOverlay=" + v.cardOverlay, "FixedJokers=" + QString::number(v.fixedJokers),
    };
    return lines.join("\r\n") + "\r\n";
}

inline QString UserLayouts() { return DocsFolder() + "/CustomCards/Layouts/"; }
inline QString UserImages() { return DocsFolder() + "/CustomCards/Images/"; }

inline void WriteText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

inline void WriteSheet(const QString& path, const QImage& sheet) {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(sheet.convertToFormat(QImage::Format_RGB888).save(path, "BMP"));
}

// A user design "name *" at size index n with its sheet <name><n>.bmp under the documents folder.
inline void WriteDesign(const QString& name, int n, const LayoutValues& v = {}, int offset = 0) {
    const QString file = name + QString::number(n) + ".bmp";
    WriteSheet(UserImages() + file, MakeSheet(n, offset));
    WriteText(UserLayouts() + name + QString::number(n) + ".txt", LayoutText(file, v));
}

// Clean module states and a message box that records every box.
class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        prefs = DefaultPrefs();
        ClearUnhandledErrors();
        cardimages.StartupCardLoad = true;
        previous = SetMessageResponder([this](const MessageRequest& r) {
            boxes.append(r);
            return r.defaultButton;
        });
    }
    void TearDown() override {
        SetMessageResponder(previous);
        EXPECT_TRUE(UnhandledErrors().empty()) << UnhandledErrors().front().location.toStdString();
    }
    // Makes the user design the one in force.
    void UseDesign(const QString& name) { prefs.CardDeckDesign = prefs.CardBackDesign = name + " *"; }

    QRgb Strip(int x, int y) const { return Icons().CardImages->Point(x, y); }
    // A pixel of card cell (c, r) of the strip, in card coordinates.
    QRgb Cell(int c, int r, int x, int y) const { return Strip(c * layout.CardSize + x, r * layout.CardHeight + y); }

    QList<MessageRequest> boxes;
    MessageResponder previous;
};
}  // namespace fixture
