// Undo redraws the table it restores: the meld mat and the pile after every kind of undo look as a full redraw
// of the same state draws them.
#include <string>

#include "display_fixture.h"
#include "game/moves/moves.h"
#include "game/seats.h"
#include "game/undo.h"
#include "support/fixtures.h"
#include "table/cards/handdisplay.h"
#include "table/cards/meldmat.h"
#include "table/cards/stockdisplay.h"
#include "table/statusbar.h"
#include "table/tableboxes.h"
#include "ui/tableinput.h"

namespace {

class UndoRedraw : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        prefs.NoAnimation = true;
        carddisp.MeldRowStep = 16;
        game.PlayStatus = psHoldsExtra;
        game.TurnOwner = SeatPlayer;
        game.TookDiscard = 1;
        game.StockPtr = 23;
        game.UpcardOffer = 999;
    }

    // The whole table drawn from the state, as the refresh command draws the mat, the pile and the hand.
    static void DrawTable() {
        carddisp.MeldSpacing = layout.CardWidth;
        if (game.MeldCount > 0) {
            CheckMeldOverlaps();
            ShowAllMelds(800);
        } else {
            ClearMeldArea(true);
        }
        RedrawDiscardPile();
        AdjustPlayerDisplay();
        ShowPlayer(true);
    }
    // One action of the turn: the snapshot pushed, then the melds and the hand as the action leaves them.
    void Act(const std::string& melds, const std::string& hand) {
        BackupGameStatus(SeatPlayer, 2);
        SetCanUndo(true);
        fx::SetMelds(melds);
        fx::SetPlayerHand(hand);
        DrawTable();
    }

    // What the mat and the pile show, and whether the mat is shown at all.
    struct Look {
        bool matShown = false;
        QImage mat, pile;
    };
    Look Seen() const {
        Look l;
        l.matShown = !window->MeldArea->isHidden();
        l.mat = window->MeldArea->Image().copy(0, 0, window->MeldArea->width(), window->MeldArea->height());
        l.pile = window->DiscardArea->Image().copy(0, 0, window->DiscardArea->width(), window->DiscardArea->height());
        return l;
    }
    // The look a full redraw of the current state gives, on boxes scribbled over first.
    Look Redrawn() {
        const GameState kept = game;
        const CardDisplayState keptDisplay = carddisp;
        window->MeldArea->Image().fill(Qt::magenta);
        window->DiscardArea->Image().fill(Qt::magenta);
        DrawTable();
        Look l = Seen();
        game = kept;
        carddisp = keptDisplay;
        return l;
    }
    void ExpectAsRedrawn(const char* what) {
        const Look after = Seen();
        const Look truth = Redrawn();
        EXPECT_EQ(after.matShown, truth.matShown) << what;
        if (truth.matShown) {
            EXPECT_TRUE(after.mat == truth.mat) << what << ": the mat differs from a full redraw";
        }
        EXPECT_TRUE(after.pile == truth.pile) << what << ": the pile differs from a full redraw";
    }
    QRgb Mat(int x, int y) const { return window->MeldArea->Point(x, y); }
    QRgb Pile(int x, int y) const { return window->DiscardArea->Point(x, y); }
    static QRgb BackColour() { return CellColour(prefs.CardPicture + 1, 4); }
};

TEST_F(UndoRedraw, TheLastMeldTakenBackLeavesTheOthersDrawn) {
    fx::SetPlayerHand("AS 2S 3S 7H 8H 9H KD KC 4C 5D QH");
    fx::SetPile("TH JS");
    moves.TurnActions[1][0] = actTakeStock;
    BackupGameStatus(SeatPlayer, 1);
    DrawTable();
    Act("3S 2S AS", "-- -- -- 7H 8H 9H KD KC 4C 5D QH");
    game.Knocker = SeatPlayer;
    Act("3S 2S AS | 9H 8H 7H", "-- -- -- -- -- -- KD KC 4C 5D QH");
    ASSERT_EQ(window->MeldArea->width(), 2 * 71);

    UndoPlayer(undo.UndoCount);
    EXPECT_EQ(game.MeldCount, 1);
    EXPECT_EQ(window->MeldArea->width(), 71);
    EXPECT_FALSE(window->MeldArea->isHidden());
    EXPECT_EQ(Mat(30, 8), FaceColour(fx::Card("3S")));
    EXPECT_EQ(Mat(30, 32 + 50), FaceColour(fx::Card("AS")));
    EXPECT_EQ(Mat(30, 32 + 96 + 4), MatColour());
    EXPECT_EQ(Pile(30, 40), FaceColour(fx::Card("JS")));
    ExpectAsRedrawn("the last meld taken back");

    // Back to the start of the turn: no meld, no knock, the mat hidden.
    UndoPlayer(undo.UndoCount);
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(game.Knocker, SeatNone);
    EXPECT_TRUE(window->MeldArea->isHidden());
    ExpectAsRedrawn("the first meld taken back");
}

