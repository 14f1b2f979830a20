// Whole rounds in the real main window against the computer, played with the keyboard alone: Tab to a place of
// the table or the status bar, the arrow keys to a card, a meld or a button, Space, Enter and the Menu key to
// click there; the Round Score dialog's OK reached by Tab and pressed with Enter. Every card is in one place after
// every key, and the focus frame marks the card the keyboard is on.
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "game/gamestate.h"
#include "game/roundscoreform.h"
#include "game/seats.h"
#include "game/moves/tableinputstate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/random.h"
#include "shell/startup.h"
#include "support/fixtures.h"
#include "table/layoutstate.h"
#include "table/statusbarstate.h"
#include "ui/mainwindow.h"
#include "ui/helpwindow.h"
#include "ui/menutree.h"
#include "ui/tablekeys.h"
#include "ginplayer.h"

namespace {
using namespace gin;

class KeyboardGame : public ::testing::Test {
protected:
    void SetUp() override {
        ClearUnhandledErrors();
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.append(r.title + QStringLiteral(": ") + QString(r.text).simplified());
            if (r.title.startsWith(QStringLiteral("END OF GAME"))) return 1;
            if (r.title.startsWith(QStringLiteral("Welcome"))) return r.captions[0] == QStringLiteral("Skip") ? 1 : 2;
            return r.defaultButton;
        });
        SetMsClock([this] { return clock += 25; });
        SetSeedClock([this] { return seed += 17.25; });
        layout.screenWidth = 1280;
        layout.screenHeight = 1024;
        IniWrite(QStringLiteral("Player"), QStringLiteral("Resolution"), 768, -9999);
        window = std::make_unique<MainForm>();
        QObject::connect(window->Timer2, &QTimer::timeout, window.get(), [] { Timer2_Timer(); });
        Form_Load();
        for (int i = 0; i < 2000 && !shell.StartupComplete && !shell.ProgramEnded; ++i) WaitAMoment(5);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
        nested = std::make_unique<QTimer>();
        nested->setInterval(0);
        QObject::connect(nested.get(), &QTimer::timeout, [this] {
            if (depth > 0) ActInside();
        });
        nested->start();
    }
    void TearDown() override {
        nested.reset();
        window.reset();
        CloseMutex();
        SetMsClock(nullptr);
        SetSeedClock({});
        SetMessageResponder(nullptr);
    }

    struct Depth {
        explicit Depth(int& d) : d(d) { ++d; }
        ~Depth() { --d; }
        int& d;
    };

    // One key to the widget that has the focus, as the window system delivers it.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Depth in(depth);
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr) << "no focus before " << last.toStdString();
        QTest::keyClick(to, key, mods);
        ++keys;
        if (game.PlayStatus == psMustTake || game.PlayStatus == psHoldsExtra || game.PlayStatus == psOpponentsTurn) {
            ASSERT_TRUE(fx::EveryCardOnce()) << "after " << last.toStdString();
        }
    }
    // Tab (at most once round the window) until the place has the focus.
    bool TabTo(QWidget* place) {
        for (int i = 0; i < 16 && QApplication::focusWidget() != place; ++i) {
            Key(Qt::Key_Tab);
            if (HasFailure()) return false;
        }
        return QApplication::focusWidget() == place;
    }
    // The arrow keys onto the hand's slot.
    void HandTo(int slot) {
        Key(Qt::Key_Home);
        for (int i = 0; i < 12 && tableKeys.HandSlot < slot; ++i) Key(Qt::Key_Right);
        ASSERT_EQ(tableKeys.HandSlot, slot);
    }


    // The window in front again once a dialog has gone (the offscreen platform gives the focus back to none).
    void Activate() {
        if (window->isActiveWindow()) return;
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
    }
    void Deal() {
        last = QStringLiteral("the Deal button");
        Activate();
        if (!TabTo(window->picStatusBar)) return;
        Key(Qt::Key_Home);
        Key(Qt::Key_Space);
        ++deals;
    }

    // Inside a key's click that waits: the Round Score dialog's OK and the Deal button, by the keyboard.
    void ActInside() {
        if (answering) return;
        if (auto* form = qobject_cast<RoundScoreForm*>(QApplication::activeModalWidget())) {
            if (!form->isVisible()) return;
            const ScopedFlag<bool> once(answering, true);
            if (!form->isActiveWindow()) {
                form->activateWindow();
                QApplication::setActiveWindow(form);
                if (!QTest::qWaitForWindowActive(form)) return;
            }
            last = QStringLiteral("the Round Score dialog's OK");
            for (int i = 0; i < 8 && QApplication::focusWidget() != form->Command1; ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), form->Command1) << "Tab does not reach OK";
            ++roundsScored;
            QTest::keyClick(form->Command1, Qt::Key_Return);
            return;
        }
        if (game.StartButtonArmed && game.StartButtonState && PlayerIdle()) Deal();
    }

    void ClearSelection() {
        for (int s = 1; s <= game.PlayerSlots; ++s)
            if (game.PlayerHiliteFlags[s] && game.PlayerHand[s] != EmptySlot) {
                if (!TabTo(window->PlayerArea)) return;
                HandTo(s);
                Key(Qt::Key_Space);
            }
    }

    // One decision of the player and the keys that carry it out; false when the game does not wait for it.
    bool Act() {
        if (!PlayerIdle()) return false;
        Activate();
        if (game.StartButtonArmed) {
            Deal();
            return true;
        }
        if (game.TurnOwner != SeatPlayer) return false;
        const Move move = player.Next(PlayerCards());
        switch (move.kind) {
            case Move::None:
                return false;
            case Move::TakePile:
                last = QStringLiteral("Enter on the pile");
                if (TabTo(window->DiscardArea)) Key(Qt::Key_Return);
                return true;
            case Move::TakeStock:
                last = QStringLiteral("Enter on the stock");
                if (TabTo(window->DeckBox)) Key(Qt::Key_Return);
                return true;
            case Move::LayMeld:
                ClearSelection();
                last = QStringLiteral("Space on each card of a meld, Enter on the mat");
                if (!TabTo(window->PlayerArea)) return true;
                for (int c : move.cards) {
                    HandTo(SlotOf(c));
                    Key(Qt::Key_Space);
                }
                if (TabTo(window->Table)) Key(Qt::Key_Return);
                ++melds;
                return true;
            case Move::LayOff:
                ClearSelection();
                last = QStringLiteral("a lay-off: Space on the card, Enter on the meld");
                if (!TabTo(window->PlayerArea)) return true;
                HandTo(SlotOf(move.cards.front()));
                Key(Qt::Key_Space);
                if (!TabTo(window->MeldArea)) return true;
                Key(Qt::Key_Home);
                for (int i = 1; i < move.meld; ++i) Key(Qt::Key_Right);
                Key(Qt::Key_Return);
                return true;
            case Move::EndLayOffs:
                ClearSelection();
                last = QStringLiteral("Enter on the mat to end the lay-offs");
                if (TabTo(window->Table)) Key(Qt::Key_Return);
                return true;
            case Move::Discard:
                break;
        }
        ClearSelection();
        last = QStringLiteral("the Menu key on the card to discard");
        if (TabTo(window->PlayerArea)) {
            HandTo(SlotOf(move.cards.front()));
            Key(Qt::Key_Menu);
        }
        return true;
    }

    std::unique_ptr<MainForm> window;
    std::unique_ptr<QTimer> nested;
    qint64 clock = 1000000;
    double seed = 4100.5;
    int depth = 0;
    bool answering = false;
    Player player;
    int melds = 0, keys = 0, deals = 0, roundsScored = 0;
    QString last = QStringLiteral("the start");
    QStringList boxes;
};
}  // namespace

