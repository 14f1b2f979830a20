// The table boxes' mouse events on the real window: what reaches the table input, and when.
#include <QMenu>

#include "windowfixture.h"

namespace {
using RoutingTest = WindowTest;

struct BoxCase {
    const char* name;
    PictureBox* MainForm::*box;
    const char* down;
    const char* move;
    const char* up;
};
const BoxCase kDragBoxes[] = {
    {"stock", &MainForm::DeckBox, "DeckMouseDown", "DeckMouseMove", "DeckMouseUp"},
    {"pile", &MainForm::DiscardArea, "DiscardMouseDown", "DiscardMouseMove", "DiscardMouseUp"},
    {"hand", &MainForm::PlayerArea, "PlayerMouseDown", "PlayerMouseMove", "PlayerMouseUp"},
};
}  // namespace

TEST_F(RoutingTest, PressMoveAndReleaseReachTheTableInputInTheMouseCodes) {
    for (const BoxCase& c : kDragBoxes) {
        SCOPED_TRACE(c.name);
        mouseAct = {};
        PictureBox* box = window.get()->*c.box;
        Press(box, Qt::LeftButton, 12, 30, Qt::ShiftModifier);
        Move(box, Qt::LeftButton, 20.5, 31);
        Release(box, Qt::LeftButton, 21, 32);
        EXPECT_EQ(mouseAct.calls, (QStringList{QStringLiteral("%1 1 1 12 30").arg(QLatin1String(c.down)),
                                                QStringLiteral("%1 1 0 20.5 31").arg(QLatin1String(c.move)),
                                                QStringLiteral("%1 1 0 21 32").arg(QLatin1String(c.up))}));
        // Each accepted press and release ends the busy state.
        EXPECT_FALSE(tableInput.MouseInhibited);
        EXPECT_FALSE(tableInput.MouseUpBusy);
        EXPECT_FALSE(mainForm.PilePressActive);
    }
    // The melds take every button and no drag.
    mouseAct = {};
    Press(window->MeldArea, Qt::RightButton, 5, 6);
    Move(window->MeldArea, Qt::RightButton, 7, 8);
    Release(window->MeldArea, Qt::RightButton, 7, 8);
    EXPECT_EQ(mouseAct.calls, (QStringList{"MeldMouseDown 2 0 5 6", "MeldMouseMove 2 0 7 8", "MeldMouseUp 2 0 7 8"}));
    EXPECT_EQ(mainForm.popupsShown, 0);  // no popup on the melds
}

TEST_F(RoutingTest, BothButtonsHeldDragLikeTheLeftOne) {
    Press(window->DeckBox, Qt::LeftButton);
    Move(window->DeckBox, Qt::LeftButton | Qt::RightButton, 30, 40);
    EXPECT_EQ(Calls("DeckMouseMove"), QStringList{"DeckMouseMove 1 0 30 40"});
}

TEST_F(RoutingTest, ABusyTableRefusesThePressAndItsRelease) {
    struct Refusal {
        const char* name;
        int playStatus;
        bool inDoEvents;
        const char* message;
        int bells;
    } refusals[] = {
        {"opponent's turn", 5, false, "Wait for your turn.", 1},
        {"another busy time", 2, false, "", 1},
        {"inside a wait", 5, true, "", 0},
    };
    PictureBox* MainForm::*boxes[] = {&MainForm::DeckBox, &MainForm::DiscardArea, &MainForm::MeldArea,
                                      &MainForm::PlayerArea};
    for (const Refusal& r : refusals) {
        for (auto member : boxes) {
            PictureBox* box = window.get()->*member;
            SCOPED_TRACE(std::string(r.name) + " on " + box->objectName().toStdString());
            mouseAct = {};
            tableInput = {};
            statusField = {};
            message = {};
            sound = {};
            game.PlayStatus = r.playStatus;
            general.InDoEvents = r.inDoEvents;
            tableInput.MouseInhibited = true;
            Press(box, Qt::LeftButton);
            tableInput.MouseInhibited = false;  // the action that held the table ends
            general.InDoEvents = false;
            Release(box, Qt::LeftButton);
            EXPECT_TRUE(mouseAct.calls.isEmpty()) << mouseAct.calls.join(QStringLiteral("; ")).toStdString();
            EXPECT_EQ(statusField.StatusMessage, QString::fromLatin1(r.message));
            EXPECT_EQ(sound.bellsRung, r.bells);
            EXPECT_FALSE(tableInput.MouseUpBusy);
            // The next click acts again.
            Click(box, Qt::LeftButton);
            EXPECT_FALSE(mouseAct.calls.isEmpty());
        }
    }
}

