// The table's colours on their boxes, and the colour chooser's sixteen custom colours kept for all players.
#include "table/images/colorset.h"

#include <gtest/gtest.h>

#include "platform/picturebox.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "ui/mainwindow.h"

namespace {

TEST(Colors, AppliedToTheirBoxes) {
    MainForm window;
    prefs.MainTableColor = 0x102030;
    prefs.MatColor = 0x405060;
    prefs.ScoresheetBackColor = 0x708090;
    prefs.ScoresheetTextColor = 0x0A0B0C;
    window.Surface->BackColor = Qt::white;
    prefs.TableEffect = -1;  // the table picture: the window's own colour is left alone
    ShowColors();
    EXPECT_EQ(window.Surface->BackColor, QColor(Qt::white));
    for (PictureBox* b : {window.PlayerArea, window.OpponentArea, window.DeckBox})
        EXPECT_EQ(b->BackColor, ColorFromValue(0x102030)) << b->objectName().toStdString();
    for (PictureBox* b : {window.Table, window.MeldArea, window.DiscardArea})
        EXPECT_EQ(b->BackColor, ColorFromValue(0x405060)) << b->objectName().toStdString();
    for (PictureBox* b : {window.picScoresheet, window.picRules}) {
        EXPECT_EQ(b->BackColor, ColorFromValue(0x708090));
        EXPECT_EQ(b->ForeColor, ColorFromValue(0x0A0B0C));
    }
    prefs.TableEffect = 0;
    ShowColors();
    EXPECT_EQ(window.Surface->BackColor, ColorFromValue(0x102030));
}

TEST(Colors, CustomColoursAreSavedAndReadBack) {
    QList<QColor> seen;
    bool confirm = false;
    SetColorDialogResponder([&](QColor& colour, QList<QColor>& custom) {
        seen = custom;
        custom[5] = QColor(255, 0, 0);
        custom[7] = QColor(192, 192, 192);
        colour = QColor(0, 0, 255);
        return confirm;
    });
    // Cancelled: the colour given comes back and nothing is written.
    EXPECT_EQ(GetNewColor(0x123456, 3), 0x123456);
    EXPECT_EQ(seen.size(), 16);
    for (const QColor& c : seen) EXPECT_EQ(c, QColor(192, 192, 192));
    EXPECT_EQ(IniReadLong(kBaseSection, QStringLiteral("CustomColor5"), -7), -7);

    IniWrite(kBaseSection, QStringLiteral("CustomColor7"), QStringLiteral(" 65280"), IniValue());
    confirm = true;
    EXPECT_EQ(GetNewColor(0x123456, 3), 0xFF0000);  // blue as a colour value
    EXPECT_EQ(IniReadLong(kBaseSection, QStringLiteral("CustomColor5"), -7), 255);
    // Slot 7 was set back to grey: the colour stored for it earlier stays.
    EXPECT_EQ(IniReadLong(kBaseSection, QStringLiteral("CustomColor7"), -7), 65280);
    GetNewColor(0, 3);
    EXPECT_EQ(seen[5], QColor(255, 0, 0));
    EXPECT_EQ(seen[7], QColor(0, 255, 0));
    SetColorDialogResponder({});
}

TEST(Colors, TheDisplayShowsManyColours) { EXPECT_GT(GetSysColors(), 256.0); }

}  // namespace
