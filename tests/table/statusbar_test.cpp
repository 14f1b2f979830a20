/*
 * Checks the status bar on the real window by drawing its parts through numbered calls and reading
 * the pixels back. The numbers given to DrawButtonDown and DrawButtonUp choose a button, a field
 * or one of the wide buttons, and the colours and texts come from globals such as game, prefs,
 * autoPlay and statusField. SetButtonPositions works out the cell edges kept in statusbar, so it
 * has to run again after an option that changes the number of cells and before the next draw. The
 * later tests follow the highlight, the tips, the AutoPlay controls and the popup menu through the
 * same shared state.
 */
#include "table_fixture.h"

#include <QAction>
#include <QTimer>

#include "game/ai/autoplay.h"
#include "game/undostate.h"
#include "media/speechstate.h"
#include "table/images/animationstate.h"
#include "prefs/options.h"

namespace {
// Gives each test a bar with coloured art, computed positions and a cleared surface, in the middle
// of a round rather than at the start prompt.
class StatusBarTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // These are globals that outlive a test, so heard words or undo steps left by one would
        // change the fields and tips of the next.
        heard = {};
        undo = {};
        LoadButtons();
        // The colouring works on the loaded art, so it has to follow LoadButtons.
        ColorButtons();
        game.RoundIdle = false;
        game.PlayStatus = 3;
        game.StockPtr = 22;
        SetButtonPositions();
        ClearStatusBar();
    }
    PictureBox& bar() { return *form->picStatusBar; }
    // Read from the box each time, so it follows a test that changes the bar's colour.
    QRgb BarColour() { return form->picStatusBar->BackColor.rgb(); }
    // The fill of a cell just inside its sunken frame at the right end (clear of any text).
    QRgb CellFill(int right) { return bar().Point(right - 2, statusbar.ButtonSize - 1); }
};

// The button block is 19 pixels a button, centred in 800: five take 95, and (800 - 95) / 2 =
// 352.5. The counters follow it and the stock and message fields share the space to its left.
TEST_F(StatusBarTest, CellsShareTheBarAroundTheCentredButtonBlock) {
    EXPECT_EQ(statusbar.ButtonSize, 16);
    EXPECT_EQ(statusbar.ButtonCount, 5);
    EXPECT_EQ(statusbar.ButtonsLeft, 352);  // round(352.5): the half goes to the even number
    // The counters stand 87 apart, a width of 84 and a gap of 3: 444, 531, 618, 705. The fourth
    // ends at 789, so a fifth at 792 would run off the bar.
    EXPECT_EQ(statusbar.RoundFieldLeft, 444);
    EXPECT_EQ(statusbar.CounterWidth, 84);
    EXPECT_EQ(statusbar.TurnFieldLeft, 531);
    EXPECT_EQ(statusbar.KnockFieldLeft, 618);
    EXPECT_EQ(statusbar.HandFieldLeft, 705);
    EXPECT_EQ(statusbar.DeadFieldLeft, 792);  // beyond the bar with four counters
    // The width is measured from the widest text the field is to hold, three digits of stock. The
    // two leading blanks leave room for the deal indicator and go when that option is off, as
    // checked below.
    EXPECT_EQ(statusbar.StockFieldWidth, bar().TextWidth(QStringLiteral("  Stock:999")) + 2);
    EXPECT_EQ(statusbar.MessageFieldLeft, statusbar.StockFieldWidth + 6);
    EXPECT_EQ(statusbar.MessageFieldWidth, 352 - statusbar.MessageFieldLeft - 2);
    const int wide = statusbar.StockFieldWidth;
    prefs.DealIndicator = false;
    prefs.DeadwoodSelected = true;
    onlineLink.OnlineGame = true;
    // The options change only the inputs; the edges in statusbar stay as they were until this
    // call.
    SetButtonPositions();
    EXPECT_EQ(statusbar.StockFieldWidth, wide - bar().TextWidth(QStringLiteral("  ")));
    EXPECT_EQ(statusbar.ButtonCount, 6);
    EXPECT_EQ(statusbar.ButtonsLeft, 343);  // round((800 - 114) / 2)
    EXPECT_EQ(statusbar.RoundFieldLeft, 454);
    EXPECT_EQ(statusbar.CounterWidth, 65);  // five counters fit
    EXPECT_LE(statusbar.DeadFieldLeft + statusbar.CounterWidth, bar().width());
}

