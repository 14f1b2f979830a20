/*
 * Saves and restores a fixed card game, both as raw snapshot words and through UndoPlayer, and
 * compares the state before and after. BackupGameStatus does both jobs, chosen by its second
 * argument: 1 saves the turn's start, 2 the state before an action, while 3 and 4 bring back the
 * turn's start and the latest saved action. UndoPlayer(undo.UndoCount) takes back the last action
 * and UndoPlayer(0) the whole turn. The state lives in globals such as game, undo and moves, so
 * each test begins with Start().
 */
#include <gtest/gtest.h>

#include "game/ai/autoplay.h"
#include "game/ai/oppnent.h"
#include "game/moves/moves.h"
#include "game/undo.h"
#include "online/link.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "support/fixtures.h"
#include "table/cards/carddispstate.h"
#include "table/statusbar.h"
#include "table/cards/meldmat.h"

namespace {
// Eleven cards, ten cards and one on the pile make 22, which puts StockPtr at 23. The hand opens
// with two runs of three, so LayMeld(1, 3) and LayMeld(4, 3) each find one.
void Start() {
    ResetProgramState();
    fx::SetPlayerHand("AS 2S 3S 7H 8H 9H KD KC 4C 5D QH");
    fx::SetOppHand("2D 3D 4D 6C 6H 6S JS JD 9C TC");
    fx::SetPile("TH");
    game.StockPtr = 23;
    game.PlayStatus = 3;
    game.TookDiscard = 1;
}

// Lays the player's first n held cards as a new meld.
void LayMeld(int first, int n) {
    // The save must come before the first change: undoing this action then also takes back the
    // gaps, the points and the knocker set below.
    BackupGameStatus(SeatPlayer, 2);
    MeldRecord& m = game.MeldTable[++game.MeldCount];
    m.Kind = MeldRun;
    m.Suit = 3;
    m.Count = n;
    m.High = 3;
    m.Low = 1;
    for (int c = 1; c <= n; ++c) {
        m.Cards[c] = game.PlayerHand[first + c - 1];
        // The slot is emptied but not closed up, so later cards keep their numbers and a second
        // meld can still start at slot 4.
        game.PlayerHand[first + c - 1] = EmptySlot;
    }
    // Gaps and held cards move in step and keep their sum: after one meld of three, 3 gaps and 8
    // held still make 11 slots.
    game.PlayerGaps += n;
    game.PlayerHeld -= n;
    game.PlayerMeldedPoints += 6;
    game.Knocker = SeatPlayer;
}
}  // namespace

TEST(UndoSnapshots, SaveAndRestoreRoundTripExactly) {
    Start();
    LayMeld(1, 3);
    game.KnockMeldCount = 1;
    game.TakenDiscard = 101;
    game.TakenPileIndex = 2;
    game.ImpasseCount = 3;
    SnapshotExtras e{5, 300, 4, 2};
    const UndoSnapshot s = SaveSnapshot(game, SeatPlayer, e);
    EXPECT_EQ(s[61], 4);   // one past the three packed cards
    EXPECT_EQ(s[63], 3);   // meld 1's count
    EXPECT_EQ(s[83], 1);
    EXPECT_EQ(s[157], 11);
    EXPECT_EQ(s[159], 5);
    EXPECT_EQ(s[248], 300);
    EXPECT_EQ(s[254], 4);
    EXPECT_EQ(s[258], 101);
    const GameState saved = game;

    // Spoils the state after the save, so that the values checked below can only come from the
    // snapshot or from the restore itself.
    game.PlayerHand[5] = 999;
    game.MeldCount = 0;
    game.StockPtr = 30;
    game.PlayStatus = 5;
    game.PlayerHiliteFlags[2] = true;
    game.HiliteCount = 1;
    SnapshotExtras back;
    RestoreSnapshot(game, s, SeatPlayer, back);
    EXPECT_TRUE(game.PlayerHand == saved.PlayerHand);
    EXPECT_TRUE(game.MeldTable == saved.MeldTable);
    EXPECT_EQ(game.MeldCount, 1);
    EXPECT_EQ(game.StockPtr, 23);
    EXPECT_EQ(game.PlayStatus, 3);
    EXPECT_EQ(game.PlayerHeld, 8);
    EXPECT_EQ(game.HiliteCount, 0);
    EXPECT_FALSE(game.PlayerHiliteFlags[2]);
    EXPECT_EQ(back.SplitSlot, 5);
    EXPECT_EQ(back.MeldAreaWidth, 300);
    EXPECT_EQ(back.TurnActionCount, 4);
    EXPECT_EQ(back.ScenarioLength, 2);
    // Saving the restored game with the extras read back must give the same words, which also
    // covers fields not checked one by one above.
    EXPECT_EQ(SaveSnapshot(game, SeatPlayer, back), s);
}