TEST_F(KeyboardGame, WholeRoundsWithTheKeyboardAlone) {
    ASSERT_TRUE(shell.StartupComplete);
    ASSERT_TRUE(game.StartButtonArmed);
    prefs.NoAnimation = true;
    prefs.ConfirmDiscard = false;
    prefs.PointsPerGame = 30;
    int idle = 0;
    for (int step = 0; step < 3000 && roundsScored < 2; ++step) {
        if (Act()) {
            idle = 0;
        } else {
            QCoreApplication::processEvents();
            ASSERT_LT(++idle, 5000) << "the game waits for nothing the keyboard can do after " << last.toStdString()
                                    << "; status " << game.PlayStatus << ", boxes: "
                                    << boxes.join(QStringLiteral(" / ")).toStdString();
        }
        if (HasFailure()) return;
    }
    EXPECT_GE(roundsScored, 2) << boxes.join(QStringLiteral(" / ")).toStdString();
    EXPECT_GE(deals, 2);
    EXPECT_GT(melds, 0);
    EXPECT_GT(tableKeys.keysActed, 10);
    for (const ProgramError& e : UnhandledErrors())
        ADD_FAILURE() << e.location.toStdString() << ": " << e.description.toStdString();
}

TEST_F(KeyboardGame, AKeyHeldOnTheOpponentsHandIsAQuickPeek) {
    prefs.NoAnimation = true;
    prefs.QuickPeek = true;
    Deal();
    for (int i = 0; i < 6000 && !(game.TurnOwner == SeatPlayer && game.PlayStatus == psMustTake && PlayerIdle()); ++i)
        WaitAMoment(5);
    ASSERT_EQ(game.PlayStatus, psMustTake);
    ASSERT_FALSE(game.OppFaceUp);
    Activate();
    ASSERT_TRUE(TabTo(window->OpponentArea));
    QTest::keyPress(window->OpponentArea, Qt::Key_Space);
    EXPECT_TRUE(game.OppFaceUp) << "the hand shows while the key is down";
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(window->OpponentArea, &repeat);
    EXPECT_TRUE(game.OppFaceUp) << "the key's repeats keep it shown";
    QTest::keyRelease(window->OpponentArea, Qt::Key_Space);
    EXPECT_FALSE(game.OppFaceUp) << "letting the key go turns the hand down again";
    // A release the hand never sees (the focus went elsewhere) still turns it down.
    QTest::keyPress(window->OpponentArea, Qt::Key_Space);
    ASSERT_TRUE(game.OppFaceUp);
    ASSERT_TRUE(TabTo(window->DeckBox));
    EXPECT_FALSE(game.OppFaceUp);
    EXPECT_TRUE(UnhandledErrors().empty());
}

