// The main window moved between a screen at ratio 1 and one at ratio 2 (the offscreen platform with two screens):
// the pictures are made again from their files at the new ratio and the table redrawn, not the old ones enlarged
// or shrunk.
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "../table_fixture.h"
#include "shell/pointers.h"
#include "table/images/cardimages.h"

namespace {
// Before the application is made (the shared main makes it after the static objects): two screens side by side,
// "one" at ratio 1 and "two" at ratio 2.
const std::string kScreens = [] {
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/tavoline-screens-" +
                             std::to_string(::getpid()) + ".json";
    std::ofstream(path) << R"({ "screens": [)"
                           R"( { "name": "one", "x": 0, "y": 0, "width": 1000, "height": 800, "dpr": 1.0 },)"
                           R"( { "name": "two", "x": 1000, "y": 0, "width": 1000, "height": 800, "dpr": 2.0 } ] })";
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).c_str(), 1);
    return path;
}();

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }
QImage Rgb(const QString& file) { return Rgb(QImageReader(file).read()); }

QScreen* Screen(const char* name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name)) return s;
    return nullptr;
}

class ScreenRatio : public TableTest {
protected:
    void SetUp() override {
        ASSERT_NE(Screen("two"), nullptr) << "two screens: " << kScreens;
        TableTest::SetUp();
        prefs.TableEffect = -1;
        prefs.TableEffectFile = ProgramFolder() + "/Effects/Mahogany.png";
        prefs.StandardPointers = false;
        form->show();
        ASSERT_TRUE(LoadCards(72));
        LoadButtons();
        AdjustTableLayout();
        RedrawDisplay();
        SetMousePointer(ptNormal);
    }
    void TearDown() override {
        MoveTo("one");
        SetMousePointer(0);
        TableTest::TearDown();
    }
    // The window onto a screen as the window system moves it, and the events that follow.
    void MoveTo(const char* name) {
        QScreen* s = Screen(name);
        form->windowHandle()->setScreen(s);
        form->move(s->geometry().topLeft() + QPoint(20, 20));
        for (int pass = 0; pass < 20 && Icons().CardImages->Ratio() != form->devicePixelRatioF(); ++pass) PassEvents();
    }
    // An image that is not the enlargement of the picture at ratio 1.
    static bool DrawnAtItsRatio(const PictureBox& box) {
        const QImage device = Rgb(box.ScreenImage());
        return device.size() == 2 * box.Image().size() && device != Rgb(box.Image().scaled(device.size()));
    }
};

TEST_F(ScreenRatio, MovedToAScreenOfTwiceTheRatioThePicturesAreMadeAgainFromTheirFiles) {
    EXPECT_EQ(form->devicePixelRatioF(), 1.0);
    EXPECT_EQ(Icons().CardImages->Ratio(), 1.0);
    EXPECT_EQ(Icons().CardImages->ScreenImage().size(), Icons().CardImages->Image().size());
    const QImage stripBefore = Icons().CardImages->Image(), barBefore = form->picStatusBar->Image();

    MoveTo("two");
    ASSERT_EQ(form->devicePixelRatioF(), 2.0);
    const PictureBox& strip = *Icons().CardImages;
    EXPECT_EQ(strip.Ratio(), 2.0);
    // The strip from the sheet at twice the size (the ace of spades' picture, pixel for pixel).
    const QImage device = Rgb(strip.ScreenImage());
    const QImage sheet = Rgb(ProgramFolder() + "/Cards/Images/Standard2@2x.png");
    ASSERT_EQ(device.size(), QSize(1872, 960));
    for (const QPoint p : {QPoint(70, 96), QPoint(40, 60), QPoint(100, 130)})
        EXPECT_EQ(device.pixel(p.x(), 3 * 192 + p.y()), sheet.pixel(p.x(), 2 * 288 + p.y())) << p.x() << ", " << p.y();
    EXPECT_TRUE(strip.Image() == stripBefore);  // the read-back as at ratio 1
    // The button art and the wood from their pictures at twice the size.
    const QImage art = Rgb(ProgramFolder() + "/Cards/allbutts@2x.png"), shownArt = Rgb(Icons().Buttons->ScreenImage());
    ASSERT_EQ(shownArt.size(), art.size());
    EXPECT_EQ(shownArt.pixel(40, 40), art.pixel(40, 40));
    EXPECT_TRUE(Rgb(Icons().picBackground->ScreenImage()) == Rgb(ProgramFolder() + "/Effects/Mahogany@2x.png"));
    // The table redrawn at the new ratio: the status bar's text and buttons, the wood behind the hands.
    EXPECT_TRUE(DrawnAtItsRatio(*form->picStatusBar));
    EXPECT_TRUE(form->picStatusBar->Image() == barBefore);
    EXPECT_TRUE(DrawnAtItsRatio(*form->Surface));
    // The pointer drawn at twice the size.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(11, 6));

    // And back: everything at ratio 1 again.
    MoveTo("one");
    EXPECT_EQ(strip.Ratio(), 1.0);
    EXPECT_EQ(strip.ScreenImage().size(), strip.Image().size());
    EXPECT_TRUE(strip.Image() == stripBefore);
    EXPECT_EQ(form->picStatusBar->ScreenImage().size(), form->picStatusBar->Image().size());
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().devicePixelRatio(), 1.0);
}
}  // namespace