// The art has a key colour around its icons that is replaced by the bar's colour. A second change
// of colour must find the key areas again without touching the icons.
TEST_F(StatusBarTest, TheArtTakesTheBarsColourOnceAndFollowsAChange) {
    const QImage& art = Icons().Buttons->Image();
    ASSERT_EQ(art.size(), QSize(310, 297));
    EXPECT_EQ(art.pixel(237, 2), bar().Point(1, 1));  // the small grid's key is the bar colour
    // The small grid starts at x = 235 with cells of 15 pixels, so this is the middle of the cell
    // in row 0, column 2.
    const QRgb icon = art.pixel(235 + 2 * 15 + 7, 7);   // inside the assist icon
    EXPECT_NE(icon, bar().Point(1, 1));
    bar().SetBackColor(QColor(10, 200, 30));
    ColorButtons();
    EXPECT_EQ(art.pixel(237, 2), qRgb(10, 200, 30));
    EXPECT_EQ(art.pixel(309, 164), qRgb(10, 200, 30));
    EXPECT_EQ(art.pixel(235 + 2 * 15 + 7, 7), icon);
    // A copy is needed because art refers to the live image and would follow any recolouring,
    // making the comparison below true whatever happened.
    const QImage before = art.copy();
    ColorButtons();
    EXPECT_TRUE(art == before);
}

// Compares single pixels of the bar with the same spot of the icon in the art: the icon starts 1
// pixel inside its art cell and 2 pixels inside the button, at row 4 of the bar.
TEST_F(StatusBarTest, ButtonsShowTheirIconsAndPressShiftsThem) {
    ShowButtons(0);
    const QImage& art = Icons().Buttons->Image();
    const int x = statusbar.ButtonsLeft;  // button 1: assist, cell (0, 2) of the small grid
    EXPECT_EQ(bar().Point(x + 2 + 5, 4 + 5), art.pixel(235 + 2 * 15 + 1 + 5, 1 + 5));
    EXPECT_EQ(statusbar.ButtonDown[1], -1);
    // Slot 0 belongs to no button: it holds the mode of the whole block, 0 for the ordinary
    // buttons and 1 or 2 for the AutoStep controls.
    EXPECT_EQ(statusbar.ButtonDown[0], 0);
    const QRgb before = bar().Point(x + 2 + 5, 4 + 5);
    DrawButtonDown(1);
    EXPECT_EQ(bar().Point(x + 3 + 5, 5 + 5), before);  // one pixel right and down
    EXPECT_EQ(bar().Point(x, 3), qRgb(128, 128, 128));  // sunken frame
    // The sort button: locked sorting draws no pressed button, and the locked icon when drawn up.
    prefs.NoSortActive = true;
    statusbar.drawnFields.clear();
    const QImage snapshot = bar().Image().copy();
    DrawButtonDown(5);
    EXPECT_TRUE(bar().Image() == snapshot);
    DrawButtonUp(5);
    // Buttons are drawn 18 pixels apart, so the fifth starts four steps from the left of the
    // block. The locked icon is in row 4, column 1 of the small grid.
    const int x5 = statusbar.ButtonsLeft + 4 * 18;
    EXPECT_EQ(bar().Point(x5 + 2 + 6, 4 + 6), art.pixel(235 + 1 * 15 + 1 + 6, 4 * 15 + 1 + 6));
    // With five buttons there is no sixth.
    const QImage five = bar().Image().copy();
    DrawButtonUp(6);
    EXPECT_TRUE(bar().Image() == five);
}

