// What a screen reader reads of the real window started as Main starts it: every control's name, the toolbar's
// buttons by their tips, and the status bar's fields with their text as a turn goes on.
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/endroundstate.h"
#include "game/gamestate.h"
#include "game/moves/tableinputstate.h"
#include "game/seats.h"
#include "game/moves/mouseact.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/roundscore.h"
#include "game/scoring/scoring.h"
#include "game/scoring/scoringstate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/options.h"
#include "prefs/prefs.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "shell/startup.h"
#include "table/layout.h"
#include "table/panels.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/tablekeys.h"
#include "ui/tablekeysstate.h"
#include "game/cardcodes.h"

namespace {
QString NameOf(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QString();
}

// The texts of the status bar's fields as its children give them (its buttons, named, follow them).
QStringList StatusFields(QWidget* bar) {
    QStringList out;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar);
    if (!a) return out;
    bool buttons = false;
    for (int i = 0; i < a->childCount(); ++i) {
        QAccessibleInterface* c = a->child(i);
        if (!c) continue;
        EXPECT_EQ(c->parent(), a);
        EXPECT_EQ(a->indexOfChild(c), i);
        buttons = buttons || c->role() == QAccessible::Button;
        if (buttons) {
            EXPECT_EQ(c->role(), QAccessible::Button);
            EXPECT_FALSE(c->text(QAccessible::Name).isEmpty()) << i;
            continue;
        }
        EXPECT_EQ(c->role(), QAccessible::StaticText);
        out << c->text(QAccessible::Name);
    }
    return out;
}

class AccessibleNames : public ::testing::Test {
protected:
    void SetUp() override {
        ClearUnhandledErrors();
        SetMessageResponder([](const MessageRequest& r) {
            // The welcome's tutorial and rename offers are both skipped.
            if (r.title.startsWith(QStringLiteral("Welcome"))) return r.captions[0] == QStringLiteral("Skip") ? 1 : 2;
            return r.defaultButton;
        });
        layout.screenWidth = 1280;
        layout.screenHeight = 1024;
        IniWrite(QStringLiteral("Player"), QStringLiteral("EnableToolbar"), -1, -9999);
        window = std::make_unique<MainForm>();
        QObject::connect(window->Timer2, &QTimer::timeout, window.get(), [] { Timer2_Timer(); });
        Form_Load();
        for (int i = 0; i < 2000 && !shell.StartupComplete && !shell.ProgramEnded; ++i) WaitAMoment(5);
        ASSERT_TRUE(shell.StartupComplete);
    }
    void TearDown() override {
        window.reset();
        CloseMutex();
        SetMessageResponder(nullptr);
    }
    std::unique_ptr<MainForm> window;
};
}  // namespace

TEST_F(AccessibleNames, EveryControlHasANameAndTheStatusBarReadsAsATurnGoesOn) {
    // The table's boxes by their role.
    const struct {
        QWidget* box;
        const char* name;
    } boxes[] = {
        {window->DeckBox, "Stock"},          {window->DiscardArea, "Discard pile"},
        {window->PlayerArea, "Your hand"},   {window->OpponentArea, "Opponent's hand"},
        {window->MeldArea, "Melds"},         {window->Table, "Mat"},
        {window->picScoresheet, "Scoresheet"}, {window->picStatusBar, "Status bar"},
    };
    for (const auto& b : boxes) EXPECT_EQ(NameOf(b.box), b.name);
    // Every shown control of the window is named.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window.get()) || qobject_cast<QToolButton*>(w) || w->inherits("QToolBarSeparator"))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->role() == QAccessible::Separator || a->role() == QAccessible::MenuBar) continue;
        EXPECT_FALSE(NameOf(w).isEmpty()) << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    // The toolbar's buttons by their tips.
    int buttons = 0;
    for (QAction* action : window->Toolbar->actions()) {
        QWidget* button = window->Toolbar->widgetForAction(action);
        if (action->isSeparator() || !button || !action->isVisible()) continue;
        ++buttons;
        EXPECT_FALSE(action->toolTip().isEmpty()) << action->objectName().toStdString();
        EXPECT_EQ(NameOf(button), action->toolTip()) << action->objectName().toStdString();
    }
    EXPECT_GT(buttons, 10);

    // The status bar: waiting for the deal, then the player's turn with its counters.
    QStringList fields = StatusFields(window->picStatusBar);
    EXPECT_TRUE(fields.contains(QStringLiteral("Deal"))) << fields.join(" | ").toStdString();
    // The Deal button pressed and released as a person does.
    const int x = statusbar.ButtonsLeft + 10, y = statusbar.ButtonSize / 2;
    StatusBarMouseDown(1, 0, x, y);
    StatusBarMouseUp(1, 0, x, y);
    for (int i = 0; i < 400 && game.PlayStatus != psMustTake && game.PlayStatus != psHoldsExtra; ++i) WaitAMoment(5);
    fields = StatusFields(window->picStatusBar);
    EXPECT_TRUE(fields.contains(QStringLiteral("Stock:31")) || fields.contains(QStringLiteral("Stock:32")))
        << fields.join(" | ").toStdString();
    EXPECT_TRUE(fields.contains(QStringLiteral("Turn:1"))) << fields.join(" | ").toStdString();
    if (!statusField.StatusText.isEmpty()) {
        EXPECT_TRUE(fields.contains(statusField.StatusText.trimmed())) << fields.join(" | ").toStdString();
    }
    EXPECT_FALSE(fields.contains(QStringLiteral("Deal")));
}

