// The offline game parked for an online session and put back after it: the game in play, the scoreboard, the
// finished games and the player's own options come back exactly; what the session played is gone.
#include <gtest/gtest.h>

#include <QFile>

#include "game/ai/autoplaystate.h"
#include "game/backups.h"
#include "game/endroundstate.h"
#include "game/onlinegame.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoringstate.h"
#include "online/onlinesettingsstate.h"
#include "online/online.h"
#include "online/onlineprefs.h"
#include "platform/errors.h"
#include "prefs/catalogue.h"
#include "prefs/optionsstate.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/message.h"
#include "support/dealtround.h"
#include "support/fixtures.h"
#include "table/cards/carddispstate.h"

namespace {
QString Q(const char* s) { return QString::fromLatin1(s); }

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The whole state the player would find again, as text: the game in play as a backup holds it, the rounds
// table, the games won, the finished games, the options.
QByteArray Snapshot() {
    QByteArray s = FormatBackup(BackupImage{game, carddisp.SplitSlot}, false);
    s += "rounds " + QByteArray::number(scoring.RoundCount);
    for (int i = 1; i <= scoring.RoundCount; ++i)
        s += " " + QByteArray::number(scoring.RoundsTable[i].PlayerValue) + ":" +
             QByteArray::number(scoring.RoundsTable[i].OppValue);
    s += "\nwon " + QByteArray::number(endround.PlayerGamesWon) + ":" + QByteArray::number(endround.OppGamesWon);
    s += "\nlist " + FileBytes(FinishedGamesListPath());
    // every option of the catalogue, and the scoring type derived from them
    for (const RuleOption& o : CatalogueOptions(0))
        std::visit([&](auto field) { s += " " + QByteArray::number(static_cast<int>(prefs.*field)); }, o.field);
    s += " " + QByteArray::number(prefs.ScoringType);
    return s;
}

struct Parking : ::testing::Test {
    void SetUp() override {
        fx::UnattendedPrefs();
        prefs.QuickDisplay = prefs.NoAnimation = prefs.QuickDeal = false;
        SetMessageResponder([this](const MessageRequest& r) {
            boxes << r.title + Q(": ") + r.text;
            return 1;
        });
    }
    // An offline game of the player's: two rounds played in game 3, a finished game won, round 3 dealt.
    void OfflineGameInPlay() {
        prefs.Oklahoma = true;
        prefs.HollywoodScoring = true;
        prefs.ScoringType = 1;
        prefs.ShowOpponent = true;
        fx::DealPlainRound();
        game.GameNo = 3;
        game.RoundNo = 3;
        game.TurnNo = 4;
        game.PlayerGameScore = 31;
        game.OppGameScore = 12;
        scoring.RoundCount = 2;
        scoring.RoundsTable[1].PlayerValue = 31;
        scoring.RoundsTable[2].OppValue = 12;
        endround.PlayerGamesWon = 1;
        endround.OppGamesWon = 1;
        ASSERT_TRUE(WriteFileWhole(FinishedGamesListPath(), "52,77,0,11000,120,40\r\n52,78,0,11001,30,110\r\n"));
        scoreboard.ScoreboardGamesRead = 1;  // the player's own file lacks the second game
        scoreboard.ScoreboardRoundsRead = 0;
    }
    // What an online session does to the table, the scores and the options until it ends.
    static void PlayOnline() {
        OnlinePrefsDecode(0);
        prefs.QuickDisplay = prefs.NoAnimation = prefs.QuickDeal = true;  // a drop hurries the game
        std::vector<int> ids(52);
        for (int i = 0; i < 52; ++i) ids[i] = 52 - i;
        fx::DealPack(ids);
        game.GameNo = 2;
        game.RoundNo = 1;
        scoring.RoundCount = 0;
        endround.PlayerGamesWon = 0;
        endround.OppGamesWon = 1;
        WriteFileWhole(FinishedGamesListPath(), "52,5,0,11002,20,105\r\n");
        autoPlay.AutoPlayActive = autoPlay.AutoPlayerMode = true;
    }
    QStringList boxes;
};
}  // namespace