// The frame over the card, the meld or the button the keyboard is on, where the eye finds it.
QRect Marked(MainForm& w) {
    QWidget* frame = w.Surface->findChild<QWidget*>(QStringLiteral("KeyboardFocusFrame"));
    return frame && frame->isVisible() ? frame->geometry() : QRect();
}

TEST_F(KeyboardGame, TheFocusIsSeenAndTheHandTheStatusBarAndF1AnswerKeys) {
    prefs.NoAnimation = true;
    Deal();
    for (int i = 0; i < 6000 && !(game.TurnOwner == SeatPlayer && game.PlayStatus == psMustTake && PlayerIdle()); ++i)
        WaitAMoment(5);
    ASSERT_EQ(game.PlayStatus, psMustTake);
    ASSERT_TRUE(TabTo(window->DeckBox));
    Key(Qt::Key_Return);
    for (int i = 0; i < 6000 && game.PlayStatus != psHoldsExtra; ++i) WaitAMoment(5);
    ASSERT_EQ(game.PlayStatus, psHoldsExtra);
    Activate();
    ASSERT_TRUE(TabTo(window->PlayerArea));
    // The frame marks the first card, then the next one to the right.
    Key(Qt::Key_Home);
    QList<PlaceItem> cards = PlaceItems(window->PlayerArea);
    ASSERT_GE(cards.size(), 10);
    const auto onTable = [&](const QRect& r) { return QRect(window->PlayerArea->mapTo(window->Surface, r.topLeft()), r.size()); };
    QRect frame = Marked(*window);
    EXPECT_TRUE(frame.contains(onTable(cards[0].rect))) << "frame " << frame.x() << "," << frame.width();
    Key(Qt::Key_Right);
    EXPECT_EQ(KeyboardItem(window->PlayerArea), 1);
    EXPECT_TRUE(Marked(*window).contains(onTable(cards[1].rect)));
    EXPECT_GT(Marked(*window).x(), frame.x());
    // A mouse press on the table hides the frame; the next key shows it again.
    QTest::mouseClick(window->PlayerArea, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(Marked(*window).isEmpty());
    Key(Qt::Key_Left);
    EXPECT_FALSE(Marked(*window).isEmpty());

    // Space selects the card and again deselects it; Ctrl+Right carries it one place along the hand.
    Key(Qt::Key_Home);
    const int first = game.PlayerHand[tableKeys.HandSlot];
    Key(Qt::Key_Space);
    EXPECT_EQ(game.HiliteCount, 1);
    Key(Qt::Key_Space);
    EXPECT_EQ(game.HiliteCount, 0);
    Key(Qt::Key_Right, Qt::ControlModifier);
    cards = PlaceItems(window->PlayerArea);
    EXPECT_EQ(cards[1].name, DescribeCard(first)) << cards[0].name.toStdString();
    EXPECT_EQ(KeyboardItem(window->PlayerArea), 1);

    // The status bar: the arrow keys go from button to button, each named by its tip; Space presses one.
    ASSERT_TRUE(TabTo(window->picStatusBar)) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none")
        << " enabled " << window->picStatusBar->isEnabled() << " visible " << window->picStatusBar->isVisible();
    const QList<PlaceItem> buttons = PlaceItems(window->picStatusBar);
    QStringList names;
    for (const PlaceItem& b : buttons) names << b.name;
    EXPECT_TRUE(names.contains(QStringLiteral("Stagger my cards"))) << names.join(" | ").toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Give me a hint!"))) << names.join(" | ").toStdString();
    Key(Qt::Key_Home);
    while (buttons[tableKeys.StatusItem].slot != 4 && tableKeys.StatusItem + 1 < buttons.size()) Key(Qt::Key_Right);
    EXPECT_EQ(statusbar.HilitedButton, 4) << "the button the keyboard is on is raised";
    const bool staggered = prefs.StaggerActive;
    Key(Qt::Key_Space);
    EXPECT_NE(prefs.StaggerActive, staggered);
    Key(Qt::Key_Space);
    EXPECT_EQ(prefs.StaggerActive, staggered);

    // F1 opens the help of the window in front: the table's page.
    Key(Qt::Key_F1);
    ASSERT_NE(CurrentHelpWindow(), nullptr);
    EXPECT_EQ(CurrentHelpWindow()->CurrentPage(), QStringLiteral("The_Table.htm"));
    CurrentHelpWindow()->close();
    Activate();

    // With discard protection the Menu key on a card opens the popup at that card, offering to discard it.
    prefs.ConfirmDiscard = true;
    ASSERT_TRUE(TabTo(window->PlayerArea));
    Key(Qt::Key_Home);
    const QRect card = PlaceItems(window->PlayerArea).front().rect;
    const int held = game.PlayerHeld;
    Key(Qt::Key_Menu);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(MenuItem(QStringLiteral("menuDiscard"))->text(),
              QStringLiteral("Discard ") + DescribeCard(game.PlayerHand[tableKeys.HandSlot]));
    // Beside the card (below it, or above where the screen ends).
    EXPECT_LT(std::abs(popup->x() - window->PlayerArea->mapToGlobal(card.center()).x()), card.width());
    popup->close();
    EXPECT_EQ(game.PlayerHeld, held);
    for (const ProgramError& e : UnhandledErrors())
        ADD_FAILURE() << e.location.toStdString() << ": " << e.description.toStdString();
}