// The card places as a screen reader reads them in the window itself: the hand's cards, the pile's top card, the
// stock's count, a selection, the card the keyboard is on (the changes they tell, a take among them: tests/ui/atspi).
namespace {
QStringList ChildNames(QWidget* place) {
    QStringList out;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(place);
    for (int i = 0; a && i < a->childCount(); ++i) out << a->child(i)->text(QAccessible::Name);
    return out;
}
}  // namespace

TEST_F(AccessibleNames, TheCardPlacesDescribeTheirCardsAsTheGameGoesOn) {
    const int x = statusbar.ButtonsLeft + 10, y = statusbar.ButtonSize / 2;
    emit window->picStatusBar->MouseDown(1, 0, x, y);  // through the window's handlers, as a person clicks
    emit window->picStatusBar->MouseUp(1, 0, x, y);
    // The player's turn (after the computer's first, when it starts), on a loaded machine too.
    for (int i = 0; i < 6000 && !(game.TurnOwner == SeatPlayer && game.PlayStatus == psMustTake); ++i) WaitAMoment(5);
    ASSERT_EQ(game.PlayStatus, psMustTake) << "the player's turn did not come";
    // The hand: each card a list item, the description all of them in their order.
    QStringList hand;
    for (int s = 1; s <= game.PlayerSlots; ++s)
        if (game.PlayerHand[s] != EmptySlot) hand << DescribeCard(game.PlayerHand[s]);
    EXPECT_EQ(ChildNames(window->PlayerArea), hand);
    QAccessibleInterface* handReader = QAccessible::queryAccessibleInterface(window->PlayerArea);
    EXPECT_EQ(handReader->role(), QAccessible::List);
    EXPECT_EQ(handReader->text(QAccessible::Description), hand.join(QStringLiteral(", ")));
    EXPECT_EQ(handReader->child(0)->role(), QAccessible::ListItem);
    // The pile's top card and the stock's count.
    QAccessibleInterface* pile = QAccessible::queryAccessibleInterface(window->DiscardArea);
    ASSERT_GT(game.DiscardTop, 0);
    EXPECT_TRUE(pile->text(QAccessible::Description).startsWith(DescribeCard(game.DiscardPile[game.DiscardTop])));
    QAccessibleInterface* stock = QAccessible::queryAccessibleInterface(window->DeckBox);
    EXPECT_EQ(stock->text(QAccessible::Name), QStringLiteral("Stock"));
    EXPECT_EQ(stock->text(QAccessible::Description), QStringLiteral("%1 cards").arg(game.StockPtr));
    // A selection shows in the item's state and the description.
    game.PlayerHiliteFlags[1] = true;
    game.HiliteCount = 1;
    EXPECT_TRUE(handReader->child(0)->state().selected);
    EXPECT_FALSE(handReader->child(1)->state().selected);
    EXPECT_EQ(handReader->text(QAccessible::Description).section(QStringLiteral(", "), 0, 0),
              hand.front() + QStringLiteral(" (selected)"));
    game.PlayerHiliteFlags[1] = false;
    game.HiliteCount = 0;
    // The keyboard on the hand: the card it is on is the focused child.
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    window->PlayerArea->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->PlayerArea, Qt::Key_Home);
    QTest::keyClick(window->PlayerArea, Qt::Key_Right);
    EXPECT_TRUE(handReader->child(1)->state().focused);
    EXPECT_FALSE(handReader->child(0)->state().focused);
}

