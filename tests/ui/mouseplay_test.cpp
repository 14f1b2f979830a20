// Playing with the mouse on the real main window: the hand's hit test, the status-bar buttons, taking from the
// stock and the pile by click and by drag, selecting, rearranging and discarding in the hand.
#include "windowfixture.h"

#include "game/ai/oppnent.h"
#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "table/pointer.h"
#include "game/seats.h"
#include "shell/general.h"
#include "shell/programstate.h"
#include "support/dealtround.h"
#include "support/fixtures.h"

#include <QCursor>

#include <vector>

namespace {
class MousePlayTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        fx::UnattendedPrefs();
        prefs.NoSortActive = true;  // the hand keeps the order the mouse gives it
        SetOpponentTurnStandIn([this] { ++opponentTurns; });
        // The hand's row: slot k at 10 + (k - 1) * 20, cards 71 wide.
        layout.CardWidth = 71;
        layout.CardHeight = 96;
        carddisp.PlayerLeft = 10;
        carddisp.PlayerSpacing = 20;
        carddisp.GapSlots = 4;
        // The status bar: five buttons from x 200, 22 apart; the message field, the Hand and Dead counters.
        statusbar.ButtonSize = 20;
        statusbar.ButtonsLeft = 200;
        statusbar.ButtonCount = 5;
        statusbar.MessageFieldLeft = 400;
        statusbar.MessageFieldWidth = 200;
        statusbar.HandFieldLeft = 620;
        statusbar.DeadFieldLeft = 700;
        statusbar.CounterWidth = 60;
    }
    void TearDown() override {
        SetOpponentTurnStandIn({});
        WindowTest::TearDown();
    }
    // A dealt round in turn 3 (no up-card offer), the player to take a card.
    void Round() {
        fx::DealPlainRound();
        game.TurnNo = 3;
        game.TurnOwner = SeatPlayer;
        game.KnockLevel = 10;
        SetPlayStatus(psMustTake);
        Row();
    }
    void Row() {
        carddisp.PlayerWidth = (game.PlayerSlots - 1) * carddisp.PlayerSpacing + layout.CardWidth;
    }
    // The middle of slot k's visible strip, in hand-box pixels (the row as the hand display laid it out).
    static double SlotX(int k) {
        return carddisp.PlayerLeft + (k - 1) * carddisp.PlayerSpacing + carddisp.PlayerSpacing / 2.0;
    }
    // A point of the hand box taken in another box's pixels.
    QPointF HandIn(PictureBox* box, double x, double y) const {
        return window->PlayerArea->mapTo(window.get(), QPointF(x, y)) - box->mapTo(window.get(), QPointF(0, 0));
    }
    void Drag(PictureBox* from, QPointF start, QPointF end) {
        Press(from, Qt::LeftButton, start.x(), start.y());
        Move(from, Qt::LeftButton, start.x() + 8, start.y() + 8);
        Move(from, Qt::LeftButton, end.x(), end.y());
        Release(from, Qt::LeftButton, end.x(), end.y());
    }
    // The pointer comes onto the element, presses, moves to the release point and releases.
    void StatusClick(Qt::MouseButton b, double pressX, double releaseX) {
        Move(window->picStatusBar, Qt::NoButton, pressX, 10);
        Press(window->picStatusBar, b, pressX, 10);
        Move(window->picStatusBar, b, releaseX, 10);
        Release(window->picStatusBar, b, releaseX, 10);
    }
    int opponentTurns = 0;
};
}  // namespace

// ---- The slot under a point ----

