// The pointers and the message box's icon on a screen scaled by 2: drawn at twice the size by the image tool, shown
// at the same size with their hot spots in place. The whole program runs under QT_SCALE_FACTOR=2.
#include <QApplication>
#include <QCursor>
#include <QImageReader>
#include <QLabel>
#include <gtest/gtest.h>

#include <cstdlib>

#include "prefs/prefsstate.h"
#include "shell/dialog.h"
#include "shell/general.h"
#include "shell/pointers.h"
#include "shell/programstate.h"

namespace {
// Before the application is made (the shared main makes it after the static objects).
const bool kScaled = [] {
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

QImage Rgba(const QString& file) { return QImageReader(file).read().convertToFormat(QImage::Format_ARGB32); }
QImage Rgba(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

class ShellHiDpi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScaled);
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "the program runs on a screen scaled by 2";
        ResetProgramState();
        prefs.StandardPointers = false;
        prefs.MonoMouse = false;
    }
    void TearDown() override { SetMousePointer(0); }
};

TEST_F(ShellHiDpi, EveryPointerIsItsPictureAtTwiceTheSizeWithItsHotSpotInPlace) {
    for (const char* name : {"mousepoint", "pointonline", "pointwait", "pwonline", "mousewait", "hand", "carddrop",
                             "carddiscard", "cardshift", "cardnodrop"}) {
        for (const QString& n : {QString::fromLatin1(name), QStringLiteral("bw") + QString::fromLatin1(name)}) {
            const QCursor c = LoadPointerImage(n);
            const QPixmap p = c.pixmap();
            EXPECT_EQ(p.devicePixelRatio(), 2.0) << n.toStdString();
            EXPECT_EQ(p.size(), QSize(64, 64)) << n.toStdString();
            EXPECT_EQ(p.deviceIndependentSize(), QSizeF(32, 32)) << n.toStdString();
            EXPECT_EQ(c.hotSpot(), PointerHotSpot(n)) << n.toStdString();  // in the picture's own units
            EXPECT_TRUE(Rgba(p) == Rgba(ProgramFolder() + "/cursors/" + n + "@2x.png")) << n.toStdString();
        }
    }
    // The one applied is that one.
    SetMousePointer(ptNormal);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(11, 6));
}

TEST_F(ShellHiDpi, TheMessageBoxShowsItsIconAtTwiceTheSizeInTheSamePlace) {
    const QPixmap icon = MessageIcon();
    EXPECT_EQ(icon.devicePixelRatio(), 2.0);
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(32, 32));
    EXPECT_TRUE(Rgba(icon) == Rgba(ProgramFolder() + "/icons/dialog@2x.png"));
    MessageDialog box;
    auto* label = box.findChild<QLabel*>(QStringLiteral("Image2"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(label->size(), QSize(32, 32));
}
}  // namespace