TEST(UndoSnapshots, OpponentSideKeepsThePlayersValues) {
    Start();
    BackupGameStatus(SeatOpponent, 1);
    const GameState before = game;
    game.OppHand[1] = EmptySlot;
    game.OppGaps = 1;
    game.OppHeld = 9;
    // Differs from the value at the time of the save and must survive the restore, unlike the
    // opponent's hand.
    game.TakenPileIndex = 7;
    game.PlayerHand[1] = EmptySlot;
    BackupGameStatus(SeatOpponent, 3);
    EXPECT_TRUE(game.OppHand == before.OppHand);
    EXPECT_EQ(game.OppHeld, 10);
    EXPECT_EQ(game.TakenPileIndex, 7);      // a player-only word
    EXPECT_EQ(game.PlayerHand[1], EmptySlot);  // the player's hand is not part of it
}

// A snapshot written over a held one keeps nothing of it; one that cannot be written leaves it as it was.
TEST(UndoSnapshots, ASnapshotTakenOverAnotherKeepsNothingOfIt) {
    Start();
    LayMeld(1, 3);
    const SnapshotExtras e{5, 300, 4, 2};
    UndoSnapshot held;
    // The filler shows up any word the save leaves unwritten: a 77 left behind would differ from
    // the fresh snapshot.
    held.Fill(77);
    SaveSnapshotInto(held, game, SeatOpponent, e);
    EXPECT_EQ(held, SaveSnapshot(game, SeatOpponent, e));

    game.MeldCount = 13;  // 65 cards on the table: more than a snapshot packs
    for (int m = 1; m <= game.MeldCount; ++m) game.MeldTable[m].Count = 5;
    const UndoSnapshot before = held;
    // The call has to fail before it touches its target, so a caller keeps the earlier snapshot
    // whole.
    EXPECT_ANY_THROW(SaveSnapshotInto(held, game, SeatOpponent, e));
    EXPECT_EQ(held, before);
}

TEST(UndoSnapshots, StackGrowsAndStopsAtThirty) {
    Start();
    BackupGameStatus(SeatPlayer, 1);
    // The turn's start and five actions fill six entries; the sixth action makes the stack 12
    // long, and after the twelfth it is 18.
    for (int i = 1; i <= 5; ++i) BackupGameStatus(SeatPlayer, 2);
    EXPECT_EQ(undo.UndoStack.size(), 6u);
    BackupGameStatus(SeatPlayer, 2);
    EXPECT_EQ(undo.UndoStack.size(), 12u);
    for (int i = 7; i <= 12; ++i) BackupGameStatus(SeatPlayer, 2);
    EXPECT_EQ(undo.UndoStack.size(), 18u);

    Start();
    BackupGameStatus(SeatPlayer, 1);
    for (int i = 1; i <= 31; ++i) {
        // The number marks each saved state, so the restore below shows which save was kept.
        game.PlayerMeldedPoints = i;  // the state before action i
        BackupGameStatus(SeatPlayer, 2);
    }
    // The turn's start is not counted, and the 31st action adds no entry. The newest entry
    // therefore still holds the 30 points from before action 30.
    EXPECT_EQ(undo.UndoCount, 30);
    game.PlayerMeldedPoints = 99;
    BackupGameStatus(SeatPlayer, 4);
    EXPECT_EQ(game.PlayerMeldedPoints, 30);  // the 30th and 31st go back together
    EXPECT_EQ(undo.UndoCount, 29);
}

TEST(UndoPlayer, LastActionAfterADrawEndsTheUndo) {
    Start();
    moves.TurnActions[1][0] = actTakeStock;
    BackupGameStatus(SeatPlayer, 1);
    // Switched on first, so that finding it off at the end shows that UndoPlayer did it.
    SetCanUndo(true);
    const GameState base = game;
    LayMeld(1, 3);
    UndoPlayer(undo.UndoCount);
    EXPECT_EQ(undo.UndoCount, 0);
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(game.Knocker, SeatNone);
    EXPECT_TRUE(game.PlayerHand == base.PlayerHand);
    EXPECT_FALSE(statusbar.CanUndo);
}