TEST_F(MousePlayTest, HandHitTestFindsTheVisibleCard) {
    struct Case {
        const char* name;
        int x, y, selector, slot;
    };
    fx::SetPlayerHand("AC 2C 3C 4C 5C 6C 7C 8C 9C TC");
    Row();  // 10 .. 261
    const Case plain[] = {
        {"left of the row", 9, 50, 800, 0},   {"first pixel", 10, 50, 800, 1}, {"end of slot 1", 29, 50, 800, 1},
        {"slot 2", 30, 50, 800, 2},           {"last card", 200, 50, 800, 10}, {"beyond the last slot", 250, 0, 800, 10},
        {"last pixel", 261, 50, 803, 10},     {"right of the row", 262, 50, 800, 0},
    };
    for (const Case& c : plain) {
        GetPlayerSelect(c.selector, 1, c.x, c.y);
        EXPECT_EQ(moves.SelSlot, c.slot) << c.name;
    }
    // A split: slots 6 to 9 empty; a card stays visible over the first three empty slots to its right.
    fx::SetPlayerHand("AC 2C 3C 4C 5C -- -- -- -- 6C 7C 8C");
    Row();
    const Case split[] = {{"slot 6", 110, 5, 800, 5},  {"slot 8", 150, 5, 800, 5},  {"slot 9", 170, 5, 800, 0},
                          {"slot 10", 190, 5, 800, 10}, {"slot 12", 240, 5, 800, 12}};
    for (const Case& c : split) {
        GetPlayerSelect(c.selector, 1, c.x, c.y);
        EXPECT_EQ(moves.SelSlot, c.slot) << c.name;
    }
    // Staggered: clubs on top, diamonds 20 lower; the band above a diamond shows the club to its left.
    fx::SetPlayerHand("AC 2D 3D 4D 5D 6D");
    Row();
    prefs.StaggerActive = true;
    carddisp.SuitStagger[1] = 0;
    carddisp.SuitStagger[2] = 20;
    const Case staggered[] = {{"band, within the club", 75, 10, 800, 1}, {"band, beyond the club", 85, 10, 800, 0},
                              {"band, the corner", 75, 10, 803, 4},        {"on the diamond", 75, 20, 800, 4},
                              {"top row of the club", 35, 0, 800, 0}};
    for (const Case& c : staggered) {
        GetPlayerSelect(c.selector, 1, c.x, c.y);
        EXPECT_EQ(moves.SelSlot, c.slot) << c.name;
    }
    game.PlayerSlots = 0;
    GetPlayerSelect(800, 1, 30, 10);
    EXPECT_EQ(moves.SelSlot, 0);
}

// ---- The status bar ----

TEST_F(MousePlayTest, StatusBarItemsUnderThePointer) {
    struct Case {
        int x, y, item;
    };
    const Case cases[] = {{200, 10, 1}, {219, 10, 1}, {220, 10, 0}, {222, 10, 2}, {266, 10, 4}, {288, 10, 5},
                          {308, 10, 0}, {200, 2, 0},  {200, 23, 0}, {450, 10, 10}, {620, 10, 13}, {759, 10, 14}};
    for (const Case& c : cases) EXPECT_EQ(WhereMouseOnStatus(c.x, c.y), c.item) << c.x << "," << c.y;
    statusField.StatusMessage = QStringLiteral(" ");
    EXPECT_EQ(WhereMouseOnStatus(450, 10), 11);
    game.StartButtonArmed = true;
    EXPECT_EQ(WhereMouseOnStatus(200, 10), 998);
    EXPECT_EQ(WhereMouseOnStatus(331, 10), 998);
    EXPECT_EQ(WhereMouseOnStatus(332, 10), 0);
    onlineLink.OnlineGame = true;
    EXPECT_EQ(WhereMouseOnStatus(200, 10), 1);
}

TEST_F(MousePlayTest, TheDealButtonStartsTheRoundOnlyWhenReleasedOverIt) {
    game.StartButtonState = true;  // the deal waits for the button
    game.StartButtonArmed = true;
    StatusClick(Qt::LeftButton, 250, 450);
    EXPECT_TRUE(game.StartButtonArmed) << "released over the message field";
    StatusClick(Qt::LeftButton, 250, 300);
    EXPECT_FALSE(game.StartButtonArmed);
    // During the cut for the deal the release lets the cut proceed.
    game.StartButtonArmed = true;
    game.CutState = 1;
    StatusClick(Qt::LeftButton, 210, 210);
    EXPECT_EQ(game.CutState, 2);
}

TEST_F(MousePlayTest, SmallButtonsActOnPressAndReleaseOverTheSameButton) {
    Round();
    SetPlayStatus(psHoldsExtra);
    // Undo with nothing to undo: message 17; pressed on Undo and released on Hint: nothing.
    StatusClick(Qt::LeftButton, 250, 250);
    EXPECT_EQ(message.LastErrorCode, 17);
    StatusClick(Qt::LeftButton, 250, 230);
    EXPECT_EQ(message.LastErrorCode, 0);
    SetPlayStatus(psMustTake);
    StatusClick(Qt::RightButton, 250, 250);
    EXPECT_EQ(message.LastErrorCode, 10);
    // Hint with an unfinished meld on the table.
    game.MeldCount = 1;
    game.MeldTable[1].Count = 2;
    StatusClick(Qt::LeftButton, 230, 230);
    EXPECT_EQ(message.LastErrorCode, 7);
    // The stagger button toggles the stagger; the sort button's right release unlocks the sort.
    StatusClick(Qt::LeftButton, 270, 270);
    EXPECT_TRUE(prefs.StaggerActive);
    StatusClick(Qt::LeftButton, 295, 295);
    EXPECT_FALSE(prefs.SuitSortActive) << "the sort is locked";
    StatusClick(Qt::RightButton, 295, 295);
    EXPECT_FALSE(prefs.NoSortActive);
    StatusClick(Qt::LeftButton, 295, 295);
    EXPECT_TRUE(prefs.SuitSortActive);
}