TEST_F(Parking, TheOfflineGameComesBackExactlyAsParked) {
    OfflineGameInPlay();
    const QByteArray before = Snapshot();
    OfflineGameState(1, 800);
    EXPECT_TRUE(QFile::exists(DataFolder() + Q("/player.tvsoff")));
    EXPECT_TRUE(QFile::exists(DataFolder() + Q("/player.tbkoff")));
    // The rules were set to standard for the agreement, and the player was told.
    EXPECT_FALSE(prefs.Oklahoma);
    EXPECT_FALSE(prefs.HollywoodScoring);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], Q("Rev Orari - Default Preferences: Your deal, rule and/or scoring preferences\r\nmay be adjusted."
                          "\r\n\r\nThey will be restored when your online\r\nsession has concluded."));
    boxes.clear();

    PlayOnline();
    OfflineGameState(3, 803);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(autoPlay.AutoPlayActive);
    EXPECT_FALSE(autoPlay.AutoPlayerMode);
    EXPECT_EQ(boxes, QStringList{Q("Rev Orari - Resuming Offline Game: Your offline game has been restored.\r\n"
                                   "(together with your preferences.)")});
    // The game the player's own file lacks is still to be saved there.
    EXPECT_TRUE(ScoreSaveOutDated());
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(Parking, ATableAtTheStartButtonIsBackThereWithEmptyHands) {
    prefs = PrefsState{};
    prefs.LoserStarts = false;  // no option set: no rule reset and no second line
    prefs.NoRediscard = false;
    ASSERT_EQ(CountSetOptions(), 0);
    game.StartButtonArmed = true;
    game.RoundIdle = true;
    OfflineGameState(1, 800);
    EXPECT_FALSE(game.StartButtonArmed);
    EXPECT_TRUE(boxes.isEmpty());

    PlayOnline();
    prefs.QuickDisplay = prefs.NoAnimation = prefs.QuickDeal = false;
    prefs.ShowOpponent = false;
    OfflineGameState(3, 803);
    EXPECT_TRUE(game.StartButtonArmed);
    EXPECT_TRUE(game.RoundIdle);
    EXPECT_EQ(game.PlayerHeld, 0);
    EXPECT_EQ(game.OppHeld, 0);
    EXPECT_EQ(boxes, QStringList{Q("Rev Orari - Resuming Offline Game: Your offline game has been restored.")});
}

TEST_F(Parking, AnOnlineGameLeftInTheOpponentsTurnLeavesNoWaitOnATableThatHadNothingDealt) {
    // The table had no round when it was parked, or the parked game cannot be read back: either way no round is
    // in play afterwards, whatever the online round's status was when the link ended.
    for (bool damaged : {false, true}) {
        if (damaged) {
            OfflineGameInPlay();
        } else {
            game.StartButtonArmed = true;
            game.RoundIdle = true;
            game.PlayStatus = psDealing;
        }
        OfflineGameState(1, 800);
        if (damaged) {
            ASSERT_TRUE(WriteFileWhole(DataFolder() + Q("/player.tbkoff"), "not a backup\r\n"));
        }
        PlayOnline();
        game.PlayStatus = psOpponentsTurn;  // the link ended while this side waited for the peer's move
        OfflineGameState(3, 803);
        EXPECT_TRUE(game.StartButtonArmed) << damaged;
        EXPECT_EQ(game.PlayStatus, psNoRound) << damaged;
        EXPECT_TRUE(OnlineStatusText().endsWith(Q("\r\n\r\nStatus: Ready"))) << damaged;
    }
}