TEST_F(StatusBarTest, FieldsTakeTheirColoursFromTheGame) {
    prefs.DialogBackColor = RGBColor(200, 200, 200);
    prefs.KnockFlashColor = RGBColor(0, 255, 0);
    game.KnockLevel = 10;
    game.DeadwoodValue = 10;
    prefs.DeadwoodSelected = true;
    // Selecting the deadwood counter adds a cell, so the edges are computed again before deadRight
    // is read from them.
    SetButtonPositions();
    DrawButtonDown(14);
    const int deadRight = statusbar.DeadFieldLeft + statusbar.CounterWidth;
    // The knock level itself counts: 10 at a level of 10 flashes and 11 does not. Once the
    // opponent has knocked, even 5 leaves the plain colour.
    EXPECT_EQ(CellFill(deadRight), qRgb(0, 255, 0));
    game.DeadwoodValue = 11;
    DrawButtonDown(14);
    EXPECT_EQ(CellFill(deadRight), qRgb(200, 200, 200));
    game.DeadwoodValue = 5;
    game.Knocker = SeatOpponent;
    DrawButtonDown(14);
    EXPECT_EQ(CellFill(deadRight), qRgb(200, 200, 200));
    // Refusals in the error colours; the paused AutoStep prompt in yellow.
    statusField.StatusMessage = QStringLiteral("No.");
    // Three numbers draw into the same message field from different sources: 11 takes
    // StatusMessage, 10 takes StatusText and 111 the heard words.
    DrawButtonDown(11);
    const int messageRight = statusbar.MessageFieldLeft + statusbar.MessageFieldWidth;
    EXPECT_EQ(CellFill(messageRight), ColorFromValue(prefs.ErrorBackColor).rgb());
    statusField.StatusText = QStringLiteral("AutoStep Paused: (Player's Turn)");
    DrawButtonDown(10);
    EXPECT_EQ(CellFill(messageRight), qRgb(255, 255, 0));
    // The start prompt is printed beside the button, not in the field.
    const QImage before = bar().Image().copy();
    statusField.StatusText = QStringLiteral("  <--- Press button to start");
    DrawButtonDown(10);
    EXPECT_TRUE(bar().Image() == before);
    // Heard words: accepted in light green.
    heard.HeardState = 2;
    heard.HeardText = QStringLiteral("draw card");
    DrawButtonDown(111);
    EXPECT_EQ(CellFill(messageRight), qRgb(149, 255, 149));
    // The stock field's dealer mark: upper half when the player plays first.
    game.RoundStarter = SeatPlayer;
    game.GameStarter = SeatPlayer;
    DrawButtonDown(15);
    const QRgb upper = bar().Point(statusbar.StockFieldLeft + 2, 5);
    const QRgb lower = bar().Point(statusbar.StockFieldLeft + 2, statusbar.ButtonSize - 1);
    // Together with the inequality below this demands the dark green in exactly one half of the
    // field; a mark in both or in neither fails.
    EXPECT_TRUE(upper == qRgb(0, 128, 0) || lower == qRgb(0, 128, 0));
    EXPECT_NE(upper, lower);
    // A hold left on by one of the draws above would show here.
    EXPECT_FALSE(statusbar.StatusRefreshHeld);
}

TEST_F(StatusBarTest, LongTextsAreShortenedToTheirField) {
    const int x1 = 10, x2 = 70;
    const QString text = QStringLiteral("A message far too long for its little field");
    // The field is 60 pixels wide, far less than the text needs. The probe at x = 68 would meet
    // ink if the text were printed unshortened.
    ShowPressLabel(4, x1, x2, 2, statusbar.ButtonSize, prefs.DialogBackColor, 800, text);
    // The printed text ends before the field's right edge: nothing but fill at x2 - 2.
    EXPECT_EQ(CellFill(x2), ColorFromValue(prefs.DialogBackColor).rgb());
    // A text exactly the field's width is shortened too; an empty text draws the frame only.
    ShowPressLabel(4, 100, 140, 2, statusbar.ButtonSize, RGBColor(255, 255, 255), 803, QString());
    // Grey at the left edge and white at the bottom right corner make the sunken frame, which is
    // drawn even when there is no text.
    EXPECT_EQ(bar().Point(100, 3), qRgb(128, 128, 128));
    EXPECT_EQ(bar().Point(140, statusbar.ButtonSize + 1), qRgb(255, 255, 255));
}