// ---- The stock and the pile ----

TEST_F(MousePlayTest, AClickOnTheStockDrawsItsTopCard) {
    Round();
    const int top = game.Deck[game.StockPtr];
    Click(window->DeckBox, Qt::LeftButton, 10, 10);
    EXPECT_EQ(game.PlayerHeld, 11);
    EXPECT_EQ(game.PlayStatus, psHoldsExtra);
    EXPECT_NE(fx::PlayerHandText().find(fx::Name(top)), std::string::npos);
    EXPECT_TRUE(fx::EveryCardOnce());
    // A second click refuses: the player already holds the extra card.
    Click(window->DeckBox, Qt::LeftButton, 10, 10);
    EXPECT_EQ(game.PlayerHeld, 11);
    EXPECT_EQ(message.LastErrorCode, 2);
    EXPECT_TRUE(fx::EveryCardOnce());
}

TEST_F(MousePlayTest, TheStockCardDraggedIntoTheHandGoesWhereItIsDropped) {
    Round();
    const int top = game.Deck[game.StockPtr];
    const int third = game.PlayerHand[3];
    Drag(window->DeckBox, {10, 10}, HandIn(window->DeckBox, SlotX(3), 30));
    ASSERT_EQ(game.PlayerHeld, 11);
    EXPECT_EQ(game.PlayerHand[3], third);
    EXPECT_EQ(game.PlayerHand[4] / 10, top / 10);
    EXPECT_TRUE(fx::EveryCardOnce());
}

TEST_F(MousePlayTest, TheDiscardIsTakenByClickOrByDragIntoAChosenSlot) {
    Round();
    const int upcard = game.DiscardPile[1];
    // A drag that ends on the table, not on the hand: the card stays on the pile.
    Drag(window->DiscardArea, {5, 5}, {5, 150});
    EXPECT_EQ(game.DiscardTop, 1);
    EXPECT_EQ(game.PlayerHeld, 10);
    Drag(window->DiscardArea, {5, 5}, HandIn(window->DiscardArea, SlotX(1), 30));
    ASSERT_EQ(game.PlayerHeld, 11);
    EXPECT_EQ(game.PlayerHand[2] / 10, upcard / 10);
    EXPECT_EQ(game.DiscardTop, 0);
    EXPECT_TRUE(fx::EveryCardOnce());
}

TEST_F(MousePlayTest, TheStockAndTheTableTakeInputOnlyWhilePlayEnablesThem) {
    // As the window is made: the stock and the table are disabled and receive no mouse events.
    window->DeckBox->setEnabled(false);
    window->Table->setEnabled(false);
    game.StartButtonState = true;  // started from the Start button: the deal does not wait for it
    game.GameStarter = game.RoundStarter = SeatPlayer;
    SetSeedClock([] { return 1234.5; });
    NewDeal();
    ASSERT_EQ(game.TurnOwner, SeatPlayer);
    EXPECT_TRUE(window->DeckBox->isEnabled()) << "the deal enables the stock";
    EXPECT_FALSE(window->Table->isEnabled());
    Row();
    game.TurnNo = 3;  // past the first turn's up-card offer
    game.UpcardOfferState = 0;
    Click(window->DeckBox, Qt::LeftButton, 10, 10);
    ASSERT_EQ(game.PlayStatus, psHoldsExtra);
    EXPECT_TRUE(window->DeckBox->isEnabled()) << "enabled again after the draw";
    // Selected cards make the table a drop target; a click on it lays them as a new meld.
    fx::SetPlayerHand("AS 2S 3S 9H 9C 9D KC QD 5H 7C 8D");
    Row();
    for (int s : {1, 2, 3}) Click(window->PlayerArea, Qt::LeftButton, SlotX(s), 30);
    EXPECT_TRUE(window->Table->isEnabled());
    Click(window->Table, Qt::LeftButton, 480, 280);
    EXPECT_EQ(game.MeldCount, 1);
    EXPECT_EQ(game.PlayerHeld, 8);
    EXPECT_FALSE(window->Table->isEnabled()) << "nothing selected any more";
}