TEST_F(UndoRedraw, TheTurnTakenBackPutsThePileCardBackOnThePile) {
    // The snapshot is taken before the take from the pile; the take empties the pile.
    fx::SetPlayerHand("AS 2S 7H 8H 9H KD KC 4C 5D QH");
    fx::SetPile("3S");
    game.PlayStatus = psMustTake;
    moves.TurnActions[1][0] = actTakeDiscard;
    BackupGameStatus(SeatPlayer, 1);
    DrawTable();
    ASSERT_EQ(Pile(30, 40), FaceColour(fx::Card("3S")));
    fx::SetPlayerHand("AS 2S 3S.2 7H 8H 9H KD KC 4C 5D QH");
    game.DiscardTop = 0;
    RemoveDiscards(1);
    game.PlayStatus = psHoldsExtra;
    game.Knocker = SeatPlayer;
    Act("3S 2S AS", "-- -- -- 7H 8H 9H KD KC 4C 5D QH");
    EnableTableBox(boxDeck, false);

    UndoPlayer(0);
    EXPECT_EQ(game.DiscardTop, 1);
    EXPECT_EQ(game.PlayStatus, psMustTake);
    EXPECT_EQ(window->DiscardArea->width(), 71);
    EXPECT_EQ(Pile(30, 40), FaceColour(fx::Card("3S")));
    EXPECT_TRUE(window->MeldArea->isHidden());
    EXPECT_TRUE(window->DeckBox->isEnabled());  // a new take is open
    ExpectAsRedrawn("the turn taken back after a pile take");
}

TEST_F(UndoRedraw, LayOffsTakenBackAfterTheOpponentsKnockKeepItsMeldsAndItsHiddenDiscard) {
    // The opponent knocked: its melds lie on the table, its final discard is shown face down.
    fx::SetMelds("KC QC JC | 4H 4S 4D");
    game.Knocker = SeatOpponent;
    game.OppFaceUp = false;
    prefs.ColorOppMelds = false;
    fx::SetOppHand("2D 7S");
    fx::SetPile("TH 9D");
    fx::SetPlayerHand("TC 4C 5H 6H 8S 8D 2C QD JH AH");
    game.TookDiscard = 0;
    BackupGameStatus(SeatPlayer, 1);
    UpdateTableEnabled();
    DrawTable();
    ASSERT_EQ(Pile(30, 40), BackColour());
    Act("KC QC JC TC | 4H 4S 4D", "-- 4C 5H 6H 8S 8D 2C QD JH AH");
    Act("KC QC JC TC | 4H 4S 4D 4C", "-- -- 5H 6H 8S 8D 2C QD JH AH");

    UndoPlayer(undo.UndoCount);
    EXPECT_EQ(fx::MeldsText(), "KC QC JC TC | 4H 4S 4D");
    EXPECT_EQ(Mat(30, 3 * 16 + 50), FaceColour(fx::Card("TC")));
    EXPECT_EQ(Mat(71 + 30, 2 * 16 + 50), FaceColour(fx::Card("4D")));
    EXPECT_EQ(Mat(71 + 30, 2 * 16 + 96 + 4), MatColour());
    EXPECT_EQ(Pile(30, 40), BackColour());
    EXPECT_TRUE(tableInput.TableEnabled);  // the tap that ends the lay-offs is still open
    ExpectAsRedrawn("a lay-off taken back");

    UndoPlayer(0);
    EXPECT_EQ(fx::MeldsText(), "KC QC JC | 4H 4S 4D");
    EXPECT_EQ(game.Knocker, SeatOpponent);
    EXPECT_EQ(Mat(30, 2 * 16 + 50), FaceColour(fx::Card("JC")));
    EXPECT_EQ(Mat(30, 2 * 16 + 96 + 4), MatColour());
    EXPECT_EQ(Pile(30, 40), BackColour());
    EXPECT_TRUE(tableInput.TableEnabled);
    ExpectAsRedrawn("the lay-offs taken back");
}

TEST_F(UndoRedraw, SqueezedColumnsSpreadAgainWhenAMeldIsTakenBack) {
    window->Table->resize(200, 330);
    carddisp.TableWidth = 200;
    fx::SetPlayerHand("AS 2S 3S 7H 8H 9H KD KC KS 5D 6D 7D QH");
    fx::SetPile("TH");
    moves.TurnActions[1][0] = actTakeDiscard;
    BackupGameStatus(SeatPlayer, 1);
    game.Knocker = SeatPlayer;
    Act("3S 2S AS | 9H 8H 7H | KS KD KC", "-- -- -- -- -- -- -- -- -- 5D 6D 7D QH");
    Act("3S 2S AS | 9H 8H 7H | KS KD KC | 7D 6D 5D", "-- -- -- -- -- -- -- -- -- -- -- -- QH");
    ASSERT_TRUE(carddisp.MeldOverlap);

    UndoPlayer(undo.UndoCount);
    EXPECT_EQ(game.MeldCount, 3);
    // Three columns are squeezed less than four: they end 2 pixels inside the table.
    const int sp = (200 - 71 - 2) / 2;
    EXPECT_EQ(static_cast<int>(carddisp.MeldSpacing), sp);
    EXPECT_EQ(window->MeldArea->width(), 2 * sp + 71);
    EXPECT_EQ(Mat(2 * sp + 30, 2 * 16 + 50), FaceColour(fx::Card("KC")));
    ExpectAsRedrawn("a squeezed meld taken back");
}

}  // namespace