// The wide buttons cover the block of small ones, and drawing them also changes state: the hover
// flag, NoWaitMode and the quick-play options.
TEST_F(StatusBarTest, TheWideButtonsFollowTheGame) {
    const int inside = statusbar.ButtonsLeft + 3;
    game.CutState = 2;
    DrawButtonUp(998);
    EXPECT_EQ(bar().Point(inside, statusbar.ButtonSize), qRgb(255, 0, 0));  // "Wait!" on light red
    game.CutState = 1;
    DrawButtonUp(995);
    EXPECT_EQ(bar().Point(inside, statusbar.ButtonSize), qRgb(0, 255, 255));
    // The bar answers the pointer only when there is something to press: hovering is off after the
    // button for cut state 1 and on again after the green one.
    EXPECT_FALSE(statusbar.StatusBarHover);
    game.CutState = 0;
    DrawButtonUp(998);
    EXPECT_EQ(bar().Point(inside, statusbar.ButtonSize), qRgb(0, 255, 0));
    EXPECT_TRUE(statusbar.StatusBarHover);
    autoPlay.TutorialActive = true;
    autoPlay.AutoSessionActive = true;
    DrawButtonUp(999);
    EXPECT_EQ(bar().Point(inside, statusbar.ButtonSize), qRgb(255, 255, 0));
    // Clears the tutorial and session flags, so that the next draw depends on AutoPlayerMode
    // alone.
    autoPlay = {};
    autoPlay.AutoPlayerMode = true;
    DrawButtonUp(997);
    // The same number has two outcomes. AutoPlay has to be tried first, since the draw without it
    // turns QuickDeal on and the check that it stayed off could no longer pass.
    EXPECT_TRUE(autoPlay.NoWaitMode);
    EXPECT_FALSE(prefs.QuickDeal);  // "Please Wait" under AutoPlay
    autoPlay.AutoPlayerMode = false;
    DrawButtonUp(997);
    EXPECT_TRUE(prefs.QuickDeal && prefs.NoAnimation && prefs.QuickDisplay);  // "Completing Cycle"
}

TEST_F(StatusBarTest, TheStartButtonArmsAndPlacesTheStockOnTheDealersSide) {
    // Quick dealing puts the stock in place at once, so its position can be checked straight after
    // the call.
    prefs.QuickDeal = true;
    game.RoundNo = 1;
    game.RoundStarter = SeatPlayer;
    ShowStartButton(false);
    EXPECT_TRUE(game.StartButtonArmed);
    EXPECT_EQ(game.StockPtr, -1);
    EXPECT_EQ(game.TurnOwner, SeatNone);
    EXPECT_EQ(statusField.printed.value(0), QStringLiteral("  <--- Press button to start"));
    // The stock is centred across the table, 73 + 575 / 2 = 360 in whole numbers, and stands 10
    // pixels from the edge: 107 at the top when the player starts, otherwise 333 at the bottom.
    const int x = 73 + (646 - 71) / 2;
    const int top = WhoStartsRound(1) == SeatPlayer ? 97 + 10 : 97 + 342 - 96 - 10;
    EXPECT_EQ(form->DeckBox->pos(), QPoint(x, top));
    // While armed only the wide button and the prompt are drawn.
    const QImage before = bar().Image().copy();
    // Neither a field nor a small button may paint over the start prompt, so both calls must leave
    // the bar as it was.
    DrawButtonDown(16);
    DrawButtonUp(2);
    EXPECT_TRUE(bar().Image() == before);
    // With the animation on, a window not shown yet gets the stock at once, without a slide.
    prefs.QuickDeal = prefs.NoAnimation = false;
    // No count of frames can be -1, so finding it unchanged shows that no slide was drawn. Moving
    // the box to (5, 5) likewise makes the placing visible.
    floatCard.FramesDrawn = -1;
    form->DeckBox->move(5, 5);
    ShowStartButton(false);
    EXPECT_EQ(form->DeckBox->pos(), QPoint(x, top));
    EXPECT_EQ(floatCard.FramesDrawn, -1);
    // With the cut for the deal chosen, the stock is not placed here and stays where it was put.
    prefs.NewGameDealCut = true;
    form->DeckBox->move(5, 5);
    ShowStartButton(false);
    EXPECT_EQ(form->DeckBox->pos(), QPoint(5, 5));
}