TEST_F(RoutingTest, OneReleaseAtATimeAcrossTheTable) {
    // While the melds' release runs (it may spin the event loop), releases on the hand and the mat are dropped.
    mouseAct.during = [this](const QString& call) {
        if (!call.startsWith(QLatin1String("MeldMouseUp"))) return;
        tableInput.MouseInhibited = false;  // a wait inside the action let the table go
        Click(window->PlayerArea, Qt::LeftButton);
        Release(window->Table, Qt::LeftButton);
    };
    Click(window->MeldArea, Qt::LeftButton);
    EXPECT_EQ(Calls("MeldMouseUp").size(), 1);
    EXPECT_TRUE(Calls("PlayerMouseUp").isEmpty());
    EXPECT_FALSE(tableInput.MouseUpBusy);
}

TEST_F(RoutingTest, TheHandsOwnEventsAreDroppedWhileItsReleaseRuns) {
    int inner = 0;
    mouseAct.during = [&](const QString& call) {
        if (!call.startsWith(QLatin1String("PlayerMouseUp")) || inner++) return;
        Press(window->PlayerArea, Qt::LeftButton, 1, 1);
        Move(window->PlayerArea, Qt::LeftButton, 2, 2);
        Release(window->PlayerArea, Qt::LeftButton, 3, 3);
    };
    Click(window->PlayerArea, Qt::LeftButton);
    EXPECT_EQ(mouseAct.calls, (QStringList{"PlayerMouseDown 1 0 10 10", "PlayerMouseUp 1 0 10 10"}));
    EXPECT_FALSE(mainForm.PlayerUpRunning);
}

TEST_F(RoutingTest, MovesDuringARunningMoveAreDroppedOrQueued) {
    // While a move runs with the table still inhibited, later moves are dropped. Once the table is let go during
    // it, five moves give one more call, at the fifth's position rounded (halves to even).
    int run = 0;
    mouseAct.during = [&](const QString& call) {
        if (!call.startsWith(QLatin1String("DeckMouseMove")) || run++) return;
        Move(window->DeckBox, Qt::LeftButton, 50, 50);
        Move(window->DeckBox, Qt::LeftButton, 51, 51);
        EXPECT_EQ(mainForm.QueuedMouseEvent, 0);
        tableInput.MouseInhibited = false;
        for (int i = 1; i <= 5; ++i) Move(window->DeckBox, Qt::LeftButton, 60 + i, 70.5 + i);
    };
    Press(window->DeckBox, Qt::LeftButton, 5, 5);
    Move(window->DeckBox, Qt::LeftButton, 6, 6);
    EXPECT_EQ(Calls("DeckMouseMove"), (QStringList{"DeckMouseMove 1 0 6 6", "DeckMouseMove 1 0 65 76"}));
    EXPECT_FALSE(mainForm.DragMoveRunning);
    EXPECT_FALSE(tableInput.MouseInhibited);
    EXPECT_EQ(mainForm.QueuedMouseEvent, 0);
}

