// Whole games in the real main window against the computer, played through the mouse alone: the window as
// start-up lays it out, a small player that presses, drags and clicks on the boxes where they are drawn, the
// Round Score dialog's OK and the Deal button clicked as a person clicks them, every card in one place after
// every event. TAVOLINE_TEST_SHOTS=folder saves pictures of the table at a few moments.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "game/cardcodes.h"
#include "game/cardctrl.h"
#include "game/gamestate.h"
#include "game/roundscoreform.h"
#include "game/seats.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/startup.h"
#include "support/fixtures.h"
#include "table/cards/carddispstate.h"
#include "table/layoutstate.h"
#include "table/statusbarstate.h"
#include "ui/mainwindow.h"
#include "game/moves/tableinputstate.h"
#include "ginplayer.h"

namespace {

using namespace gin;

// ---- The player at the window ----

struct Setting {
    const char* name;
    int skill;      // 2 Standard, 5 Master
    int cardIndex;  // 1..4
    bool animation;
    double seed;  // the seed clock's start: the shuffles and the computer's choices of this game
};

class WholeGame : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override {
        ClearUnhandledErrors();
        shots = qEnvironmentVariable("TAVOLINE_TEST_SHOTS");
        if (!shots.isEmpty()) QDir().mkpath(shots);
        SetMessageResponder([this](const MessageRequest& r) { return Answer(r); });
        SetMsClock([this] { return clock += 25; });
        seed = GetParam().seed;
        SetSeedClock([this] { return seed += 17.25; });
    }
    void TearDown() override {
        nested.reset();
        window.reset();
        CloseMutex();
        SetMsClock(nullptr);
        SetSeedClock({});
        SetMessageResponder(nullptr);
    }

    // Start-up as Main runs it, on a screen large enough for the card size asked for.
    void Launch(int cardIndex) {
        layout.screenWidth = 1280;
        layout.screenHeight = 1024;
        IniWrite(QStringLiteral("Player"), QStringLiteral("Resolution"), 768, -9999);
        IniWrite(QStringLiteral("Player"), QStringLiteral("CardSize"), cardIndex, -9999);
        window = std::make_unique<MainForm>();
        QObject::connect(window->Timer2, &QTimer::timeout, window.get(), [] { Timer2_Timer(); });
        Form_Load();
        for (int i = 0; i < 2000 && !shell.StartupComplete && !shell.ProgramEnded; ++i) WaitAMoment(5);
        // What happens inside a press or a release that waits: the Round Score dialog and the Deal button.
        nested = std::make_unique<QTimer>();
        nested->setInterval(0);
        QObject::connect(nested.get(), &QTimer::timeout, [this] {
            if (depth > 0) ActInside();
        });
        nested->start();
    }

    int Answer(const MessageRequest& r) {
        boxes.append(r.title + QStringLiteral(": ") + QString(r.text).replace('\n', ' ').simplified());
        if (r.title.startsWith(QStringLiteral("END OF GAME"))) {
            ++gamesEnded;
            return 1;  // "Play Another?" Yes
        }
        if (r.title.startsWith(QStringLiteral("Welcome"))) return r.captions[0] == QStringLiteral("Skip") ? 1 : 2;
        return r.defaultButton;
    }