TEST_F(StatusBarTest, TheHighlightArmsTheTipTimerAndLeavesWithThePointer) {
    ShowButtons(0);
    // With 500 the highlight also starts the tip timer; with -99, further down, it lights the
    // button and leaves the timer stopped.
    ButtonHilite(500, 2);
    EXPECT_EQ(statusbar.HilitedButton, 2);
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 400);
    const int x = statusbar.ButtonsLeft + 18;
    EXPECT_EQ(bar().Point(x + 1, 3), qRgb(255, 255, 255));  // raised
    ShowButtonDesc();
    EXPECT_TRUE(form->picTip->isVisibleTo(form.get()));
    // The tip ends one pixel above the bar and is centred on the button's left edge, not on its
    // middle.
    EXPECT_EQ(form->picTip->y() + form->picTip->height() + 1, bar().y());
    EXPECT_EQ(form->picTip->x(), bar().x() + x - form->picTip->width() / 2);
    ClearButtonHilite();
    EXPECT_EQ(statusbar.HilitedButton, 0);
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_FALSE(form->picTip->isVisibleTo(form.get()));
    // Besides being hidden, the tip is moved out of the window to the left.
    EXPECT_EQ(form->picTip->x(), -300);
    EXPECT_EQ(bar().Point(x + 1, 3), BarColour());  // the frame erased
    // While the start button is armed the highlight stays.
    ButtonHilite(-99, 3);
    EXPECT_FALSE(form->Timer1->isActive());
    game.StartButtonArmed = true;
    ClearButtonHilite();
    EXPECT_EQ(statusbar.HilitedButton, 3);
}