TEST_F(RoutingTest, AReleaseDuringAMoveRunsWhenTheMoveReturns) {
    // The release waits behind the running move (and the move queued behind it); moves after it are dropped.
    int run = 0;
    mouseAct.during = [&](const QString& call) {
        if (!call.startsWith(QLatin1String("PlayerMouseMove"))) return;
        ++run;
        tableInput.MouseInhibited = false;
        if (run == 1) Move(window->PlayerArea, Qt::LeftButton, 30, 30);
        if (run != 2) return;
        Release(window->PlayerArea, Qt::LeftButton, 80.5, 90.5);
        Release(window->PlayerArea, Qt::RightButton, 81, 91);  // other buttons are then dropped
        Move(window->PlayerArea, Qt::LeftButton, 99, 99);
        EXPECT_TRUE(Calls("PlayerMouseUp").isEmpty());
    };
    Press(window->PlayerArea, Qt::LeftButton, 5, 5);
    Move(window->PlayerArea, Qt::LeftButton, 6, 6);
    EXPECT_EQ(Calls("PlayerMouseMove"), (QStringList{"PlayerMouseMove 1 0 6 6", "PlayerMouseMove 1 0 30 30"}));
    EXPECT_EQ(Calls("PlayerMouseUp"), QStringList{"PlayerMouseUp 1 0 80 90"});
    EXPECT_FALSE(mainForm.DragMoveRunning);
}

TEST_F(RoutingTest, AReleaseDuringTheStockPressIsCompletedWhenThePressReturns) {
    mouseAct.during = [this](const QString& call) {
        if (!call.startsWith(QLatin1String("DeckMouseDown"))) return;
        tableInput.ActionBusy = true;  // the card is still being lifted
        tableInput.MouseInhibited = false;
        Release(window->DeckBox, Qt::LeftButton, 40, 41);
        EXPECT_TRUE(Calls("DeckMouseUp").isEmpty());
    };
    Press(window->DeckBox, Qt::LeftButton, 7, 8);
    EXPECT_EQ(Calls("DeckMouseUp"), QStringList{"DeckMouseUp 1 0 7 8"});
}

TEST_F(RoutingTest, AStockReleaseWithoutAPressIsIgnored) {
    Click(window->DeckBox, Qt::LeftButton);
    mouseAct = {};
    mainForm.PilePressActive = true;  // as if a press had been lost
    Release(window->DeckBox, Qt::LeftButton);
    EXPECT_TRUE(mouseAct.calls.isEmpty());
}

TEST_F(RoutingTest, TheReleaseThatEndsADoubleClickIsSwallowed) {
    struct Case {
        PictureBox* MainForm::*box;
        const char* up;
        int ups;
    } cases[] = {
        {&MainForm::MeldArea, "MeldMouseUp", 1},
        {&MainForm::DiscardArea, "DiscardMouseUp", 1},
        {&MainForm::DeckBox, "DeckMouseUp", 1},
    };
    for (const Case& c : cases) {
        PictureBox* box = window.get()->*c.box;
        SCOPED_TRACE(box->objectName().toStdString());
        mouseAct = {};
        tableInput = {};
        DoubleClick(box, Qt::LeftButton);
        EXPECT_EQ(Calls(QLatin1String(c.up)).size(), c.ups);
        EXPECT_EQ(general.doubleClickCount > 0, true);
    }
    // On the mat the double-click's release reaches nothing either.
    tableInput = {};
    moves.LastRefusal = 0;
    game.TurnNo = 1;
    game.PlayerHeld = 11;
    prefs.Deal11 = true;
    Send(window->Table, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, 450, 250);
    Release(window->Table, Qt::LeftButton, 450, 250);
    EXPECT_EQ(moves.LastRefusal, 0);
    EXPECT_FALSE(tableInput.DoubleClicked);
    prefs.Deal11 = false;
}

