// The program's own faces: the handwriting face registered from the assets as at start-up, and what a folder
// without a usable face gives.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>

#include "game/scoring/scoresheet.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "shell/fonter.h"

TEST(ProgramFonts, TheHandwritingFaceIsThereAsAtStartUp) {
    EXPECT_TRUE(QFile::exists(ProgramFontsFolder() + QStringLiteral("/Velmorand.ttf")));
    EXPECT_TRUE(QFontDatabase::families().contains(kHandwritingFont));
    Canvas sheet(100, 100, CanvasFont{QStringLiteral("DejaVu Sans"), 8.25}, 0, BoxMeasure());
    EXPECT_TRUE(sheet.FontAvailable(kHandwritingFont));
    // The face itself, not a stand-in of the substitution table.
    InstallFontSubstitutions();
    QFont font(kHandwritingFont);
    font.setPointSizeF(12);
    EXPECT_EQ(QFontInfo(font).family(), kHandwritingFont);

    // The outlines unhinted, at 100 pixels.
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    for (const QChar c : QStringLiteral("0123456789 -+/.,:()ABCXYZabcxyz"))
        EXPECT_TRUE(raw.supportsCharacter(c)) << QString(c).toStdString();
    const QList<quint32> digits = raw.glyphIndexesForString(QStringLiteral("0123456789"));
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(digits);
    QRectF ink;
    for (int i = 0; i < digits.size(); ++i) {
        // One width for every digit, so that right-aligned numbers stand in columns.
        EXPECT_DOUBLE_EQ(advances[i].x(), advances[0].x()) << i;
        const QRectF glyph = raw.pathForGlyph(digits[i]).boundingRect();
        EXPECT_GT(glyph.left(), 0) << i;
        EXPECT_LT(glyph.right(), advances[i].x()) << i;
        ink |= glyph;
    }
    // Handwritten rows stand two thirds of a line apart: the digits' ink, from the line's top, fits in that.
    ink.translate(0, raw.ascent());
    const double line = raw.ascent() + raw.descent();
    EXPECT_GT(ink.top(), 2);
    EXPECT_LT(ink.bottom(), 0.67 * line - 2);
    EXPECT_GT(ink.height(), 0.5 * line);  // and no smaller than need be
}

TEST(ProgramFonts, AFolderWithoutAUsableFaceGivesNothing) {
    const quint64 errors = DeliveredErrorCount();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(InstallProgramFonts(dir.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(InstallProgramFonts(dir.path()).isEmpty());
    QFile bad(dir.filePath(QStringLiteral("Velmorand.ttf")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a face at all, only words");
    bad.close();
    EXPECT_TRUE(InstallProgramFonts(dir.path()).isEmpty());
    EXPECT_EQ(DeliveredErrorCount(), errors);
    EXPECT_TRUE(UnhandledErrors().empty());

    // The shipped file beside it is taken; the broken one is still left out.
    ASSERT_TRUE(QFile::copy(ProgramFontsFolder() + QStringLiteral("/Velmorand.ttf"),
                            dir.filePath(QStringLiteral("Another.ttf"))));
    EXPECT_EQ(InstallProgramFonts(dir.path()), QStringList{kHandwritingFont});
    EXPECT_EQ(DeliveredErrorCount(), errors);
    // The copy goes again before its folder does (the start-up's face has the lower id).
    for (int id = 256; id >= 0; --id) {
        if (QFontDatabase::applicationFontFamilies(id).contains(kHandwritingFont)) {
            QFontDatabase::removeApplicationFont(id);
            break;
        }
    }
    EXPECT_TRUE(QFontDatabase::families().contains(kHandwritingFont));
}
