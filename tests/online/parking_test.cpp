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
    // A game parked and restored in an earlier session leaves its files behind; they are not read again.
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