// ---- The hand ----

TEST_F(MousePlayTest, ClicksSelectRightClicksDiscard) {
    Round();
    Click(window->PlayerArea, Qt::LeftButton, SlotX(2), 30);
    EXPECT_EQ(message.LastErrorCode, 8) << "take a card first";
    EXPECT_EQ(game.HiliteCount, 0);
    Click(window->DiscardArea, Qt::LeftButton, 5, 5);
    ASSERT_EQ(game.PlayStatus, psHoldsExtra);
    Click(window->PlayerArea, Qt::LeftButton, SlotX(2), 30);
    EXPECT_TRUE(game.PlayerHiliteFlags[2]);
    Click(window->PlayerArea, Qt::LeftButton, SlotX(2), 30);
    EXPECT_EQ(game.HiliteCount, 0);
    const int card = game.PlayerHand[5];
    Click(window->PlayerArea, Qt::RightButton, SlotX(5), 30);
    EXPECT_EQ(game.PlayerHeld, 10);
    EXPECT_EQ(game.DiscardPile[game.DiscardTop] / 10, card / 10);
    EXPECT_EQ(opponentTurns, 1);
    EXPECT_TRUE(fx::EveryCardOnce());
}

TEST_F(MousePlayTest, DraggingACardRearrangesTheHandOrDiscardsIt) {
    Round();
    Click(window->DeckBox, Qt::LeftButton, 10, 10);
    Row();
    const int first = game.PlayerHand[1];
    const int fourth = game.PlayerHand[4];
    // Dropped on the fourth card: it goes just right of it.
    Drag(window->PlayerArea, {SlotX(1), 30}, {SlotX(4), 30});
    EXPECT_EQ(game.PlayerHand[3], fourth);
    EXPECT_EQ(game.PlayerHand[4], first);
    EXPECT_EQ(game.PlayerHeld, 11);
    EXPECT_TRUE(fx::EveryCardOnce());
    // Dropped on the discard pile: discarded. The carried card's corner is the drop point: the card was taken
    // half a slot right of its left edge.
    const int card = game.PlayerHand[6];
    const QPointF pile = window->DiscardArea->mapTo(window.get(), QPointF(5 + carddisp.PlayerSpacing / 2, 5)) -
                         window->PlayerArea->mapTo(window.get(), QPointF(0, 0));
    Drag(window->PlayerArea, {SlotX(6), 30}, pile);
    EXPECT_EQ(game.PlayerHeld, 10);
    EXPECT_EQ(game.DiscardPile[game.DiscardTop] / 10, card / 10);
    EXPECT_TRUE(fx::EveryCardOnce());
}

TEST_F(MousePlayTest, ADraggedCardFollowsThePointerAndARefusedDropFliesBack) {
    Round();  // the player must take a card first: a hand card dropped on the mat is refused
    prefs.NoAnimation = false;
    prefs.NoSuperSlide = true;
    qint64 now = 0;
    std::vector<QPoint> places;
    SetMsClock([&] {
        const QPoint at = window->picFloatCard->pos();
        if (places.empty() || places.back() != at) places.push_back(at);
        return ++now;
    });
    const int card = game.PlayerHand[2];
    const QPoint slot = window->PlayerArea->pos() + QPoint(carddisp.PlayerLeft + carddisp.PlayerSpacing, 0);
    Press(window->PlayerArea, Qt::LeftButton, SlotX(2), 30);
    Move(window->PlayerArea, Qt::LeftButton, SlotX(2) + 8, 22);
    const QPointF mat = HandIn(window->PlayerArea, SlotX(2) + 40, -150);
    Move(window->PlayerArea, Qt::LeftButton, mat.x(), mat.y());
    // Carried: the card stands where the pointer took it, moved by the pointer's way.
    EXPECT_TRUE(window->picFloatCard->isVisible());
    EXPECT_EQ(window->picFloatCard->pos(), slot + QPoint(40, -180));
    Release(window->PlayerArea, Qt::LeftButton, mat.x(), mat.y());
    SetMsClock({});
    ASSERT_GE(places.size(), 3u) << "the card flew back in frames";
    EXPECT_EQ(places.back(), slot) << "into its own slot";
    EXPECT_FALSE(window->picFloatCard->isVisible());
    EXPECT_EQ(game.PlayerHand[2], card);
}

// ---- Automatic pointer moves ----

