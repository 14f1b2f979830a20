// Under a dark desktop palette: the toolbar takes the desktop's colour as the menu bar does, and the texts drawn on
// the desktop's colours (the score views' headings, the Color panel's warning) read at 4.5:1 or better.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QToolBar>

#include "../../tools/common/darkpalette.h"
#include "game/scoring/scoreboard.h"
#include "menus_fixture.h"
#include "platform/contrast.h"
#include "platform/picturebox.h"
#include "platform/savefile.h"
#include "table/background.h"
#include "ui/menus.h"
#include "ui/toolbar.h"

namespace {

class DarkPalette : public MenusTest {
protected:
    void SetUp() override {
        kept = QApplication::palette();
        SetDarkDesktopPalette();
        MenusTest::SetUp();
    }
    void TearDown() override {
        SetModalResponder({});
        MenusTest::TearDown();
        QApplication::setPalette(kept);
    }
    // The best contrast any pixel of the box has against the box's background: the text's own colour where the
    // letters are solid.
    static double TextContrast(const PictureBox& box) {
        const QImage& image = box.Image();
        double best = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                best = std::max(best, ContrastRatio(image.pixelColor(x, y), box.BackColor));
        return best;
    }
    // Opens a dialog from its menu item and looks at it while it is up.
    void Open(const char* item, const std::function<void(QDialog&)>& look) {
        bool seen = false;
        SetModalResponder([&](QDialog& d) {
            seen = true;
            look(d);
        });
        Choose(item);
        SetModalResponder([](QDialog&) {});
        EXPECT_TRUE(seen) << item;
    }
    QPalette kept;
};

TEST_F(DarkPalette, TheToolbarTakesTheDesktopsColourAsTheMenuBarDoes) {
    form->resize(800, 600);
    form->show();
    LoadToolBar();
    form->Toolbar->show();
    int left = 0, top = 0;
    PaintToolbarStrip(left, top);
    ASSERT_GT(top, 0);
    const QColor strip = form->Surface->Image().pixelColor(form->width() - 3, top / 2);
    EXPECT_EQ(strip, form->menuBar()->palette().color(QPalette::Window));
    EXPECT_GE(ContrastRatio(strip, form->Toolbar->palette().color(QPalette::WindowText)), kReadableContrast);
}

TEST_F(DarkPalette, TheScoreViewsHeadingsRead) {
    QDir().mkpath(DataFolder());
    WriteFileWhole(FinishedGamesListPath(), {});
    for (const char* item : {"MenuScoreBoard", "menuLeague"}) {
        SCOPED_TRACE(item);
        Open(item, [](QDialog& d) {
            const auto* heading = d.findChild<PictureBox*>("Heading");
            ASSERT_NE(heading, nullptr);
            EXPECT_GE(TextContrast(*heading), kReadableContrast);
        });
    }
}

TEST_F(DarkPalette, TheColorPanelsWarningReads) {
    bool seen = false;
    SetModalResponder([&](QDialog& d) {
        const auto* hint = d.findChild<QLabel*>("colorHint");
        ASSERT_NE(hint, nullptr);
        seen = true;
        const QPalette p = hint->palette();
        EXPECT_GE(ContrastRatio(p.color(QPalette::WindowText), p.color(QPalette::Window)), kReadableContrast);
    });
    ConfigureAtPage(1);
    EXPECT_TRUE(seen);
}

// The colour moved toward white or black reads, and one that reads already stays as it is.
TEST(Contrast, AColourIsMovedOnlyAsFarAsItMustToRead) {
    const QColor maroon(128, 0, 0), dark(40, 40, 44), light(240, 240, 240);
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_LT(ContrastRatio(maroon, dark), 1.5);
    const QColor lighter = ReadableOn(maroon, dark);
    EXPECT_GE(ContrastRatio(lighter, dark), kReadableContrast);
    EXPECT_GT(lighter.red(), lighter.green());  // still a red
    EXPECT_EQ(ReadableOn(maroon, light), maroon);
    EXPECT_GE(ContrastRatio(ReadableOn(QColor(250, 250, 120), light), light), kReadableContrast);
}

}  // namespace
