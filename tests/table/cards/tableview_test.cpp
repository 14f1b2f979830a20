// The reset of the card display for every deal, and the all-cards view with the swap of a card into the hand.
#include <set>

#include "display_fixture.h"
#include "game/moves/moves.h"
#include "support/fixtures.h"
#include "ui/menutree.h"

namespace {

TEST(DealReset, RowStepAndMatStateWithoutWaiting) {
    layout.CardWidth = 71;
    layout.CardHeight = 96;
    prefs.AutoStart = true;
    for (const auto& c : {std::pair{50, 10}, std::pair{200, 16}}) {
        carddisp.MeldAreaHeight = c.first;
        carddisp.MeldSpacing = 40;
        carddisp.MeldOverlap = true;
        carddisp.DiscardHilite[3] = true;
        game.PlayerHiliteFlags[2] = true;
        game.HiliteCount = 1;
        game.StockPtr = 30;
        fx::SetMelds("AS 2S 3S");
        InitializeGame();
        EXPECT_FALSE(game.StartButtonArmed);
        EXPECT_EQ(carddisp.MeldRowStep, c.second);
        EXPECT_EQ(carddisp.MeldSpacing, 71);
        EXPECT_FALSE(carddisp.MeldOverlap);
        EXPECT_EQ(carddisp.MeldAreaWidth, 0);
        EXPECT_EQ(game.StockPtr, 0);
        EXPECT_EQ(game.MeldCount, 0);
        EXPECT_FALSE(carddisp.DiscardHilite[3]);
        EXPECT_FALSE(game.PlayerHiliteFlags[2]);
        EXPECT_EQ(game.HiliteCount, 0);
    }
}

using TableView = DisplayTest;

// A pile taken to nothing before a redeal grows back to a card's width showing the mat's cloth, not the
// box's plain colour.
TEST_F(TableView, TheEmptiedPileGrowsBackAsMat) {
    prefs.AutoStart = true;
    prefs.MatEffect = -1;
    window->DiscardArea->show();
    window->DiscardArea->resize(0, window->DiscardArea->height());
    InitializeGame();
    ASSERT_EQ(window->DiscardArea->width(), layout.CardWidth);
    const QImage grown = window->DiscardArea->Image().copy();
    ClearDiscard(false);
    EXPECT_TRUE(window->DiscardArea->Image() == grown);
}

// The table of the swap examples: 700 x 400 with 71 x 96 cards.
void BigTable(MainForm& f) {
    f.Table->resize(700, 400);
    carddisp.TableWidth = 700;
    carddisp.TableHeight = 400;
}

TEST_F(TableView, GridOfAllCardsWithTheHandTinted) {
    BigTable(*window);
    fx::SetPlayerHand("2C AH 7S");
    const QStringList menuBar{"menuGame", "menuOnline", "menuPlayer", "menuEdit", "menuView",
                              "menuAdmin", "menuexplore", "menuAssistant", "menuHelp"};
    for (const QString& m : menuBar) SetMenuEnabled(m, true);
    ShowCardsOnTable(true, 800);
    EXPECT_TRUE(carddisp.ShowingTableCards);
    EXPECT_TRUE(window->DiscardArea->isHidden());
    EXPECT_TRUE(window->MeldArea->isHidden());
    for (const QString& m : menuBar) EXPECT_FALSE(MenuEnabled(m)) << m.toStdString() << " while the view is open";
    ShowCardsOnTable(true, 803);  // a redraw after a swap leaves them as they are
    EXPECT_FALSE(MenuEnabled("menuGame"));
    PictureBox& t = *window->Table;
    const double px = 627 / 12.0, py = 302 / 3.0;
    const auto at = [&](int c, int r) { return t.Point(static_cast<int>(std::lrint(c * px)) + 30, static_cast<int>(std::lrint(r * py)) + 40); };
    EXPECT_EQ(at(0, 0), Anded(FaceColour(fx::Card("2C")), 0xC0C0C0));
    EXPECT_EQ(at(1, 0), FaceColour(fx::Card("3C")));
    EXPECT_EQ(at(12, 3), Anded(FaceColour(fx::Card("AH")), 0xC0C0C0));  // aces last, Hearts the bottom row
    EXPECT_EQ(at(5, 2), Anded(FaceColour(fx::Card("7S")), 0xC0C0C0));
    EXPECT_EQ(at(12, 2), FaceColour(fx::Card("AS")));
    EXPECT_EQ(t.Point(697, 350), Anded(FaceColour(fx::Card("AH")), 0xC0C0C0));  // the aces end 2 pixels short
    EXPECT_EQ(t.Point(698, 350), MatColour());
    EXPECT_EQ(prefs.CardHiliteColor, 0);

    ShowCardsOnTable(false, 800);
    EXPECT_FALSE(carddisp.ShowingTableCards);
    EXPECT_FALSE(window->DiscardArea->isHidden());
    EXPECT_FALSE(window->MeldArea->isHidden());
    for (const QString& m : menuBar) EXPECT_TRUE(MenuEnabled(m)) << m.toStdString() << " after the view";
}

TEST_F(TableView, SwapsTakeTheCardFromWhereverItLies) {
    BigTable(*window);
    QList<int> deck;
    for (int id = 1; id <= 52; ++id) deck.append(id * 10);
    for (int i = 1; i <= 52; ++i) game.Deck[i] = deck[i - 1];
    // Player: 2C 3C 4C; opponent: 5D.1 6D; pile: 9H; the rest in the stock (deck order as dealt).
    fx::SetPlayerHand("2C 3C 4C");
    fx::SetOppHand("5D.1 6D");
    game.OppFaceUp = true;
    fx::SetPile("9H");
    ShowCardsOnTable(true, 800);
    const double px = 627 / 12.0, py = 302 / 3.0;
    const auto pick = [&](int slot, int c, int r) {
        moves.SelSlot = slot;
        SelectedCardOnTable(c * px + 10, r * py + 10);
    };
    pick(1, 3, 1);  // 5D from the opponent: the opponent gets 2C with its slot's tag
    EXPECT_NE(fx::OppHandText().find("2C.1"), std::string::npos);
    EXPECT_NE(fx::PlayerHandText().find("5D"), std::string::npos);
    EXPECT_EQ(moves.SelSlot, 0);
    const int slot = PlayerSeq(fx::Card("3C"));
    pick(slot, 7, 3);  // 9H from the pile
    EXPECT_EQ(fx::PileText(), "3C");
    pick(PlayerSeq(fx::Card("4C")), 11, 0);  // KC from the stock
    EXPECT_NE(fx::PlayerHandText().find("KC"), std::string::npos);
    const std::string hand = fx::PlayerHandText();
    pick(1, 11, 0);  // already in the hand: nothing happens
    EXPECT_EQ(fx::PlayerHandText(), hand);
    pick(1, 40, 9);  // beyond the grid: the ace of Hearts
    EXPECT_NE(fx::PlayerHandText().find("AH"), std::string::npos);
    std::set<int> ids;
    for (int i = 1; i <= 52; ++i) ids.insert(game.Deck[i] / 10);
    EXPECT_EQ(ids.size(), 52u);
    EXPECT_TRUE(carddisp.ShowingTableCards);
}

}  // namespace