TEST_F(MousePlayTest, AutoMouseMovesThePointerOncePerTarget) {
    Round();
    const auto at = [](QWidget* box) { return box->mapFromGlobal(QCursor::pos()); };
    QCursor::setPos(window->mapToGlobal(QPoint(5, 5)));
    AutoMouseToDeck();
    EXPECT_EQ(message.LastAutoMouseTarget, 0) << "AutoMouse is off";
    prefs.AutoMouse = true;
    AutoMouseToDeck();
    EXPECT_EQ(message.LastAutoMouseTarget, 1);
    EXPECT_EQ(at(window->DeckBox), QPoint(36, 48));
    // The same target again: the pointer stays where the player put it.
    QCursor::setPos(window->mapToGlobal(QPoint(5, 5)));
    AutoMouseToDeck();
    EXPECT_EQ(at(window.get()), QPoint(5, 5));
    moves.LastActionSlot = 3;
    AutoMouseToPlayer();
    EXPECT_EQ(message.LastAutoMouseTarget, 2);
    GetPlayerSelect(800, 1, at(window->PlayerArea).x(), at(window->PlayerArea).y());
    EXPECT_EQ(moves.SelSlot, 3);
    // Closing a dialog while the Start button waits points at it, AutoDialog or not.
    game.StartButtonArmed = true;
    CheckMousePosition();
    EXPECT_EQ(message.LastAutoMouseTarget, 4);
    EXPECT_EQ(WhereMouseOnStatus(at(window->picStatusBar).x(), at(window->picStatusBar).y()), 998);
    // Automatic play keeps its own pointer.
    game.StartButtonArmed = false;
    autoPlay.AutoPlayActive = true;
    AutoMouseToDeck();
    EXPECT_EQ(message.LastAutoMouseTarget, 4);
}

// ---- The melds named under the pointer ----

TEST_F(MousePlayTest, TheRightButtonHeldOverTheMeldsNamesTheCardInATipThatFollowsThePointer) {
    Round();
    fx::SetMelds("KH QH JH | 4S 4D 4C");
    carddisp.MeldSpacing = 71;
    carddisp.MeldRowStep = 16;
    PictureBox& tip = *window->picTip;
    const QString king = QStringLiteral(" King of Hearts ");
    // The tip stands centred over the pointer, its bottom a pixel above it.
    auto expectTipAt = [&](const QString& text, int x, int y) {
        EXPECT_FALSE(tip.isHidden()) << text.toStdString();
        EXPECT_EQ(tip.width(), tip.TextWidth(text) + 4) << text.toStdString();
        const QPoint mat = window->MeldArea->pos();
        EXPECT_EQ(tip.x(), static_cast<int>(mat.x() + x - tip.width() / 2.0)) << text.toStdString();
        EXPECT_EQ(tip.y() + tip.height() + 1, mat.y() + y) << text.toStdString();
    };
    Move(window->MeldArea, Qt::NoButton, 30, 8);
    Press(window->MeldArea, Qt::RightButton, 30, 8);
    expectTipAt(king, 30, 8);
    EXPECT_TRUE(statusField.StatusMessage.isEmpty());  // the tip names it, not the message field
    Move(window->MeldArea, Qt::RightButton, 36, 10);
    expectTipAt(king, 36, 10);
    Move(window->MeldArea, Qt::RightButton, 71 + 30, 40);
    expectTipAt(QStringLiteral(" Four of Clubs "), 71 + 30, 40);
    // Off the cards the tip goes.
    Move(window->MeldArea, Qt::RightButton, 30, 150);
    EXPECT_TRUE(tip.isHidden());
    Move(window->MeldArea, Qt::RightButton, 30, 20);
    EXPECT_FALSE(tip.isHidden());
    Release(window->MeldArea, Qt::RightButton, 30, 20);
    EXPECT_TRUE(tip.isHidden());
}

// The card last named is not kept past a reset: the first press of the next game names the same card again.
TEST_F(MousePlayTest, AfterAResetTheSameMeldCardIsNamedAgain) {
    const auto pressOnTheKing = [this] {
        Round();
        fx::SetMelds("KH QH JH");
        carddisp.MeldSpacing = 71;
        carddisp.MeldRowStep = 16;
        window->picTip->hide();
        Press(window->MeldArea, Qt::RightButton, 30, 8);
    };
    pressOnTheKing();
    ASSERT_FALSE(window->picTip->isHidden());
    window->picTip->hide();
    Press(window->MeldArea, Qt::RightButton, 30, 8);  // the same card while held: named once
    EXPECT_TRUE(window->picTip->isHidden());
    ResetProgramState();
    pressOnTheKing();
    EXPECT_FALSE(window->picTip->isHidden());
}