TEST_F(StatusBarTest, TipsSayWhatEachButtonDoes) {
    // One tip: the state is applied to freshly reset globals, then the text is asked for as if the
    // pointer stood on the button.
    struct Case {
        int button;
        std::function<void()> state;
        const char* tip;
    };
    // Several cases fix which condition wins: highlighted cards come before any undo, and a locked
    // sort before the sort order. The speed percentages run backwards from the delay, 0 being 100%
    // and 2000 being 0%, so slowing from 1000 by 200 gives (2000 - 1200) / 2000 = 40%.
    const Case cases[] = {
        {1, [] {}, " What can I do? "},
        {2, [] {}, " Give me a hint! "},
        {3, [] { game.HiliteCount = 3; statusbar.CanUndo = true; undo.UndoCount = 2; }, " Deselect cards "},
        {3, [] { statusbar.CanUndo = true; }, " Undo this turn "},
        {3, [] { statusbar.CanUndo = true; undo.UndoCount = 1; }, " Undo: Last Action (L) / This Turn (R) "},
        {3, [] {}, " Nothing to undo "},
        {4, [] { prefs.StaggerActive = true; }, " Align my cards "},
        {4, [] {}, " Stagger my cards "},
        {5, [] { prefs.NoSortActive = true; }, " Unlock sort (right-click) "},
        {5, [] { prefs.SuitSortActive = true; }, " Sort by value "},
        {5, [] {}, " Sort by suit "},
        {6, [] { onlineLink.OnlineGame = true; statusbar.ButtonCount = 6; }, " Open Chat Window "},
        {6, [] { onlineLink.Hosting = true; statusbar.ButtonCount = 6; }, " Stop waiting as host"},
        {1, [] { statusbar.ButtonDown[0] = 1; }, ""},
        {1, [] { statusbar.ButtonDown[0] = 2; }, " AutoStep - Run "},
        {2, [] { statusbar.ButtonDown[0] = 1; }, " AutoStep - Pause "},
        {2, [] { statusbar.ButtonDown[0] = 2; }, " AutoStep - Step "},
        {3, [] { statusbar.ButtonDown[0] = 1; }, " AutoStep - Stop "},
        {4, [] { statusbar.ButtonDown[0] = 1; }, " Decrease Speed To 40%"},
        {5, [] { statusbar.ButtonDown[0] = 2; }, " Increase Speed To 60%"},
        {4, [] { statusbar.ButtonDown[0] = 1; prefs.AutoPlaySpeed = 2000; }, " Speed is 0% (slowest) "},
        {5, [] { statusbar.ButtonDown[0] = 1; prefs.AutoPlaySpeed = 0; }, " Speed is 100% (fastest) "},
        {2, [] { autoPlay.NoWaitMode = true; }, ""},
        {2, [] { autoPlay.AutoPlayActive = true; autoPlay.AutoPlayButtons = true; }, ""},
        {3, [] { autoPlay.AutoPlayActive = true; autoPlay.AutoPlayButtons = true; }, " Nothing to undo "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        game = {};
        undo = {};
        autoPlay = {};
        onlineLink = {};
        prefs = DefaultPrefs();
        // The layout in statusbar is kept and only the members that the cases change or the tips
        // depend on are put back, before the case sets its own.
        statusbar.CanUndo = false;
        statusbar.ButtonCount = 5;
        statusbar.ButtonDown.fill(0);
        c.state();
        statusbar.HilitedButton = c.button;
        EXPECT_EQ(ButtonDescText(), QString::fromLatin1(c.tip));
    }
}

// AutoPlaySpeed is a delay, so button 4 raises it to go slower and button 5 lowers it to go
// faster.
TEST_F(StatusBarTest, TheSpeedControlsStepAndKeepTheSpeed) {
    statusbar.ButtonDown[0] = 1;
    struct Case {
        int before, button, mouse, after;
    };
    // Mouse 1 moves by 200 and stops at the limits, so 1900 becomes 2000 and 100 becomes 0. Mouse
    // 2 goes straight to the limit.
    const Case cases[] = {{1000, 4, 1, 1200}, {1900, 4, 1, 2000}, {1000, 4, 2, 2000},
                          {1000, 5, 1, 800},  {100, 5, 1, 0},     {1000, 5, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.button << " " << c.mouse);
        prefs.AutoPlaySpeed = c.before;
        ProcessAPButton(c.button, c.mouse);
        EXPECT_EQ(prefs.AutoPlaySpeed, c.after);
        // The new speed is stored under the player's name as soon as the button is pressed, not
        // when the session ends.
        EXPECT_EQ(IniReadString(players.PlayerName, QStringLiteral("AutoPlaySpeed"), QStringLiteral("none")),
                  c.after == 1000 ? QStringLiteral("none") : QString::number(c.after));
        EXPECT_EQ(statusbar.HilitedButton, c.button == 4 ? 2 : 5);  // slower moves the highlight to button 2
    }
    // Stop: the stop request shows and the session is told to end.
    autoPlay.AutoSessionActive = true;
    autoPlay.AutoPlayButtons = true;
    autoPlay.AutoPlayerMode = true;
    // Stopping also sets NoWaitMode, which silences the tip of the second button.
    ProcessAPButton(3, 1);
    EXPECT_FALSE(autoPlay.AutoPlayButtons);
    EXPECT_FALSE(autoPlay.AutoSessionActive);
    EXPECT_TRUE(autoPlay.NoWaitMode);
    // AutoStep waiting: a step interrupts the pause and moves the highlight to stop.
    autoPlay = {};
    statusbar.ButtonDown[0] = 2;
    ProcessAPButton(2, 1);
    // The wait must be interrupted as well as the step requested, or the pause would run on before
    // the step is taken.
    EXPECT_TRUE(autoPlay.StepRequested && autoPlay.StepButtonPressed && general.WaitInterrupted);
    EXPECT_EQ(statusbar.HilitedButton, 3);
    // Another global: left set, it would carry the interruption into whatever waits next.
    general.WaitInterrupted = false;
}

TEST_F(StatusBarTest, ThePopupIsPreparedForTheCardUnderThePointer) {
    // The actions are never passed to PreparemenuPopup, so their object names under the form are
    // what ties them to it. The form owns them.
    auto* discard = new QAction(QStringLiteral("Discard"), form.get());
    discard->setObjectName(QStringLiteral("menuDiscard"));
    auto* separator = new QAction(form.get());
    separator->setObjectName(QStringLiteral("discdummy"));
    auto* undoItem = new QAction(QStringLiteral("Undo"), form.get());
    undoItem->setObjectName(QStringLiteral("menupopundo"));
    // With -1 there is no card under the pointer, and as nothing can be undone either, no item is
    // left to show.
    PreparemenuPopup(-1);
    EXPECT_FALSE(discard->isVisible());
    EXPECT_FALSE(separator->isVisible());
    EXPECT_FALSE(undoItem->isVisible());
    statusbar.CanUndo = true;
    PreparemenuPopup(130);
    EXPECT_TRUE(discard->isVisible());
    EXPECT_EQ(discard->text(), QStringLiteral("Discard ") + DescribeCard(130));
    EXPECT_TRUE(undoItem->isVisible());
}

TEST_F(StatusBarTest, TheFullRedrawHoldsTheRefreshAndShowsTheBar) {
    // Hidden first, so that the check below proves the redraw itself shows the bar.
    form->picStatusBar->hide();
    RedrawStatusBar(true);
    EXPECT_TRUE(form->picStatusBar->isVisibleTo(form.get()));
    EXPECT_FALSE(statusbar.StatusRefreshHeld);
    EXPECT_EQ(bar().Point(50, 0), qRgb(0, 0, 0));  // the top line
    layout.DisplayFrozen = true;
    // The red square is a marker: either the clearing or the full redraw would paint over it if it
    // ignored the frozen display.
    bar().Box(0, 0, 20, 20, Qt::red, true);
    ClearStatusBar();
    RedrawStatusBar(true);
    EXPECT_EQ(bar().Point(5, 5), qRgb(255, 0, 0));
}
}  // namespace

// The record of the draws keeps the latest ones in order, however long the session.
TEST(DrawnRecord, KeepsTheLatestDraws) {
    // The record is global and may hold draws of earlier tests. A draw down is entered as its
    // number and a draw up as the negative of it.
    statusbar.drawnFields.clear();
    for (int i = 0; i < 20000; ++i) {
        DrawButtonDown(13);
        DrawButtonUp(3);
    }
    DrawButtonDown(14);
    // The loop makes 40000 draws, far beyond the limit. The range leaves room for dropping old
    // entries in blocks, as long as at least 4096 of the latest remain.
    EXPECT_LE(statusbar.drawnFields.size(), 8192);
    EXPECT_GE(statusbar.drawnFields.size(), 4096);
    EXPECT_EQ(statusbar.drawnFields.back(), 14);
    // The last pass of the loop ends with 13 and -3, and the single draw adds 14, so the tail must
    // read 13, -3, 14.
    EXPECT_EQ(statusbar.drawnFields[statusbar.drawnFields.size() - 2], -3);
    EXPECT_EQ(statusbar.drawnFields[statusbar.drawnFields.size() - 3], 13);
}