    // ---- Mouse events on the window, at the points where the boxes are ----
    QPoint At(QWidget* box, double x, double y) const {
        return box->mapTo(window.get(), QPoint(static_cast<int>(x), static_cast<int>(y)));
    }
    void Check(int carried = 0) {
        if (game.PlayStatus == psMustTake || game.PlayStatus == psHoldsExtra || game.PlayStatus == psOpponentsTurn) {
            ASSERT_TRUE(fx::EveryCardOnce(carried)) << "after " << last.toStdString();
        }
    }
    struct Depth {
        explicit Depth(int& d) : d(d) { ++d; }
        ~Depth() { --d; }
        int& d;
    };
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        Depth in(depth);
        QTest::mousePress(window->windowHandle(), b, Qt::NoModifier, p);
        Check(carried);
    }
    void MoveTo(QPoint p) {
        Depth in(depth);
        QTest::mouseMove(window->windowHandle(), p);
        Check(carried);
    }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        Depth in(depth);
        QTest::mouseRelease(window->windowHandle(), b, Qt::NoModifier, p);
        carried = 0;
        Check();
    }
    void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        MoveTo(p);
        Press(p, b);
        Release(p, b);
    }
    void Drag(QPoint from, QPoint to) {
        MoveTo(from);
        Press(from);
        const QPoint step = (to - from) / 4;
        MoveTo(from + QPoint(8, 8));
        for (int i = 1; i <= 3; ++i) MoveTo(from + step * i);
        MoveTo(to);
        Release(to);
    }

    // Points of the table.
    QPoint SlotPoint(int slot) const {
        const double w = std::min(carddisp.PlayerSpacing, layout.CardWidth);
        return At(window->PlayerArea, carddisp.PlayerLeft + (slot - 1) * carddisp.PlayerSpacing + w / 2,
                  layout.CardHeight / 2.0);
    }
    QPoint StockPoint() const { return At(window->DeckBox, layout.CardWidth / 2.0, layout.CardHeight / 2.0); }
    QPoint PileTopPoint() const {
        return At(window->DiscardArea, (game.DiscardTop - 1) * carddisp.DiscardSpread + 6, layout.CardHeight / 2.0);
    }
    QPoint PileDropPoint() const {
        return At(window->DiscardArea, std::max(0, game.DiscardTop - 1) * carddisp.DiscardSpread + layout.CardWidth / 2.0,
                  layout.CardHeight / 2.0);
    }
    QPoint MeldPoint(int meld) const {
        return At(window->MeldArea, (meld - 1) * carddisp.MeldSpacing + 4, 4);
    }
    // A point of the green table that no box covers, right of the melds.
    QPoint FreeTablePoint() const {
        const QRect t(At(window->Table, 0, 0), window->Table->size());
        for (int x = t.right() - 10; x > t.left(); x -= 7) {
            const QPoint p(x, t.top() + t.height() * 2 / 3);
            if (window->childAt(p) == window->Table) return p;
        }
        ADD_FAILURE() << "no free place on the table";
        return t.center();
    }
    QPoint DealButtonPoint() const {
        return At(window->picStatusBar, statusbar.ButtonsLeft + 3 * (statusbar.ButtonSize + 2),
                  3 + statusbar.ButtonSize / 2.0);
    }


    // Inside a press or a release that waits: the dialog's OK and the Deal button, as a person clicks them.
    void ActInside() {
        if (answering) return;
        if (auto* form = qobject_cast<RoundScoreForm*>(QApplication::activeModalWidget())) {
            if (!form->isVisible()) return;
            Depth in(depth);
            ScopedFlag once(answering, true);
            ++roundsScored;
            Check();
            Shot(QStringLiteral("roundscore"), form);
            const QPoint ok = form->Command1->mapTo(form, form->Command1->rect().center());
            last = QStringLiteral("the Round Score dialog's OK");
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, ok);
            return;
        }
        if (game.StartButtonArmed && game.StartButtonState && PlayerIdle()) {
            last = QStringLiteral("the Deal button, between rounds");
            Click(DealButtonPoint());
        }
    }

    // One decision of the player and the gestures that carry it out; false when the game does not wait for it.
    bool Act() {
        if (!PlayerIdle()) return false;
        if (game.StartButtonArmed) {
            last = QStringLiteral("the Deal button");
            Click(DealButtonPoint());
            return true;
        }
        if (game.TurnOwner != SeatPlayer) return false;
        ++gestures;
        const bool byDrag = gestures % 2 == 0;
        const Move move = player.Next(PlayerCards());
        switch (move.kind) {
            case Move::None:
                return false;
            case Move::TakePile:
                if (byDrag) {
                    last = QStringLiteral("a drag of the pile's top card into the hand");
                    carried = move.cards.front();
                    Drag(PileTopPoint(), SlotPoint(std::max(1, game.PlayerSlots / 2)));
                } else {
                    last = QStringLiteral("a click on the pile");
                    Click(PileTopPoint());
                }
                return true;
            case Move::TakeStock:
                if (byDrag) {
                    last = QStringLiteral("a drag of the stock card into the hand");
                    Drag(StockPoint(), SlotPoint(2));
                } else {
                    last = QStringLiteral("a click on the stock");
                    Click(StockPoint());
                }
                return true;
            case Move::LayMeld:
                LayMeld(move.cards);
                return true;
            case Move::LayOff:
                last = QStringLiteral("a lay-off");
                Click(SlotPoint(SlotOf(move.cards.front())));
                Click(MeldPoint(move.meld));
                ++layoffs;
                return true;
            case Move::EndLayOffs:
                last = QStringLiteral("a tap on the table to end the lay-offs");
                ClearSelection();
                Click(FreeTablePoint());
                return true;
            case Move::Discard:
                break;
        }
        ClearSelection();
        const int slot = SlotOf(move.cards.front());
        if (byDrag) {
            last = QStringLiteral("a drag of a card onto the pile");
            Drag(SlotPoint(slot), PileDropPoint());
        } else {
            last = QStringLiteral("a right-click discard");
            Click(SlotPoint(slot), Qt::RightButton);
        }
        return true;
    }

    void ClearSelection() {
        for (int s = 1; s <= game.PlayerSlots; ++s)
            if (game.PlayerHiliteFlags[s] && game.PlayerHand[s] != EmptySlot) Click(SlotPoint(s));
    }
    // Selects the meld's cards by clicks, then drops it on the table: by a drag of one of them or a click.
    void LayMeld(const Hand& meld) {
        ClearSelection();
        for (int c : meld) {
            last = QStringLiteral("a click selecting a meld card");
            Click(SlotPoint(SlotOf(c)));
        }
        if (++melds % 2 == 0) {
            last = QStringLiteral("a drag of a selected card onto the table");
            Drag(SlotPoint(SlotOf(meld.front())), FreeTablePoint());
        } else {
            last = QStringLiteral("a click on the table with the meld selected");
            Click(FreeTablePoint());
        }
        if (melds == 1) Shot(QStringLiteral("meld"), nullptr);
    }

    void Shot(const QString& name, QWidget* dialog) {
        if (shots.isEmpty()) return;
        const QString file = shots + QStringLiteral("/%1-%2.png").arg(QString::fromLatin1(GetParam().name), name);
        if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
            // The screen as a person sees it, once the window system has drawn the dialog.
            if (dialog && QTest::qWaitForWindowExposed(dialog)) QTest::qWait(100);
            QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        }
        else
            (dialog ? dialog : static_cast<QWidget*>(window.get()))->grab().save(file);
    }

    std::unique_ptr<MainForm> window;
    std::unique_ptr<QTimer> nested;
    qint64 clock = 1000000;
    double seed = 0;
    int depth = 0;
    bool answering = false;  // the dialog is being answered (a wait for its picture spins the loop)
    int carried = 0;
    Player player;
    int gestures = 0, melds = 0, layoffs = 0, roundsScored = 0, gamesEnded = 0;
    QString last = QStringLiteral("the start");
    QString shots;
    QStringList boxes;
};