TEST_F(Parking, MinimalDialogsParkAndRestoreTheSameWithoutBoxes) {
    onlineSettings.OnlineMinDialog = true;
    OfflineGameInPlay();
    const QByteArray before = Snapshot();
    OfflineGameState(1, 800);
    EXPECT_FALSE(prefs.Oklahoma);
    PlayOnline();
    OfflineGameState(3, 803);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Parking, ALinkThatEndsBeforeItsFirstDealRestoresNothing) {
    // A game parked and restored earlier in the session is not restored a second time.
    OfflineGameInPlay();
    OfflineGameState(1, 800);
    OfflineGameState(3, 803);
    boxes.clear();
    PlayOnline();  // stands for the offline play since then
    prefs.QuickDisplay = prefs.NoAnimation = prefs.QuickDeal = false;
    const QByteArray now = Snapshot();
    OfflineGameState(3, 803);
    EXPECT_EQ(Snapshot(), now);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Parking, AParkedGameThatCannotBeReadLeavesTheTableAtTheStartButton) {
    OfflineGameInPlay();
    OfflineGameState(1, 800);
    ASSERT_TRUE(WriteFileWhole(DataFolder() + Q("/player.tbkoff"), "not a backup\r\n"));
    PlayOnline();
    OfflineGameState(3, 803);
    EXPECT_TRUE(game.StartButtonArmed);
    EXPECT_TRUE(game.RoundIdle);
    EXPECT_EQ(game.PlayerHeld, 0);
    EXPECT_TRUE(prefs.Oklahoma);  // the options are the player's own again
    EXPECT_EQ(endround.PlayerGamesWon, 1);
}

#include <QRandomGenerator>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "game/scoring/playersstate.h"
#include "platform/registry.h"
#include "shell/programstate.h"

namespace {
QString Parked(const char* ext) { return DataFolder() + Q("/player.") + Q(ext); }
QString Own(const char* ext) { return DocsFolder() + Q("/player.") + Q(ext); }

// A finished game: offline ones carry their number as the seed, online ones 1000 and up.
void FinishGame(int seed) {
    game.StockSize = 52;
    game.DealSeed = seed;
    WriteGameRec(seed >= 1000 ? 20 : 120, seed >= 1000 ? 105 : 40);
    game.GameNo += 1;
}

QList<int> BoardSeeds() {
    const auto content = ParseScoreboard(FileBytes(Own("tvs")));
    if (!content) return {-1};
    QList<int> seeds;
    for (const GameRecord& g : content->Games) seeds << int(g.Seed);
    return seeds;
}

// What the next start does with the player's files before it reads them.
void NextStart() {
    registry = {};
    ResetProgramState();
    fx::UnattendedPrefs();
    players.PlayerName = Q("Player");
    KeepSessionGames();
    RecoverParkedGames();
}
}  // namespace

TEST_F(Parking, TheRestoreRemovesTheParkedCopiesAndACrashAfterItKeepsTheSessionsGames) {
    ASSERT_TRUE(WriteFileWhole(Own("tvs"), "52,500,0,11000,120,40\r\n" + FormatSeparator(0)));
    LoadPlayerScoreboard();
    FinishGame(1);
    OfflineGameState(1, 800);
    PlayOnline();
    OfflineGameState(3, 803);
    EXPECT_FALSE(QFile::exists(Parked("tvsoff")));
    EXPECT_FALSE(QFile::exists(Parked("tbkoff")));
    // The offline session goes on after the online one and is then killed: its games are kept at the next start.
    FinishGame(2);
    NextStart();
    EXPECT_EQ(BoardSeeds(), (QList<int>{500, 1, 2}));
}

TEST_F(Parking, ACrashDuringTheOnlineGameBringsTheOfflineGameBackAtTheNextStart) {
    OfflineGameInPlay();
    ASSERT_TRUE(WriteFileWhole(Own("tvs"), "52,77,0,11000,120,40\r\n" + FormatSeparator(1)));
    const std::string hand = fx::PlayerHandText(), pile = fx::PileText(), stock = fx::StockText();
    OfflineGameState(1, 800);
    const QByteArray parkedBoard = FileBytes(Parked("tvsoff")), parkedGame = FileBytes(Parked("tbkoff"));
    PlayOnline();  // its finished game is in the list, which the next start must not take
    NextStart();
    EXPECT_EQ(FileBytes(Own("tvs")), parkedBoard);
    EXPECT_EQ(FileBytes(Own("tbk")), parkedGame);
    EXPECT_FALSE(QFile::exists(Parked("tvsoff")));
    EXPECT_FALSE(QFile::exists(Parked("tbkoff")));
    // The board and the game in progress fit each other: the game resumes where it went online.
    LoadPlayerScoreboard();
    EXPECT_EQ(game.GameNo, 3);
    EXPECT_EQ(scoring.RoundCount, 2);
    ASSERT_EQ(ReadBackup(bkPlayer), brRestored);
    EXPECT_EQ(fx::PlayerHandText(), hand);
    EXPECT_EQ(fx::PileText(), pile);
    EXPECT_EQ(fx::StockText(), stock);
    EXPECT_EQ(game.TurnNo, 4);
}