TEST_F(RoutingTest, HandDoubleClicks) {
    // With another button than the left the second release is swallowed.
    DoubleClick(window->PlayerArea, Qt::RightButton, 300, 120);
    EXPECT_EQ(Calls("PlayerMouseUp").size(), 1);

    // A left double-click outside the player's play state: the second release is an ordinary one.
    mouseAct = {};
    tableInput = {};
    game.PlayStatus = 2;
    DoubleClick(window->PlayerArea, Qt::LeftButton);
    EXPECT_EQ(Calls("PlayerMouseUp").size(), 2);

    // Holding the extra card, the release that arrives while pending events run is ignored, then the cards meld.
    mouseAct = {};
    tableInput = {};
    game.PlayStatus = 3;
    Click(window->PlayerArea, Qt::LeftButton);
    QApplication::postEvent(window->PlayerArea,
                            new QMouseEvent(QEvent::MouseButtonRelease, QPointF(10, 10),
                                            window->PlayerArea->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                                            Qt::NoButton, Qt::NoModifier));
    Send(window->PlayerArea, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, 10, 10);
    EXPECT_EQ(Calls("PlayerMouseUp").size(), 1);
    EXPECT_FALSE(tableInput.MouseUpBusy);
    EXPECT_FALSE(tableInput.ActionBusy);
    EXPECT_FALSE(tableInput.DoubleClicked);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(RoutingTest, TheMatActsOnlyBesideTheDiscardPile) {
    // The pile lies 100, 10 inside the mat; three cards 14 apart of width 71 end 99 pixels from its left.
    game.DiscardTop = 3;
    carddisp.DiscardSpread = 14;
    layout.CardWidth = 71;
    layout.CardHeight = 96;
    game.TurnNo = 1;  // so that TableMouseUp shows its refusal 26
    game.PlayerHeld = 11;
    prefs.Deal11 = true;
    struct Point {
        double x, y;
        bool reaches;
    } points[] = {{150, 50, false}, {199, 106, false}, {200, 50, true}, {150, 107, true}, {20, 20, false}};
    for (const Point& p : points) {
        SCOPED_TRACE(p.x);
        moves.LastRefusal = 0;
        Click(window->Table, Qt::LeftButton, p.x, p.y);
        EXPECT_EQ(moves.LastRefusal == 26, p.reaches);
    }
    prefs.Deal11 = false;
}

TEST_F(RoutingTest, QuickPeekShowsTheOpponentsCardsWhileTheButtonIsHeld) {
    prefs.QuickPeek = true;
    game.OppSlots = 10;
    carddisp.OppLeft = 20;
    carddisp.OppSpacing = 15;
    layout.CardWidth = 71;
    Press(window->OpponentArea, Qt::LeftButton, 226, 30);  // the right edge of the last card
    EXPECT_TRUE(game.OppFaceUp);
    EXPECT_TRUE(mainForm.QuickPeekShowing);
    Release(window->OpponentArea, Qt::RightButton, 226, 30);  // any release turns them down again
    EXPECT_FALSE(game.OppFaceUp);
    EXPECT_EQ(mainForm.popupsShown, 0);

    struct Refused {
        const char* why;
        double x;
        bool online, autoPlay, faceUp;
    } refused[] = {{"beyond the cards", 227, false, false, false},
                   {"online", 100, true, false, false},
                   {"automatic play", 100, false, true, false},
                   {"already face up", 100, false, false, true}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.why);
        onlineLink.OnlineGame = r.online;
        autoPlay.AutoPlayActive = r.autoPlay;
        game.OppFaceUp = r.faceUp;
        Press(window->OpponentArea, Qt::LeftButton, r.x, 30);
        EXPECT_FALSE(mainForm.QuickPeekShowing);
        EXPECT_EQ(game.OppFaceUp, r.faceUp);
    }
}

TEST_F(RoutingTest, RightDragOverTheHandExtendsTheSelection) {
    layout.CardHeight = 96;
    game.PlayStatus = 3;
    Press(window->PlayerArea, Qt::RightButton, 100, 40);
    Move(window->PlayerArea, Qt::RightButton, 180, 50);
    Move(window->PlayerArea, Qt::RightButton, 200, 97);  // below the cards
    prefs.NoMultiSelect = true;
    Move(window->PlayerArea, Qt::RightButton, 220, 50);
    EXPECT_EQ(Calls("GetPlayerSelect"), QStringList{"GetPlayerSelect 800 2 180 50"});
    EXPECT_TRUE(Calls("PlayerMouseMove").isEmpty());
}

