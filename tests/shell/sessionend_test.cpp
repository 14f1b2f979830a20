// What the end of a session from outside and the next start keep of the player's game: SIGTERM in the middle of
// a round writes the game backup the next start resumes, and a backup that cannot be resumed is kept aside.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <memory>

#include "game/ai/oppnent.h"
#include "game/backups.h"
#include "online/online.h"
#include "game/scoring/scoreboard.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "game/moves/movesstate.h"
#include "game/scoring/playersstate.h"
#include "platform/registry.h"
#include "platform/savefile.h"
#include "prefs/optionsstate.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/startupstate.h"
#include "support/dealtround.h"
#include "support/fixtures.h"
#include "support/test_env.h"
#include "ui/mainwindow.h"
#include "launchfixture.h"

namespace {
class SessionEnd : public LaunchTest {
protected:
    void TearDown() override {
        LaunchTest::TearDown();
        SetOpponentTurnStandIn({});
    }
};

QString PositionFile() { return QDir::homePath() + QStringLiteral("/position.txt"); }

// The position a resume must give back: both hands, the pile, the stock, the turn and whose move it is.
QByteArray Position() {
    return QByteArray::fromStdString("hand " + fx::PlayerHandText() + "\nopponent " + fx::OppHandText() + "\npile " +
                                     fx::PileText() + "\nstock " + fx::StockText()) +
           "\nturn " + QByteArray::number(game.TurnNo) + "\nstatus " + QByteArray::number(game.PlayStatus);
}
}  // namespace

// The child half of the next test: the real start, then four turns of a round, the game backup written at the
// third as a switch of players would; the position is written down and the child waits for the signal.
TEST_F(SessionEnd, ChildPlaysOnUntilSignalled) {
    if (qEnvironmentVariableIsEmpty(testenv::kChildHomeVariable)) GTEST_SKIP() << "runs only as a child";
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    InstallShutdownSignals();
    // The opponent takes the stock's top card and throws it away: a turn that never ends the round.
    SetOpponentTurnStandIn([] {
        game.DiscardPile[++game.DiscardTop] = game.Deck[game.StockPtr++];
        game.TurnOwner = SeatPlayer;
        SetPlayStatus(psMustTake);
    });
    fx::DealPlainRound();
    for (int turn = 1; turn <= 4; ++turn) {
        if (turn == 3) WriteBackup(bkPlayer);
        moves.SelSlot = 0;
        MouseOnDeck(1, 1, 1);
        ASSERT_EQ(game.PlayerHeld, 11);
        moves.SelSlot = turn;
        PlayerDiscard();
        ASSERT_EQ(game.PlayStatus, psMustTake);
        game.TurnNo += 1;
    }
    ASSERT_TRUE(WriteFileWhole(PositionFile(), Position()));
    QTimer::singleShot(20000, [] { std::_Exit(7); });  // no signal came
    QEventLoop().exec();
    std::_Exit(8);
}

TEST_F(SessionEnd, SigtermMidRoundKeepsThePositionForTheNextStart) {
    if (!qEnvironmentVariableIsEmpty(testenv::kChildHomeVariable)) GTEST_SKIP() << "the parent half";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(testenv::kChildHomeVariable), testenv::Home());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SessionEnd.ChildPlaysOnUntilSignalled")});
    ASSERT_TRUE(child.waitForStarted(5000));
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(PositionFile()) && child.state() == QProcess::Running && clock.elapsed() < 30000)
        WaitAMoment(20);
    ASSERT_TRUE(QFile::exists(PositionFile())) << child.readAllStandardOutput().toStdString();
    child.terminate();  // SIGTERM
    ASSERT_TRUE(child.waitForFinished(15000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    QByteArray left;
    ASSERT_TRUE(ReadFileWhole(PositionFile(), left));

    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_TRUE(startup.GameResumed);
    EXPECT_EQ(Position().toStdString(), left.toStdString());
}

// A backup the start cannot resume is kept beside itself before it goes, and the box says where.
TEST_F(SessionEnd, ADamagedBackupIsKeptAsideAndTheBoxSaysWhere) {
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    const QString backup = DocsFolder() + "/player.tbk";
    ASSERT_TRUE(WriteFileWhole(backup, "7\r\n1\r\ncut he"));
    Relaunch();
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_FALSE(startup.GameResumed);
    EXPECT_FALSE(QFile::exists(backup));
    const QStringList copies = QDir(DocsFolder()).entryList({"player.tbk.damaged-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = DocsFolder() + "/" + copies[0];
    QByteArray kept;
    ASSERT_TRUE(ReadFileWhole(copy, kept));
    EXPECT_EQ(kept, "7\r\n1\r\ncut he");
    bool told = false;
    for (const MessageRequest& r : boxes) {
        if (!r.title.endsWith(" Backup File Is Corrupt")) continue;
        told = true;
        EXPECT_EQ(r.text, "Cannot resume game in progress\n\nThe backup file is kept as\n" + copy);
    }
    EXPECT_TRUE(told);
}

namespace {
QString DiscardFile() { return QDir::homePath() + QStringLiteral("/discard.txt"); }

// The child's session: the signal comes while the opponent holds the card it took, before its discard.
void RunChild(const char* test) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(testenv::kChildHomeVariable), testenv::Home());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QString::fromLatin1(test)});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}
}  // namespace