TEST_F(Parking, ParkedCopiesOlderThanTheBoardNeverTakeItBack) {
    // Copies an earlier version left behind: the board has moved on since (more games, or more rounds of the
    // same game, saved later). Only what the board lacks could come from them; the copies go.
    const QByteArray game1 = "52,1,0,11000,120,40\r\n", game2 = "52,2,0,11001,30,110\r\n";
    const QByteArray round = "52,3,0,11002,25,0\r\n";
    struct Case {
        QByteArray parked, board, expected;
    } cases[] = {
        {game1 + FormatSeparator(0) + round, game1 + game2 + FormatSeparator(0), game1 + game2 + FormatSeparator(0)},
        {game1 + FormatSeparator(0) + round, game1 + FormatSeparator(0) + round + round,
         game1 + FormatSeparator(0) + round + round},
        // An older copy that holds a finished game the board lacks: that game joins the board.
        {game1 + game2 + FormatSeparator(0), game1 + FormatSeparator(0) + round, game1 + game2 + FormatSeparator(0)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileWhole(Parked("tvsoff"), c.parked));
        ASSERT_TRUE(WriteFileWhole(Parked("tbkoff"), "old game\r\n"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(WriteFileWhole(Own("tvs"), c.board));
        ASSERT_TRUE(WriteFileWhole(Own("tbk"), "own game\r\n"));
        NextStart();
        EXPECT_EQ(FileBytes(Own("tvs")), c.expected);
        EXPECT_EQ(FileBytes(Own("tbk")), "own game\r\n");
        EXPECT_FALSE(QFile::exists(Parked("tvsoff")));
        EXPECT_FALSE(QFile::exists(Parked("tbkoff")));
    }
}

// An offline session, an online game, the offline session again, round and round, killed at random moments: at
// the next start every offline game finished before the kill is on the board, in order, and no online game is.
TEST_F(Parking, EveryFinishedOfflineGameIsOnTheBoardAfterAKillAtAnyMoment) {
    const QString count = DataFolder() + Q("/finished.count");
    ASSERT_TRUE(WriteFileWhole(Own("tvs"), "52,500,0,11000,120,40\r\n" + FormatSeparator(0)));
    int finished = 0, online = 1000;
    constexpr int kKills = 40;
    int onlineKills = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        LoadPlayerScoreboard();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int n = finished;;) {
                for (int k = 0; k < 2; ++k) {
                    FinishGame(++n);
                    WriteFileWhole(count, QByteArray::number(n));
                }
                if (n % 3 == 0) SaveScoreboard(1);
                OfflineGameState(1, 800);
                WriteFileWhole(FinishedGamesListPath(), {});
                FinishGame(++online);
                OfflineGameState(3, 803);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(2, 120)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        if (QFile::exists(Parked("tvsoff"))) ++onlineKills;
        const int marked = FileBytes(count).toInt();
        NextStart();
        const QList<int> seeds = BoardSeeds();
        ASSERT_FALSE(seeds.isEmpty());
        EXPECT_EQ(seeds.first(), 500);
        const int last = seeds.size() - 1;  // every game 1..last, once and in order
        for (int i = 1; i < seeds.size(); ++i) ASSERT_EQ(seeds[i], i) << "seeds " << seeds.size();
        EXPECT_TRUE(last == marked || last == marked + 1) << last << " on the board, " << marked << " marked";
        EXPECT_FALSE(QFile::exists(Parked("tvsoff")));
        finished = last;
        WriteFileWhole(count, QByteArray::number(finished));
    }
    EXPECT_GT(finished, kKills);        // the children got on with their sessions
    EXPECT_GT(onlineKills, 0);           // and some were killed while a game was parked
}