TEST_F(RoutingTest, TheTintOfTheCardJustDrawnGoesWhenThePointerMovesOn) {
    game.HintCardShown = true;
    game.HintCardSlot = 11;
    mouseAct.selectSlot = 11;
    Move(window->PlayerArea, Qt::NoButton, 500, 40);
    EXPECT_EQ(tableInput.NewCardMarkPending, 11);
    Move(window->PlayerArea, Qt::NoButton, 505, 40);
    EXPECT_TRUE(game.HintCardShown);
    mouseAct.selectSlot = 10;
    Move(window->PlayerArea, Qt::NoButton, 440, 40);
    EXPECT_FALSE(game.HintCardShown);
    EXPECT_EQ(game.HintCardSlot, 0);
    EXPECT_TRUE(Calls("PlayerMouseMove").isEmpty());  // no button held: nothing is dragged
}

TEST_F(RoutingTest, RightReleasesOpenThePopup) {
    // The stock, the pile, the opponent's hand and the mat open it without a Discard item.
    Click(window->DeckBox, Qt::RightButton);
    Click(window->DiscardArea, Qt::RightButton);
    Click(window->OpponentArea, Qt::RightButton);
    Click(window->Table, Qt::RightButton, 450, 250);
    EXPECT_EQ(statusbar.popupsPrepared, (QList<int>{-1, -1, -1, -1}));
    EXPECT_EQ(mainForm.popupsShown, 4);

    // On the hand, with the discard confirmation, over a card: "Discard" with that card, which becomes dragged.
    statusbar = {};
    mainForm.popupsShown = 0;
    game.PlayStatus = 3;
    prefs.ConfirmDiscard = true;
    carddisp.PlayerLeft = 100;
    carddisp.PlayerWidth = 400;
    game.PlayerHand[4] = 213;
    mouseAct.selectSlot = 4;
    Click(window->PlayerArea, Qt::RightButton, 200, 50);
    EXPECT_EQ(statusbar.popupsPrepared, QList<int>{213});
    EXPECT_EQ(carddisp.DragSlot, 4);
    // Over a gap of the hand: no Discard item.
    mouseAct.selectSlot = 0;
    Click(window->PlayerArea, Qt::RightButton, 210, 50);
    // Beside the cards without the confirmation: the plain popup; on the cards the release goes to the hand.
    prefs.ConfirmDiscard = false;
    Click(window->PlayerArea, Qt::RightButton, 600, 50);
    Click(window->PlayerArea, Qt::RightButton, 300, 50);
    EXPECT_EQ(statusbar.popupsPrepared, (QList<int>{213, -1, -1}));
    EXPECT_EQ(mainForm.popupsShown, 3);
    EXPECT_EQ(Calls("PlayerMouseUp"), QStringList{"PlayerMouseUp 2 0 300 50"});
}

TEST_F(RoutingTest, ThePopupMenuPopsUpAtThePointer) {
    QMenu popup;
    popup.addAction(QStringLiteral("Undo"));
    window->menuPopup = &popup;
    Click(window->Table, Qt::RightButton, 450, 250);
    EXPECT_TRUE(popup.isVisible());
    popup.close();
    tableInput.MouseInhibited = true;
    window->DoPopupMenu();
    EXPECT_FALSE(popup.isVisible());
    window->menuPopup = nullptr;
}

TEST_F(RoutingTest, ThePopupIsRefusedWhileTheGameIsBusy) {
    struct Busy {
        const char* why;
        bool* flag;
    } busy[] = {{"in a wait", &general.InDoEvents},
                {"automatic play", &autoPlay.AutoPlayActive},
                {"all cards shown", &carddisp.ShowingTableCards},
                {"table inhibited", &tableInput.MouseInhibited}};
    for (const Busy& b : busy) {
        SCOPED_TRACE(b.why);
        statusbar = {};
        *b.flag = true;
        window->DoPopupMenu();
        *b.flag = false;
        EXPECT_EQ(mainForm.popupsShown, 0);
        EXPECT_EQ(statusbar.tipsHidden, 1);  // the tip goes in every case
    }
}

TEST_F(RoutingTest, TheRightButtonChangesNothingWhileACardFloats) {
    window->picFloatCard->show();
    PictureBox* boxes[] = {window->DeckBox, window->DiscardArea, window->MeldArea, window->PlayerArea,
                           window->OpponentArea, window->Table};
    for (PictureBox* box : boxes) Click(box, Qt::RightButton);
    EXPECT_TRUE(mouseAct.calls.isEmpty());
    EXPECT_EQ(mainForm.popupsShown, 0);
    EXPECT_FALSE(mainForm.MouseDownSeen);
}