// The child half of the next test: SIGTERM in the middle of the opponent's turn, its move half made.
TEST_F(SessionEnd, ChildSignalledInTheOpponentsTurn) {
    if (qEnvironmentVariableIsEmpty(testenv::kChildHomeVariable)) GTEST_SKIP() << "runs only as a child";
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    InstallShutdownSignals();
    SetOpponentTurnStandIn([] {
        SetPlayStatus(psOpponentsTurn);
        const int taken = game.Deck[game.StockPtr++];
        game.OppHand[11] = taken;
        game.OppSlots = game.OppHeld = 11;
        ::kill(::getpid(), SIGTERM);
        WaitAMoment(300);  // the turn goes on while the close waits
        game.OppHand[11] = 0;
        game.OppSlots = game.OppHeld = 10;
        game.DiscardPile[++game.DiscardTop] = taken;
        WriteFileWhole(DiscardFile(), QByteArray::number(taken));
        game.TurnOwner = SeatPlayer;
        SetPlayStatus(psMustTake);
    });
    fx::DealPlainRound();
    moves.SelSlot = 0;
    MouseOnDeck(1, 1, 1);
    moves.SelSlot = 1;
    PlayerDiscard();
    QTimer::singleShot(20000, [] { std::_Exit(7); });  // the close never came
    QEventLoop().exec();
    std::_Exit(8);
}

TEST_F(SessionEnd, SigtermInTheOpponentsTurnKeepsThePositionAfterIt) {
    if (!qEnvironmentVariableIsEmpty(testenv::kChildHomeVariable)) GTEST_SKIP() << "the parent half";
    RunChild("SessionEnd.ChildSignalledInTheOpponentsTurn");
    if (HasFailure()) return;
    QByteArray discarded;
    ASSERT_TRUE(ReadFileWhole(DiscardFile(), discarded));
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    ASSERT_TRUE(startup.GameResumed);
    EXPECT_EQ(game.PlayStatus, psMustTake);
    EXPECT_EQ(game.OppHeld, 10);
    EXPECT_EQ(game.DiscardPile[game.DiscardTop], discarded.toInt());
    EXPECT_TRUE(fx::EveryCardOnce());
}

// A crash during an online game left the offline game parked: the next start brings it back and resumes it.
TEST_F(SessionEnd, AStartAfterACrashDuringAnOnlineGameResumesTheParkedOfflineGame) {
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    fx::DealPlainRound();
    game.TurnNo = 6;
    SetPlayStatus(psMustTake);
    const QByteArray position = Position();
    OfflineGameState(1, 800);
    ASSERT_TRUE(QFile::exists(DataFolder() + "/player.tbkoff"));
    WriteFileWhole(FinishedGamesListPath(), "52,1000,0,11000,20,105\r\n");  // the online session's game
    RegistryWrite(kBaseSection, "LastExitOK", "0");                             // then the crash
    answer = [](const MessageRequest& r) { return r.defaultButton; };          // "Normal" at the safe-mode question
    Relaunch();
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_TRUE(startup.GameResumed);
    EXPECT_EQ(Position().toStdString(), position.toStdString());
    EXPECT_EQ(game.GameNo, 1);  // the online game is not the player's
    EXPECT_FALSE(QFile::exists(DataFolder() + "/player.tvsoff"));
    EXPECT_FALSE(QFile::exists(DataFolder() + "/player.tbkoff"));
}

// A rename cut short by a kill is finished by the next start, which goes on with the new name.
TEST_F(SessionEnd, AStartFinishesARenameCutShort) {
    Launch();
    ASSERT_TRUE(shell.StartupComplete);
    // The store's changes were made; the board has moved, the backup not yet.
    fx::DealPlainRound();
    WriteBackup(bkPlayer);
    RegistryWrite(kBaseSection, "RenamePending", "Player|Anna");
    RegistryWrite(kBaseSection, "LastPlayer", "Anna");
    ASSERT_TRUE(QFile::rename(DocsFolder() + "/player.tvs", DocsFolder() + "/anna.tvs"));
    Relaunch();
    ASSERT_TRUE(shell.StartupComplete);
    EXPECT_EQ(players.PlayerName, "Anna");
    EXPECT_TRUE(startup.GameResumed);
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/player.tbk"));
    EXPECT_FALSE(RegistryRead(kBaseSection, "RenamePending"));
}
