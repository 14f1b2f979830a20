// The card distribution window on the real form: each card's code in its colour at its cell, for cards on the
// pile (turned up, discarded by either side), taken into a hand, in the player's hand, melded, and unseen; and the
// legend.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <map>
#include <string>

#include "game/ai/helpasst.h"
#include "game/cardcodes.h"
#include "menus_fixture.h"
#include "shots.h"
#include "platform/picturebox.h"
#include "support/fixtures.h"

namespace {

class CardDistTest : public MenusTest {
protected:
    // Opens the window from the menu and looks at it.
    void Open(const std::function<void(QDialog&)>& look) {
        bool seen = false;
        SetModalResponder([&](QDialog& d) {
            seen = true;
            look(d);
        });
        game.RoundIdle = false;  // a round is in play: the item is enabled
        Choose("menuShowDistribution");
        SetModalResponder([](QDialog&) {});
        EXPECT_TRUE(seen);
    }
};

// The colours of the codes, as the stored colour values give them.
const std::map<std::string, QRgb> kColours = {{"black", qRgb(0, 0, 0)},     {"blue", qRgb(0, 0, 255)},
                                              {"magenta", qRgb(128, 0, 128)}, {"green", qRgb(0, 128, 0)},
                                              {"yellow", qRgb(128, 128, 0)}};

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The colour the cell of suit row s (1..4) and value v (1..14) is printed in: of the cell's pixels the one that
// differs most from the background, named by the nearest of the code colours; "" for a cell without ink.
std::string InkIn(const PictureBox& grid, int s, int v) {
    const int cell = QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("Di "));
    const int line = grid.TextHeight(QStringLiteral("Hg"));
    const QRgb back = grid.Point(0, 0);
    QRgb ink = back;
    for (int y = 1 + (s - 1) * 2 * line; y < 1 + (s - 1) * 2 * line + line; ++y)
        for (int x = 1 + (v - 1) * cell; x < 1 + v * cell; ++x)
            if (Distance(grid.Point(x, y), back) > Distance(ink, back)) ink = grid.Point(x, y);
    if (Distance(ink, back) < 120) return {};
    std::string best;
    for (const auto& [name, colour] : kColours)
        if (best.empty() || Distance(ink, colour) < Distance(ink, kColours.at(best))) best = name;
    return best;
}

TEST_F(CardDistTest, EveryCardIsPrintedInTheColourOfWhereItLies) {
    fx::SetPlayerHand("AC.2 2C 3D");
    fx::SetOppHand("JC.2 QC KC");
    fx::SetPile("9H 5D.1 6S.2");
    fx::SetMelds("4H.1 4S.1 4D.1 | 7C 8C 9C");
    std::map<std::string, std::string> expected = {
        {"9H", "blue"},  {"5D", "blue"},  {"6S", "blue"},  {"JC", "magenta"}, {"AC", "green"},  {"2C", "green"},
        {"3D", "green"}, {"4H", "yellow"}, {"4S", "yellow"}, {"4D", "yellow"}, {"7C", "yellow"}, {"8C", "yellow"},
        {"9C", "yellow"}};
    Open([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), Q("Rev Orari Card Distribution"));
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), Q(" A  2  3  4  5  6  7  8  9 10  J  Q  K"));
        auto* grid = d.findChild<PictureBox*>("Picture1");
        ASSERT_NE(grid, nullptr);
        // Rows in the order Clubs, Diamonds, Spades, Hearts; the cards the player cannot see (the opponent's
        // unshown QC and KC, the stock) print as " - " in black, the fourteenth column too.
        for (int s = 1; s <= 4; ++s)
            for (int v = 1; v <= 14; ++v) {
                std::string card;
                for (const auto& [name, colour] : expected) {
                    const int c = fx::Card(name);
                    if (SuitOf(c) == s && ValueOf(c) == v) card = name;
                }
                EXPECT_EQ(InkIn(*grid, s, v), card.empty() ? "black" : expected[card]) << "suit " << s << " value " << v;
            }
        // The whole grid lies inside the box: the last column's dash ends before its right edge.
        const int cell = QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("Di "));
        EXPECT_LE(1 + 14 * cell, grid->width());
        // What a screen reader reads: a line per suit.
        EXPECT_EQ(grid->accessibleDescription(), Q("C Ps Pu - - - - Mp Mp Mp - Os - - -\n"
                                                   "D - - Pu Mo Do - - - - - - - - -\n"
                                                   "S - - - Mo - Dp - - - - - - - -\n"
                                                   "H - - - Mo - - - - Di - - - - -"));
        ShotOf(d, "carddist");
        QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(UnhandledErrors().empty());
}

// The codes as printed, from the grid codes the map writes.
TEST_F(CardDistTest, EachCodePrintsItsThreeLetters) {
    const std::pair<int, const char*> cases[] = {
        {0, " - "},     {10000, "Di "}, {10001, "Do "}, {10002, "Dp "}, {11000, "Os "}, {12000, "Pu "},
        {12002, "Ps "}, {12001, "Ps "}, {13000, "Mp "}, {13001, "Mo "}, {42, " - "},    {13002, " - "}};
    for (const auto& [code, text] : cases) EXPECT_EQ(MapCellOf(code).Text, Q(text)) << code;
    EXPECT_EQ(MapCellOf(10001).Color, MapCellOf(10000).Color);
    EXPECT_EQ(MapCellOf(12002).Color, MapCellOf(12000).Color);
    EXPECT_EQ(MapCellOf(42).Color, 0);
}

TEST_F(CardDistTest, TheLegendExplainsTheCodes) {
    fx::SetPlayerHand("AC 2C 3D");
    fx::SetPile("9H");
    Open([&](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>("Command2"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(shell.DialogOpen);
        QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, Q("Card Distribution Legend"));
    EXPECT_EQ(boxes[0].style, 5);
    EXPECT_EQ(boxes[0].captions, (QStringList{"OK", "", "", ""}));
    EXPECT_EQ(boxes[0].text, Q("Di: Initial discard from stock\n\nDo: Discarded by opponent\nDp: Discarded by player\n\n"
                               "Os: Seen taken by opponent\n\nPs: Seen taken by player\nPu: Unseen in player hand\n\n"
                               "Mo: Melded by opponent\nMp: Melded by player\n\n -  Unseen (in stock or opponent hand)"));
}

TEST_F(CardDistTest, TheMenuCommandRefusesWhileBusy) {
    menus.MenuBusy = true;
    bool seen = false;
    SetModalResponder([&](QDialog&) { seen = true; });
    Pick("menuShowDistribution");
    EXPECT_FALSE(seen);
    EXPECT_EQ(sound.bellsRung, 1);
}
}  // namespace