TEST_F(RoutingTest, AfterAKnockTheStockIgnoresTheMouseAndThePileDragsOnlyWithBothButtons) {
    game.Knocker = SeatOpponent;
    Click(window->DeckBox, Qt::LeftButton);
    EXPECT_TRUE(mouseAct.calls.isEmpty());
    Press(window->DiscardArea, Qt::LeftButton);
    Move(window->DiscardArea, Qt::LeftButton, 20, 20);
    Move(window->DiscardArea, Qt::LeftButton | Qt::RightButton, 30, 30);
    EXPECT_EQ(Calls("DiscardMouseMove"), QStringList{"DiscardMouseMove 1 0 30 30"});
    game.Knocker = SeatNone;
}

TEST_F(RoutingTest, MovesUnderAutomaticPlayOnlyAskForTheBusyPointer) {
    autoPlay.AutoPlayActive = true;
    Press(window->DeckBox, Qt::LeftButton);  // presses do not test automatic play themselves
    Move(window->DeckBox, Qt::LeftButton, 20, 20);
    Move(window->PlayerArea, Qt::LeftButton, 20, 20);
    EXPECT_TRUE(Calls("DeckMouseMove").isEmpty());
    EXPECT_TRUE(Calls("PlayerMouseMove").isEmpty());
    autoPlay.AutoPlayActive = false;
}

TEST_F(RoutingTest, BeforeTheLayoutTheStockAndTheMatReachNoHandler) {
    MainForm fresh;
    fresh.show();
    EXPECT_FALSE(fresh.DeckBox->isEnabled());
    EXPECT_FALSE(fresh.Table->isEnabled());
    EXPECT_TRUE(fresh.DeckBox->isHidden());
    game.TurnNo = 1;  // a release that reached TableMouseUp would show its refusal 26
    game.PlayerHeld = 11;
    prefs.Deal11 = true;
    Click(fresh.DeckBox, Qt::LeftButton);
    Click(fresh.Table, Qt::LeftButton, 450, 250);
    prefs.Deal11 = false;
    EXPECT_TRUE(mouseAct.calls.isEmpty());
    EXPECT_EQ(moves.LastRefusal, 0);
}

TEST_F(RoutingTest, AnErrorInAHandlerIsReportedAndGivesTheTableBack) {
    mouseAct.during = [](const QString& call) {
        if (call.startsWith(QLatin1String("MeldMouseUp"))) RaiseError(errSubscript);
    };
    Click(window->MeldArea, Qt::LeftButton, 3, 4);
    ASSERT_EQ(UnhandledErrors().size(), 1u);
    EXPECT_EQ(UnhandledErrors()[0].location, QStringLiteral("Tavoline:MeldArea_MouseUp (1, 0, 3, 4)"));
    EXPECT_FALSE(tableInput.MouseUpBusy);
    EXPECT_FALSE(tableInput.MouseInhibited);
    mouseAct.during = {};
    Click(window->MeldArea, Qt::LeftButton);
    EXPECT_EQ(Calls("MeldMouseUp").size(), 2);

    // The stock's release turns the stock off while it runs: after an error it is on again, and a box the game
    // had turned off stays off.
    window->DiscardArea->setEnabled(false);
    mouseAct.during = [](const QString& call) {
        if (call.startsWith(QLatin1String("DeckMouseUp"))) RaiseError(errSubscript);
    };
    Click(window->DeckBox, Qt::LeftButton, 5, 6);
    ASSERT_EQ(UnhandledErrors().size(), 2u);
    EXPECT_EQ(UnhandledErrors()[1].location, QStringLiteral("Tavoline:DeckBox_MouseUp (1, 0, 5, 6)"));
    EXPECT_TRUE(window->DeckBox->isEnabled());
    EXPECT_FALSE(window->DiscardArea->isEnabled());
    EXPECT_FALSE(tableInput.MouseUpBusy);
}