TEST_P(WholeGame, SeveralRoundsByMouseAlone) {
    const Setting& s = GetParam();
    Launch(s.cardIndex);
    ASSERT_TRUE(shell.StartupComplete);
    ASSERT_TRUE(game.StartButtonArmed);
    prefs.OpponentSkill = s.skill;
    prefs.NoAnimation = !s.animation;
    prefs.PointsPerGame = 30;  // short games, so that one ends within the rounds played
    ASSERT_EQ(layout.CardWidth, kCardCellWidth[s.cardIndex] - 1);
    Shot(QStringLiteral("start"), nullptr);

    int idle = 0, stalled = 0;
    QString previous;
    QStringList recent;
    bool dealtShot = false;
    for (int step = 0; step < 3000; ++step) {
        if (roundsScored >= 4 && gamesEnded >= 1 && game.PlayStatus == psMustTake) break;
        if (Act()) {
            // A gesture that changes nothing, again and again, is a player the game no longer answers.
            const QString now = QStringLiteral("status %1, turn %2, round %3, held %4, pile %5, melds %6, stock %7, "
                                               "selected %8, knocker %9, refusal %10")
                                    .arg(game.PlayStatus).arg(game.TurnNo).arg(game.RoundNo).arg(game.PlayerHeld)
                                    .arg(game.DiscardTop).arg(game.MeldCount).arg(game.StockPtr).arg(game.HiliteCount)
                                    .arg(game.Knocker).arg(message.LastErrorCode);
            recent.append(last + QStringLiteral(" -> ") + now);
            if (recent.size() > 12) recent.removeFirst();
            stalled = now == previous ? stalled + 1 : 0;
            previous = now;
            ASSERT_LT(stalled, 8) << "no progress: " << recent.join(QStringLiteral("\n")).toStdString() << "\nhand "
                                  << fx::PlayerHandText() << ", melds " << fx::MeldsText() << ", pile "
                                  << fx::PileText() << "\nboxes: " << boxes.join(QStringLiteral(" / ")).toStdString();
            idle = 0;
            if (!dealtShot && game.PlayStatus == psMustTake) {
                dealtShot = true;
                Shot(QStringLiteral("dealt"), nullptr);
            }
        } else {
            QCoreApplication::processEvents();
            ASSERT_LT(++idle, 5000) << "the game waits for nothing the player can do after " << last.toStdString()
                                    << "; status " << game.PlayStatus << ", boxes: "
                                    << boxes.join(QStringLiteral(" / ")).toStdString();
        }
        if (HasFailure()) return;
    }
    Shot(QStringLiteral("end"), nullptr);
    EXPECT_GE(roundsScored, 4) << boxes.join(QStringLiteral(" / ")).toStdString();
    EXPECT_GE(gamesEnded, 1);
    EXPECT_GT(melds, 0);
    EXPECT_EQ(layout.CardWidth, kCardCellWidth[s.cardIndex] - 1);
    for (const ProgramError& e : UnhandledErrors())
        ADD_FAILURE() << e.location.toStdString() << ": " << e.description.toStdString();
}

INSTANTIATE_TEST_SUITE_P(AgainstTheComputer, WholeGame,
                         ::testing::Values(Setting{"Standard", 2, 2, false, 4100.5}, Setting{"Master", 5, 3, false, 733.25},
                                           Setting{"StandardAnimated", 2, 3, true, 91.75},
                                           Setting{"MasterAnimated", 5, 2, true, 2600.5}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
