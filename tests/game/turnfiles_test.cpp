#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "game/ai/autoplaystate.h"
#include "game/ai/oppnent.h"
#include "game/backups.h"
#include "game/gamectrl.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoring.h"
#include "game/turnfiles.h"
#include "game/undostate.h"
#include "online/linkstate.h"
#include "platform/savefile.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "support/dealtround.h"
#include "table/statusbarstate.h"

namespace {
QString TurnData() { return DataFolder() + "/Turn Data"; }

void Touch(const QString& name) {
    QDir().mkpath(TurnData());
    QFile f(TurnData() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x\r\n");
}

QStringList Files() {
    QStringList l = QDir(TurnData()).entryList(QDir::Files, QDir::Name);
    return l;
}

void Dealt() {
    ResetProgramState();
    fx::UnattendedPrefs();
    players.PlayerName = "Bob";
    fx::DealPlainRound();
}

// Plays turns 1..n: each turn of the player writes its file, then the player and the opponent each take a
// card from the stock and discard it.
void PlayTurns(int n) {
    for (int t = 1; t <= n; ++t) {
        game.TurnNo = t;
        game.PlayStatus = 2;
        WriteBackup(bkTurnFile);
        game.DiscardPile[++game.DiscardTop] = game.Deck[game.StockPtr++];
    }
}
}  // namespace

TEST(TurnFiles, SavingTurnsOnlyInAnOfflineGameOfThePlayer) {
    Dealt();
    EXPECT_TRUE(SavingTurns());
    prefs.NoTurnSave = true;
    EXPECT_FALSE(SavingTurns());
    prefs.NoTurnSave = false;
    onlineLink.OnlineGame = true;
    EXPECT_FALSE(SavingTurns());
    onlineLink.OnlineGame = false;
    autoPlay.AutoPlayActive = true;
    EXPECT_FALSE(SavingTurns());
}

TEST(TurnFiles, CleanupKeepsOnlyThisRoundsEarlierTurns) {
    Dealt();
    game.GameNo = 2;
    game.RoundNo = 3;
    game.TurnNo = 4;
    game.ReturnTurn = 4;
    for (const char* n : {"bob~g2r3t1.tvt", "bob~g2r3t4.tvt", "bob~g2r3t5.tvt", "bob~g2r2t1.tvt", "bob~g1r3t1.tvt",
                          "bob~g2r31t1.tvt", "bob~gxr3t1.tvt", "bob2~g1r1t1.tvt", "ann~g2r3t1.tvt", "bob~g2r3t1.tvtoff"})
        Touch(n);
    CleanupTurnBackups();
    EXPECT_EQ(Files(), (QStringList{"ann~g2r3t1.tvt", "bob2~g1r1t1.tvt", "bob~g2r3t1.tvt", "bob~g2r3t1.tvtoff",
                                    "bob~g2r3t4.tvt", "bob~gxr3t1.tvt"}));
    // No return turn: every file of the player goes.
    game.ReturnTurn = -99;
    CleanupTurnBackups();
    EXPECT_EQ(Files(), (QStringList{"ann~g2r3t1.tvt", "bob2~g1r1t1.tvt", "bob~g2r3t1.tvtoff", "bob~gxr3t1.tvt"}));
}

// The files seen in a folder unchanged for a while are not read again; any file added or removed since, by
// anyone, is seen at the next cleanup.
TEST(TurnFiles, CleanupSeesFilesAddedSinceTheLastLook) {
    Dealt();
    game.GameNo = 2;
    game.RoundNo = 3;
    game.TurnNo = 1;
    game.ReturnTurn = -99;
    Touch("ann~g1r1t1.tvt");
    const auto ageFolder = [] {
        const utimbuf old{1000000000, 1000000000};
        ASSERT_EQ(utime(QFile::encodeName(TurnData()).constData(), &old), 0);
    };
    ageFolder();
    CleanupTurnBackups();  // read, and kept as read
    CleanupTurnBackups();  // the same folder: nothing read
    EXPECT_EQ(Files(), QStringList{"ann~g1r1t1.tvt"});
    Touch("bob~g1r1t1.tvt");
    CleanupTurnBackups();
    EXPECT_EQ(Files(), QStringList{"ann~g1r1t1.tvt"});
    ageFolder();
    CleanupTurnBackups();
    QFile::remove(TurnData() + "/ann~g1r1t1.tvt");
    Touch("bob~g2r3t9.tvt");
    CleanupTurnBackups();
    EXPECT_TRUE(Files().isEmpty());
}

namespace {
// Waits until what is read of the folder now may be kept while its stamp stays.
void WaitUntilSettled() {
    for (int i = 0; i < 3000 && !StampSettled(FileStampOf(TurnData()), StampClockNs()); ++i) QThread::msleep(5);
    ASSERT_TRUE(StampSettled(FileStampOf(TurnData()), StampClockNs()));
}
}  // namespace

// A listing kept from a settled folder: a file made right after it is seen at the next look, and the player's
// files are those of the player named then.
TEST(TurnFiles, AKeptListingSeesAFileMadeRightAfterItAndTheNextPlayersFiles) {
    Dealt();
    for (const char* n : {"bob~g1r1t1.tvt", "ann~g5r1t1.tvt"}) Touch(n);
    WaitUntilSettled();
    CleanupTurnFilesFor(1, 1, 1, 1);  // nothing of Bob's to remove: the listing stays as read
    ASSERT_TRUE(turnfiles.LastListing.Valid);
    ASSERT_EQ(Files(), (QStringList{"ann~g5r1t1.tvt", "bob~g1r1t1.tvt"}));
    Touch("bob~g1r2t1.tvt");
    CleanupTurnFilesFor(1, 1, 1, 1);
    EXPECT_EQ(Files(), (QStringList{"ann~g5r1t1.tvt", "bob~g1r1t1.tvt"}));

    WaitUntilSettled();
    CleanupTurnFilesFor(1, 1, 1, 1);
    ASSERT_TRUE(turnfiles.LastListing.Valid);
    players.PlayerName = "Ann";
    CleanupTurnFilesFor(1, 1, 1, 1);
    EXPECT_EQ(Files(), QStringList{"bob~g1r1t1.tvt"});
    players.PlayerName = "Bob";
    CleanupTurnFilesFor(1, 1, 1, -99);
    EXPECT_TRUE(Files().isEmpty());
}

TEST(TurnFiles, TheNextDealRemovesTheRoundsFiles) {
    Dealt();
    PlayTurns(3);
    ASSERT_EQ(Files().size(), 3);
    // The next round, dealt from the deck as it lies, the player to start it.
    game.RoundNo = 2;
    game.DealStarted = true;  // no wait for the Start button
    game.DoctoredHand = true;
    game.GameStarter = game.RoundStarter = SeatPlayer;
    NewDeal();
    EXPECT_EQ(game.TurnOwner, SeatPlayer);
    EXPECT_EQ(Files(), QStringList{"bob~g1r2t1.tvt"});  // only the new round's first turn
    EXPECT_EQ(game.ReturnTurn, 1);
    EXPECT_EQ(game.PrevReturnTurn, -99);

    // With turn saving off the deal still clears the old files and writes none.
    PlayTurns(2);
    prefs.NoTurnSave = true;
    game.RoundNo = 3;
    game.DealStarted = true;
    game.DoctoredHand = true;
    NewDeal();
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(game.ReturnTurn, -99);
}

TEST(TurnFiles, ReturnToAnEarlierTurn) {
    Dealt();
    std::vector<MessageRequest> boxes;
    SetMessageResponder([&](const MessageRequest& r) {
        boxes.push_back(r);
        return 1;
    });
    turnfiles.RestartMode = 1;
    EXPECT_TRUE(RestartFormView().NotFound);  // turn 1: nothing to go back to
    PlayTurns(6);
    const RestartView v = RestartFormView();
    EXPECT_EQ(v.Caption, "Return Round 1 To...");
    EXPECT_EQ(v.Label1, "Turn number:");
    EXPECT_EQ(v.Choices, (QStringList{"5", "4", "3", "2", "1"}));
    EXPECT_FALSE(v.NotFound);
    SetRestartResponder([](const RestartView& view) { return view.Choices.front(); });
    ShowRestartForm();
    EXPECT_EQ(game.TurnNo, 5);
    EXPECT_EQ(game.ReturnTurn, 5);
    EXPECT_EQ(game.DiscardTop, 5);
    EXPECT_EQ(Files(), (QStringList{"bob~g1r1t1.tvt", "bob~g1r1t2.tvt", "bob~g1r1t3.tvt", "bob~g1r1t4.tvt",
                                    "bob~g1r1t5.tvt"}));
    // Cancel changes nothing.
    SetRestartResponder([](const RestartView&) { return QString(); });
    const GameState before = game;
    ShowRestartForm();
    EXPECT_EQ(game.TurnNo, before.TurnNo);

    // A damaged turn file: the game stays as it was and the player is told.
    QFile f(TurnData() + "/bob~g1r1t2.tvt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("7\r\n1\r\n100\r\n1\r\n");
    f.close();
    EXPECT_FALSE(RestartChoose(2));
    EXPECT_EQ(game.TurnNo, 5);
    EXPECT_TRUE(game.Deck == before.Deck);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Turn 2 could not be restored.");
    SetRestartResponder({});
    SetMessageResponder({});
}

TEST(TurnFiles, ReadingWithTurnSavingOffRemovesThemAll) {
    Dealt();
    PlayTurns(3);
    prefs.NoTurnSave = true;
    backups.RequestedTurn = 2;
    ASSERT_EQ(ReadBackup(bkTurnFile), brRestored);
    EXPECT_EQ(game.ReturnTurn, -99);
    EXPECT_EQ(game.PrevReturnTurn, -99);
    EXPECT_TRUE(Files().isEmpty());
}

TEST(TurnFiles, ReturnToAnEarlierRound) {
    Dealt();
    scoring = {};
    game.GameNo = 2;
    game.RoundNo = 3;
    AddRoundToScoreboard(40, 0);
    AddRoundToScoreboard(0, 30);
    game.PlayerRoundsWon = game.OppRoundsWon = 1;
    turnfiles.RestartMode = 2;
    const RestartView v = RestartFormView();
    EXPECT_EQ(v.Caption, "Return Game 2 To...");
    EXPECT_EQ(v.Label1, "Restart Round:");
    EXPECT_EQ(v.Choices, (QStringList{"3", "2", "1"}));
    int opponentTurns = 0;
    SetOpponentTurnStandIn([&] { ++opponentTurns; });
    EXPECT_TRUE(RestartChoose(2));
    SetOpponentTurnStandIn({});
    EXPECT_EQ(game.RoundNo, 2);
    EXPECT_EQ(scoring.RoundCount, 1);
    EXPECT_EQ(game.PlayerRoundsWon, 1);
    EXPECT_EQ(game.OppRoundsWon, 0);
    EXPECT_EQ(game.PlayerSlots + game.OppSlots, 20);  // dealt again
    // The player won round 1: the loser of it, the opponent, leads round 2 again.
    EXPECT_EQ(game.RoundStarter, SeatOpponent);
    EXPECT_EQ(opponentTurns, 1);
}

TEST(TurnFiles, DiagnosticSections) {
    Dealt();
    shell.DiagFile = DataFolder() + "/report.txt";
    Touch("other.txt");
    QFile f(TurnData() + "/three.tvt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("7\r\n1\r\n100\r\n");
    f.close();
    AppendToDiagFile(TurnData() + "/three.tvt", "three.tvt");
    QFile d(shell.DiagFile);
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll(), "\"========== three.tvt ==========\"\r\n7\r\n1\r\n100\r\n");
    d.close();

    QFile::remove(shell.DiagFile);
    game.RoundNo = 2;
    Touch("bob~g1r2t1.tvt");
    Touch("bob~g1r2t2.tvt");
    Touch("bob~g1r22t1.tvt");
    Touch("bob~g1r1t1.tvt");
    AddTurnFilesToDiag();
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll(), "\"========== bob~g1r2t1.tvt ==========\"\r\nx\r\n\"========== bob~g1r2t2.tvt ==========\"\r\nx\r\n");
}
