// The stock's looks and count, the pile's top card, removals, and the turns of the stock card onto the pile and
// into the opponent's hand (with animation off).
#include "table/cards/stockdisplay.h"

#include "display_fixture.h"
#include "game/ai/oppnent.h"
#include "shell/general.h"
#include "support/fixtures.h"
#include "game/moves/tableinputstate.h"

namespace {

TEST(StockCount, FollowsThePointer) {
    // StockPtr is the position of the next card, so the count is 53 - StockPtr: 2 gives 51 and 53
    // gives 0. Values below 1 count as 1, so 0 and -1 both give 52.
    const int cases[][2] = {{0, 52}, {1, 52}, {2, 51}, {52, 1}, {53, 0}, {-1, 52}};
    for (const auto& c : cases) {
        game.StockPtr = c[0];
        EXPECT_EQ(StockCount(), c[1]) << c[0];
    }
}

using StockDisplay = DisplayTest;

TEST_F(StockDisplay, BackSelectedBackFaceEmptyAndNone) {
    QRgb deck = 0;
    const auto at = [&] { return deck = window->DeckBox->Point(30, 40); };
    fx::SetDeck("AC 2C 3C");
    game.StockPtr = 2;
    prefs.CardPicture = 4;
    ShowDeck();
    // The back in use is read from row 4 of the card strip, in the column CardPicture + 1, here 4
    // + 1 = 5.
    EXPECT_EQ(at(), CellColour(5, 4));
    EXPECT_FALSE(tableInput.DeckFaceShown);
    // The raster code sets the look: NOTSRCCOPY copies the inverted picture, which marks the stock
    // as selected.
    ShowDeckBack(NOTSRCCOPY);
    EXPECT_EQ(at(), Inverted(CellColour(5, 4)));
    prefs.CardPicture = 7;  // the user's own back: cell 11
    ShowDeckBack(SRCCOPY);
    EXPECT_EQ(at(), CellColour(11, 4));
    ShowDeckFace();
    EXPECT_EQ(at(), FaceColour(fx::Card("2C")));
    EXPECT_TRUE(tableInput.DeckFaceShown);
    // One past the last of 52 positions, so a request for the back draws the empty cell instead.
    game.StockPtr = 53;
    ShowDeckBack(SRCCOPY);
    EXPECT_EQ(at(), CellColour(8, 4));  // the empty stock
    ShowDeckNone();
    EXPECT_TRUE(window->DeckBox->isHidden());
    EXPECT_EQ(at(), CellColour(10, 4));
    // 999 never shows a hidden mat; a raster code does, with the scoresheet.
    window->Table->hide();
    window->picScoresheet->hide();
    ShowDeckBack(999);
    EXPECT_TRUE(window->Table->isHidden());
    EXPECT_FALSE(window->DeckBox->isHidden());
    ShowDeckBack(SRCCOPY);
    EXPECT_FALSE(window->Table->isHidden());
    EXPECT_FALSE(window->picScoresheet->isHidden());
}

TEST_F(StockDisplay, PileTopHighlightAndTheHiddenFinalDiscard) {
    const auto top = [&] { return window->DiscardArea->Point(30, 40); };
    fx::SetPile("AC 5H");
    ShowDiscard();
    EXPECT_EQ(top(), FaceColour(fx::Card("5H")));
    carddisp.DiscardHilite[1] = true;
    ShowDiscard();  // the top is drawn with position 1's flag
    EXPECT_EQ(top(), Inverted(FaceColour(fx::Card("5H"))));
    carddisp.DiscardHilite[1] = false;

    // The opponent knocked and its melds lie on the table: the pile shows the back.
    prefs.CardPicture = 2;
    // The back needs an opponent's knock, melds on the table, and both ColorOppMelds and OppFaceUp
    // off.
    game.Knocker = SeatOpponent;
    fx::SetMelds("AS 2S 3S");
    ShowDiscard();
    EXPECT_EQ(top(), CellColour(3, 4));
    carddisp.DiscardHilite[1] = true;  // a flagged position keeps the selected look
    ShowDiscard();
    EXPECT_EQ(top(), Inverted(FaceColour(fx::Card("5H"))));
    carddisp.DiscardHilite[1] = false;
    // Variant 0 makes the player the knocker, 1 turns ColorOppMelds on and 2 turns OppFaceUp on;
    // one such change is enough to show the 5H again.
    for (int variant = 0; variant < 3; ++variant) {
        game.Knocker = variant == 0 ? SeatPlayer : SeatOpponent;
        prefs.ColorOppMelds = variant == 1;
        game.OppFaceUp = variant == 2;
        ShowDiscard();
        EXPECT_EQ(top(), FaceColour(fx::Card("5H"))) << variant;
    }

    game.StartButtonArmed = true;
    // The box still holds the 5H from the last variant. Clearing it first proves that ShowDiscard
    // draws no card while the start button is armed.
    window->DiscardArea->Cls();
    ShowDiscard();
    EXPECT_EQ(top(), MatColour());
}

TEST_F(StockDisplay, RemovalsShowTheNewTopOrEmptyThePile) {
    fx::SetPile("AC 5H 9D");
    // DiscardTop is lowered before the call, as RemoveDiscards draws the card it finds there. The
    // argument is the lowest position taken away: 3 here, and 1 below, where positions 1 and 2 go.
    game.DiscardTop = 2;
    RemoveDiscards(3);
    EXPECT_EQ(window->DiscardArea->Point(30, 40), FaceColour(fx::Card("5H")));
    EXPECT_EQ(window->DiscardArea->width(), layout.CardWidth);
    game.DiscardTop = 0;
    RemoveDiscards(1);
    EXPECT_EQ(window->DiscardArea->width(), 0);
}

TEST_F(StockDisplay, TheUpcardTurnsOntoThePile) {
    prefs.NoAnimation = true;
    fx::SetDeck("AC 2C 3C 4C");
    game.StockPtr = 3;
    DeckToDiscard(UpcardTurn);
    EXPECT_EQ(fx::PileText(), "3C");
    EXPECT_EQ(game.StockPtr, 4);
    EXPECT_EQ(window->DiscardArea->Point(30, 40), FaceColour(fx::Card("3C")));
    EXPECT_EQ(game.PlayStatus, psDealing);  // the deal goes on; no turn ends
}

TEST_F(StockDisplay, ThePlayersDropEndsTheTurnAndRunsTheOpponents) {
    int turns = 0;
    SetOpponentTurnStandIn([&] {
        ++turns;
        EXPECT_EQ(game.PlayStatus, psOpponentsTurn);
        EXPECT_EQ(game.TurnNo, 5);
    });
    fx::SetDeck("AC 2C 3C 4C");
    game.StockPtr = 2;
    game.TurnNo = 4;
    game.PlayStatus = psMustTake;
    prefs.OpponentSkill = 4;
    DeckToDiscard(PlayerDropTurn);
    // Cleared before the test returns, because the lambda holds a reference to the local turns.
    SetOpponentTurnStandIn({});
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(fx::PileText(), "2C");
    EXPECT_EQ(game.StockPtr, 3);
    EXPECT_EQ(window->DeckBox->Point(30, 40), CellColour(prefs.CardPicture + 1, 4));
}

TEST_F(StockDisplay, TheOpponentDrawsWithTheStockHighlightedAndAPause) {
    prefs.NoAnimation = true;
    qint64 now = 1000;
    // Every reading moves this clock on by 5 ms, so the pause passes without real waiting; 800 ms
    // takes 160 readings.
    SetMsClock([&] { return now += 5; });
    fx::SetDeck("AC 2C 3C KH");
    game.StockPtr = 4;
    fx::SetOppHand("5D 6D");
    SetSlices();
    const qint64 before = now;
    DeckToOpponent();
    SetMsClock({});
    EXPECT_GE(now - before, 800);
    EXPECT_EQ(game.OppSlots, 3);
    EXPECT_EQ(game.OppHeld, 3);
    EXPECT_EQ(game.StockPtr, 5);
    EXPECT_NE(fx::OppHandText().find("KH"), std::string::npos);
    // The back has its plain colour again, so the highlight does not outlast the draw.
    EXPECT_EQ(window->DeckBox->Point(30, 40), CellColour(prefs.CardPicture + 1, 4));
}

}  // namespace