TEST(UndoPlayer, AfterAPileTakeTheTurnUndoGivesThePileCardBack) {
    Start();
    // The snapshot is taken before the take from the pile.
    game.PlayerSlots = 10;
    // The queen in slot 11 is not counted yet: the turn's start has ten cards, with the queen on
    // top of the pile.
    game.PlayerHeld = 10;
    game.PlayStatus = 2;
    game.DiscardPile[2] = fx::Card("QH");
    game.DiscardTop = 2;
    moves.TurnActions[1][0] = actTakeDiscard;
    BackupGameStatus(SeatPlayer, 1);
    SetCanUndo(true);
    game.PlayerHand[11] = game.DiscardPile[2] + 2;
    game.PlayerSlots = game.PlayerHeld = 11;
    game.DiscardTop = 1;
    game.PlayStatus = 3;
    LayMeld(1, 3);
    LayMeld(4, 3);
    // UndoCount is 2 here, so only the second meld goes. The knocker stays, because the first meld
    // had set it before the second save.
    UndoPlayer(undo.UndoCount);
    EXPECT_EQ(game.MeldCount, 1);
    EXPECT_EQ(game.Knocker, SeatPlayer);
    EXPECT_TRUE(statusbar.CanUndo);
    // Goes back past the remaining meld to the save made before the take, so the queen returns to
    // the pile and the hand to ten slots.
    UndoPlayer(0);
    EXPECT_EQ(game.DiscardTop, 2);
    EXPECT_EQ(fx::PileText(), "TH QH");
    EXPECT_EQ(game.PlayStatus, 2);
    EXPECT_EQ(game.PlayerSlots, 10);
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(game.Knocker, SeatNone);
    EXPECT_FALSE(statusbar.CanUndo);
}

TEST(UndoPlayer, RevertingTheLeadAsksFirst) {
    Start();
    game.UpcardOffer = -1;
    BackupGameStatus(SeatPlayer, 1);
    LayMeld(1, 3);
    std::vector<MessageRequest> asked;
    SetMessageResponder([&](const MessageRequest& r) {
        asked.push_back(r);
        // The answer is the button's place among the captions, counted from 1: 2 is "No", and the
        // 1 given later is "Yes".
        return 2;
    });
    UndoPlayer(0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Reverting Lead");
    EXPECT_EQ(asked[0].text, "Lead will revert to opponent.\n\nAre You Sure?");
    EXPECT_EQ(asked[0].captions, (QStringList{"Yes", "No", "", ""}));
    EXPECT_EQ(game.MeldCount, 1);  // "No" changes nothing
    SetMessageResponder([&](const MessageRequest&) { return 1; });
    UndoPlayer(0);
    EXPECT_EQ(game.MeldCount, 0);
    EXPECT_EQ(game.UpcardOffer, 999);
    // The opponent plays the lead it was given and hands the turn back.
    EXPECT_EQ(game.TurnOwner, SeatPlayer);
    EXPECT_EQ(game.PlayStatus, 2);
    SetMessageResponder({});
}

TEST(UndoPlayer, RevertingTheLeadOnlineTellsThePeerAsThePressOnTheStockDoes) {
    Start();
    game.UpcardOffer = -1;
    BackupGameStatus(SeatPlayer, 1);
    LayMeld(1, 3);
    QStringList sent;
    SetLinkPort({[&](const QString& code, const QString& data) { sent << code + QLatin1Char(' ') + data; },
                 [] { return true; }, [](int, int) {}});
    onlineLink.OnlineGame = true;
    int turns = 0;
    int ownerAtTurn = 0;
    // Takes the place of the opponent's turn. It notes the owner during the call, since the turn
    // may have moved on by the time UndoPlayer returns.
    SetOpponentTurnStandIn([&] {
        ++turns;
        ownerAtTurn = game.TurnOwner;
    });
    SetMessageResponder([](const MessageRequest&) { return 1; });
    UndoPlayer(0);
    EXPECT_EQ(sent, QStringList{"LS REVERT"});
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(ownerAtTurn, SeatOpponent);
    EXPECT_EQ(game.UpcardOffer, 999);
    // These hooks are global and hold references to this test's locals, so they must be removed
    // before the test ends.
    SetMessageResponder({});
    SetOpponentTurnStandIn({});
    SetLinkPort({});
    onlineLink.OnlineGame = false;
}

TEST(UndoPlayer, EachUndoBringsTheHandsSplitBack) {
    Start();
    carddisp = {};
    carddisp.SplitSlot = 4;
    moves.TurnActions[1][0] = actTakeDiscard;
    BackupGameStatus(SeatPlayer, 1);
    SetCanUndo(true);
    LayMeld(1, 3);
    // Changed between the melds, so the saves differ: the turn's start and the first meld hold 4,
    // the second meld holds 6.
    carddisp.SplitSlot = 6;
    LayMeld(4, 3);
    carddisp.SplitSlot = -999;  // the second meld ended the split
    UndoPlayer(undo.UndoCount);
    EXPECT_EQ(carddisp.SplitSlot, 6);
    UndoPlayer(0);
    EXPECT_EQ(carddisp.SplitSlot, 4);
    EXPECT_EQ(game.PlayerGaps, 0);
    // Leaves no split behind in the global for tests that run later.
    carddisp = {};
}