// The scoresheet as a screen reader reads it: each round by its winner, its points and what made it, the way the
// rounds view marks it, then the running scores; a new round is told as a change of its description.
TEST_F(AccessibleNames, TheScoresheetReadsEachRoundByWhatMadeItAndTellsANewOne) {
    prefs.ScoresheetNames = false;
    prefs.ScoresheetYouMe = false;
    prefs.DoubleSpade = true;  // a doubled round of an older game shows as its boxes
    game.GameNo = 2;
    endround.PlayerGamesWon = 1;
    endround.OppGamesWon = 0;
    scoring.RoundCount = 0;
    QAccessibleInterface* sheet = QAccessible::queryAccessibleInterface(window->picScoresheet);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->text(QAccessible::Name), QStringLiteral("Scoresheet"));
    struct Round {
        int knocker, playerDeadwood, oppDeadwood;
        bool doubled, doublingKnown;
        const char* reads;
    };
    const Round rounds[] = {
        {SeatPlayer, 3, 20, false, true, " Round 1: Me 17."},
        {SeatPlayer, 8, 7, false, true, " Round 2: You 11, undercut."},
        {SeatOpponent, 2, 0, false, true, " Round 3: You 12, gin."},
        {SeatOpponent, 0, 6, false, true, " Round 4: Me 16, gin off."},
        {SeatPlayer, 3, 2, true, true, " Round 5: You 22, undercut, doubled."},
        {SeatPlayer, 0, 10, false, false, " Round 6: Me 20, 2 boxes."},  // read back: a gin or a doubled undercut
        {SeatOpponent, 12, 4, true, true, " Round 7: You 16, doubled."},
    };
    QString reads = QStringLiteral("Game 2, games won 1 - 0.");
    for (const Round& r : rounds) {
        RoundScoreInput in;
        in.Knocker = r.knocker;
        in.PlayerDeadwood = r.playerDeadwood;
        in.OppDeadwood = r.oppDeadwood;
        in.Doubled = r.doubled;
        in.GinBonusPoints = in.UndercutBonusPoints = in.GinOffBonusPoints = 10;
        const RoundScoreResult result = ScoreRound(in);
        ASSERT_TRUE(AddRoundToScoreboard(result.PlayerValue, result.OppValue));
        scoring.RoundsTable[scoring.RoundCount].DoublingKnown = r.doublingKnown;
        scoring.RoundsTable[scoring.RoundCount].Doubled = r.doubled;
        reads += QString::fromLatin1(r.reads);
    }
    const int told = tableKeys.changesTold;
    RedrawScoresheet(selNormal);
    for (int i = 0; i < 2000 && tableKeys.changesTold == told; ++i) WaitAMoment(5);
    EXPECT_GT(tableKeys.changesTold, told) << "the redrawn sheet told no change";
    EXPECT_EQ(sheet->text(QAccessible::Description).toStdString(),
              (reads + QStringLiteral(" Score: Me 53, You 61.")).toStdString());
    // The headings by name: a name is read as it stands, whatever it holds.
    const QString kept = players.PlayerName;
    players.PlayerName = QStringLiteral("Ann %2");
    prefs.ScoresheetNames = true;
    const QString named = sheet->text(QAccessible::Description);
    players.PlayerName = kept;
    EXPECT_TRUE(named.contains(QStringLiteral(" Round 1: Ann %2 17.")) && named.contains(QStringLiteral(" Score: Ann %2 53, ")))
        << named.toStdString();
}
