// The busy gate on the real window while a computer turn or a deal waits in the event loop: every entry point
// that the game refuses then is tried from inside the wait.
#include <QTimer>

#include "game/ai/oppnent.h"
#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "shell/busygate.h"
#include "support/fixtures.h"
#include "windowfixture.h"

namespace {

class BusyWaits : public WindowTest {
protected:
    // What the entry points did when tried inside the wait.
    struct Inside {
        bool ran = false;
        bool inhibited = false, inDoEvents = false;
        bool menuBusy = false, helpBusy = false, guardRefused = false, toolbar = true, popup = true;
        int deckPresses = 0, statusPresses = 0;
        int bells = 0;
        QString message;
    };

    // Tries every entry point at the first event-loop pass of whatever runs next.
    void TryEveryEntryPointInsideTheWait() {
        QTimer::singleShot(0, [this] {
            if (inside.ran) return;
            inside.ran = true;
            inside.inhibited = tableInput.MouseInhibited;
            inside.inDoEvents = general.InDoEvents;
            const int bells = sound.bellsRung;
            mouseAct = {};
            Click(window->DeckBox, Qt::LeftButton);                 // the stock
            Click(window->picStatusBar, Qt::LeftButton, 700, 10);  // a status-bar button
            inside.deckPresses = static_cast<int>(Calls("DeckMouseDown").size());
            inside.statusPresses = static_cast<int>(Calls("StatusBarMouseDown").size());
            inside.menuBusy = MenuBusyRule();        // a menu opened now
            inside.helpBusy = HelpMenuBusyRule();
            menus.MenuBusy = inside.menuBusy;
            inside.guardRefused = MenuCommandRefused();  // and a guarded command chosen in it
            inside.toolbar = ToolbarClickAllowed(QStringLiteral("New Game"));
            inside.popup = PopupMenuAllowed();
            inside.bells = sound.bellsRung - bells;
            inside.message = statusField.StatusMessage;
        });
    }

    // The opponent's turn at skill 3 with its pauses on: it takes, thinks and discards.
    void OpponentToPlay() {
        fx::SetOppHand("2C 5D 8H JS KC 3S 6H 9D QC 4H");
        fx::SetPlayerHand("AS 2S 3S 7H 8H 9H KD TC 4C 5C");
        fx::SetPile("7S");
        fx::SetStock("AD 2D 3D 4D 6D 7D");
        game.StockSize = 52;
        game.RoundIdle = false;
        game.TurnNo = 3;
        game.KnockLevel = 10;
        game.TookDiscard = 0;
        game.UpcardOffer = 999;
        game.TurnOwner = SeatOpponent;
        game.PlayStatus = psOpponentsTurn;
        prefs.OpponentSkill = 3;
        prefs.NoAnimation = true;
        prefs.NoTurnSave = true;
        SetSeedClock([] { return 1234.5; });
    }

    Inside inside;
};

TEST_F(BusyWaits, EveryEntryPointIsRefusedWhileTheComputersTurnWaits) {
    OpponentToPlay();
    const int held = game.PlayerHeld;
    TryEveryEntryPointInsideTheWait();
    OpponentsTurn();
    ASSERT_TRUE(inside.ran) << "the turn never spun the event loop";
    EXPECT_TRUE(inside.inhibited);
    EXPECT_EQ(inside.deckPresses, 0);    // no draw for the player inside the opponent's turn
    EXPECT_EQ(inside.statusPresses, 0);  // nor a status-bar action
    // The turn's waits spin the loop through GoDoEvents: inside its pass the press is refused silently.
    EXPECT_TRUE(inside.inDoEvents);
    EXPECT_EQ(inside.message, "");
    EXPECT_TRUE(inside.menuBusy);
    EXPECT_TRUE(inside.helpBusy);  // table input is blocked outside automatic play
    EXPECT_TRUE(inside.guardRefused);
    EXPECT_FALSE(inside.toolbar);
    EXPECT_FALSE(inside.popup);
    EXPECT_GE(inside.bells, 1);
    // The turn went on and handed back; the flags it held are given back.
    EXPECT_EQ(game.PlayStatus, psMustTake);
    EXPECT_EQ(game.TurnOwner, SeatPlayer);
    EXPECT_EQ(game.PlayerHeld, held);
    EXPECT_FALSE(tableInput.MouseInhibited);
    EXPECT_FALSE(tableInput.ActionBusy);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(BusyWaits, EveryEntryPointIsRefusedWhileADealWaits) {
    SetOpponentTurnStandIn([] {});
    SetSeedClock([] { return 2000.75; });
    prefs.NoTurnSave = true;
    prefs.NoAnimation = true;  // the deal still pauses between cards
    game.DealStarted = true;
    game.GameStarter = game.RoundStarter = SeatPlayer;
    TryEveryEntryPointInsideTheWait();
    NewDeal();
    ASSERT_TRUE(inside.ran) << "the deal never spun the event loop";
    EXPECT_TRUE(inside.inhibited);
    EXPECT_EQ(inside.deckPresses, 0);
    EXPECT_EQ(inside.statusPresses, 0);
    EXPECT_TRUE(inside.message.isEmpty());  // not the opponent's turn: the bell alone
    EXPECT_GE(inside.bells, 1);
    EXPECT_TRUE(inside.menuBusy);
    EXPECT_TRUE(inside.guardRefused);
    EXPECT_FALSE(inside.toolbar);
    EXPECT_FALSE(inside.popup);
    // The deal finished: ten cards each and the player to play.
    EXPECT_EQ(game.OppHeld, 10);
    EXPECT_TRUE(game.PlayStatus == psMustTake || game.PlayStatus == psHoldsExtra);
    EXPECT_TRUE(UnhandledErrors().empty());
}

}  // namespace
