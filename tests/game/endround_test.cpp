/*
 * Plays finished rounds through EndRound() and checks what the player is shown, what is recorded
 * and which round or game follows; a last group of checks looks at the score form alone. The
 * EndRound tests call Fresh(), create an Answers object, set up the finished hands with
 * RoundOver() and then call EndRound(). The code under test works on shared global state such as
 * game, scoring, endround and prefs, so the reset has to come first and the answers must be queued
 * before EndRound() asks for them. Recorded round values carry the kind of win in their thousands:
 * 1000 for an undercut, 2000 for gin, 4000 for double gin and nothing for a plain knock.
 */
#include <QFile>
#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "game/ai/oppnent.h"
#include "game/ai/autoplaystate.h"
#include "game/backups.h"
#include "game/endround.h"
#include "game/roundscoreform.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoring.h"
#include "game/scoring/scoresheet.h"
#include "game/undostate.h"
#include "online/linkstate.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "support/dealtround.h"
#include "support/fixtures.h"
#include "table/statusbarstate.h"

namespace {
// Plays the part of the player at the keyboard and keeps every question in the order asked. The
// responders hold this object's address, so it must not be copied or moved and must stay in scope
// until EndRound() has returned.
struct Answers {
    std::vector<RoundScoreView> dialogs;
    std::vector<MessageRequest> boxes;
    std::vector<int> dialogButtons;  // one per dialog question, 1 when none left
    // Answers for message boxes, used from the front; 1 is the first caption ("Yes") and 2 the
    // second ("No").
    std::vector<int> boxButtons;
    Answers() {
        SetRoundScoreResponder([this](const RoundScoreView& v) {
            dialogs.push_back(v);
            // 1 is OK, so a test that queues nothing accepts the round. 2 is Replay or Disconnect,
            // and 3 is Undo.
            if (dialogButtons.empty()) return 1;
            const int b = dialogButtons.front();
            dialogButtons.erase(dialogButtons.begin());
            return b;
        });
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            // With no answer queued, the box gets the button it proposes itself.
            if (boxButtons.empty()) return r.defaultButton;
            const int b = boxButtons.front();
            boxButtons.erase(boxButtons.begin());
            return b;
        });
    }
    // Removing both responders keeps a later question from calling into a destroyed object.
    ~Answers() {
        SetRoundScoreResponder({});
        SetMessageResponder({});
    }
};

void Fresh() {
    SetOpponentTurnStandIn([] {});  // these tests stop where the opponent's turn begins
    // This also puts the preferences back to their defaults, so it has to run before the
    // unattended preferences are set.
    ResetProgramState();
    fx::UnattendedPrefs();
    // The undo test depends on this name: it appears in lower case in the name of the turn file.
    players.PlayerName = "Bob";
    LoadPlayerScoreboard();
}

// The round is over: the given hands are what is left, the given side knocked.
void RoundOver(int knocker, const std::string& player, const std::string& opp) {
    fx::SetPlayerHand(player);
    fx::SetOppHand(opp);
    game.Knocker = knocker;
    game.PlayStatus = 6;
    game.RoundIdle = false;
    // A turn later than the 3 saved by the undo test, so that a return to turn 3 can be noticed
    // there.
    game.TurnNo = 7;
}
}  // namespace

TEST(EndRound, PlayerGinIsScoredShownAndRecorded) {
    Fresh();
    Answers a;
    game.RoundNo = 1;
    // An empty hand is gin. The opponent's cards count 10 + 9 + 2 = 21, and the gin bonus of 25
    // brings the round to 46.
    RoundOver(SeatPlayer, "", "KS 9D 2C");
    EndRound();
    ASSERT_EQ(a.dialogs.size(), 1u);
    const RoundScoreView& v = a.dialogs[0];
    EXPECT_EQ(v.Caption, "End Of Round  1");
    EXPECT_EQ(v.Winner, "Player");
    EXPECT_EQ(v.Score, " 21");
    EXPECT_EQ(v.BonusType, "Gin");
    EXPECT_EQ(v.Bonus, "+25");
    EXPECT_EQ(v.SingleSuit, "");
    EXPECT_EQ(v.Doubled, "");
    EXPECT_EQ(v.WonLost, "You Won This Round");
    EXPECT_EQ(v.Command2, "Replay");
    EXPECT_FALSE(v.UndoVisible);  // no turn file written in this round
    ASSERT_EQ(scoring.RoundCount, 1);
    // 2000 marks gin and 46 is the points. The game score below adds up the points alone, without
    // the mark.
    EXPECT_EQ(scoring.RoundsTable[1].PlayerValue, 2046);
    EXPECT_EQ(scoring.RoundsTable[1].OppValue, 0);
    EXPECT_EQ(game.PlayerRoundsWon, 1);
    EXPECT_EQ(endround.LastRoundWinner, SeatPlayer);
    EXPECT_EQ(game.PlayerStats[4], 15);  // turn 7 lies more than 2 below 16
    EXPECT_EQ(game.RoundNo, 2);           // the next round is dealt
    EXPECT_EQ(game.PlayerGameScore, 46);
    // The sheet shows the round and the counters were drawn again.
    QStringList texts;
    for (const CanvasItem& i : ScoresheetItems()) texts << i.text;
    EXPECT_TRUE(texts.contains("46"));
    EXPECT_TRUE(statusbar.drawnFields.contains(13));
}

TEST(EndRound, EqualDeadwoodIsAnUndercutForTheOpponent) {
    Fresh();
    Answers a;
    // Both sides hold 7, because 4 + 3 = 7. A tie goes against the knocker: the difference is 0,
    // the opponent gets the bonus of 25, and 1000 + 25 is recorded.
    RoundOver(SeatPlayer, "7H", "4C 3D");
    EndRound();
    ASSERT_EQ(a.dialogs.size(), 1u);
    EXPECT_EQ(a.dialogs[0].Winner, "Opponent");
    EXPECT_EQ(a.dialogs[0].WonLost, "You Lost This Round");
    EXPECT_EQ(a.dialogs[0].BonusType, "Undercut");
    EXPECT_EQ(a.dialogs[0].Score, " 0");
    EXPECT_EQ(scoring.RoundsTable[1].OppValue, 1025);
    EXPECT_EQ(game.OppStats[5], 15);
}

TEST(EndRound, DoubledDoubleGinOfOneSuitShowsEveryBonus) {
    Fresh();
    Answers a;
    prefs.DoubleSpade = true;
    prefs.PointsPerGame = 500;  // the game goes on after this round
    RoundOver(SeatOpponent, "KS 2C", "");
    // Spade doubling needs a card on the pile as well as a spade as up-card, so both are set.
    fx::SetPile("5S");
    game.Upcard = fx::Card("5S");
    game.DoubleGinMade = true;
    game.SingleSuitWinner = SeatOpponent;
    EndRound();
    ASSERT_EQ(a.dialogs.size(), 1u);
    const RoundScoreView& v = a.dialogs[0];
    EXPECT_EQ(v.Winner, "Opponent");
    EXPECT_EQ(v.Score, " 12");
    EXPECT_EQ(v.BonusType, "Double Gin");
    EXPECT_EQ(v.Bonus, "+50");
    EXPECT_EQ(v.SingleSuit, "Single Suit");
    EXPECT_EQ(v.SuitBonus, "+45");
    EXPECT_EQ(v.Doubled, "Doubled");
    ASSERT_EQ(scoring.RoundCount, 1);
    EXPECT_EQ(scoring.RoundsTable[1].PlayerValue, 0);
    // The points are doubled before the kind is added: 12 + 50 + 45 = 107, doubled 214, plus 4000
    // for double gin gives 4214.
    EXPECT_EQ(scoring.RoundsTable[1].OppValue, (12 + 50 + 45) * 2 + 4000);
}

TEST(EndRound, ASingleSuitGinShowsItsBonusEvenWhenItIsNothing) {
    Fresh();
    Answers a;
    // With this gin bonus the single suit bonus comes to 0, and it must still appear as "+0"
    // instead of being left blank. The round is worth 4 + 70 = 74, recorded as 2074.
    prefs.GinBonusPoints = 70;
    RoundOver(SeatPlayer, "", "4C");
    game.SingleSuitWinner = SeatPlayer;
    EndRound();
    ASSERT_EQ(a.dialogs.size(), 1u);
    EXPECT_EQ(a.dialogs[0].SingleSuit, "Single Suit");
    EXPECT_EQ(a.dialogs[0].SuitBonus, "+0");
    EXPECT_EQ(a.dialogs[0].Doubled, "");
    EXPECT_EQ(scoring.RoundsTable[1].PlayerValue, 2074);
}

TEST(EndRound, HollywoodGameGoesOnAfterItsFirstColumnCloses) {
    Fresh();
    Answers a;
    prefs.HollywoodScoring = true;
    prefs.ScoringType = stHollywood;
    // These two rounds bring the first column to 110 and close it. The third round adds 19 - 2 =
    // 17, and the third column must still be open after it, so the game goes on.
    AddRoundToScoreboard(60, 0);
    AddRoundToScoreboard(50, 0);
    game.RoundNo = 3;
    RoundOver(SeatPlayer, "2C", "KS 9D");
    EndRound();
    EXPECT_TRUE(a.boxes.empty());  // no end-of-game question
    EXPECT_EQ(game.RoundNo, 4);
    EXPECT_EQ(scoring.RoundCount, 3);
    EXPECT_TRUE(scoring.ScoreColumns[1].Status);
    EXPECT_FALSE(scoring.ScoreColumns[3].Status);
}

TEST(EndRound, AHiddenUndoIsNotAnAnswer) {
    Fresh();
    Answers a;
    a.dialogButtons = {3, 1};  // "Undo" while no turn file was written this round, then OK
    RoundOver(SeatPlayer, "2C", "KS 9D");
    EndRound();
    ASSERT_EQ(a.dialogs.size(), 2u);
    EXPECT_FALSE(a.dialogs[0].UndoVisible);
    // The hidden button's answer is dropped and the dialog is asked again, which is why two
    // dialogs are counted. The second answer accepts the round for 19 - 2 = 17 points, recorded
    // without a kind.
    EXPECT_FALSE(endround.UndoRequested);
    EXPECT_EQ(scoring.RoundCount, 1);
    EXPECT_EQ(scoring.RoundsTable[1].PlayerValue, 17);
}

TEST(EndRound, ReplayTakesTheRoundBackAndDealsItAgain) {
    Fresh();
    Answers a;
    // Replay is pressed twice because the first confirmation is refused: dialog, "No", dialog
    // again, "Yes".
    a.dialogButtons = {2, 2};
    a.boxButtons = {2, 1};  // "No" keeps the dialog open, "Yes" replays
    scoring.GameSkill = 3;
    endround.LastRoundWinner = SeatOpponent;
    RoundOver(SeatOpponent, "KS 9D", "2C");
    const int round = game.RoundNo;
    EndRound();
    ASSERT_EQ(a.dialogs.size(), 2u);
    ASSERT_EQ(a.boxes.size(), 2u);
    EXPECT_EQ(a.boxes[0].title, "Restart Round 1");
    EXPECT_EQ(a.boxes[0].text, "Are You Sure?");
    // Replay removes the recorded row and the win, and the round number stays as it was before
    // EndRound().
    EXPECT_EQ(scoring.RoundCount, 0);
    EXPECT_EQ(scoring.GameSkill, 3);
    EXPECT_EQ(endround.LastRoundWinner, SeatOpponent);
    EXPECT_EQ(game.OppRoundsWon, 0);
    EXPECT_EQ(game.RoundNo, round);
    // Two hands of ten slots show that new cards were dealt in place of the three left over.
    EXPECT_EQ(game.PlayerSlots + game.OppSlots, 20);  // dealt again
}

TEST(EndRound, OnlineReplayDropsTheLinkAndKeepsTheRound) {
    Fresh();
    Answers a;
    a.dialogButtons = {2};
    a.boxButtons = {1};
    onlineLink.OnlineGame = true;
    RoundOver(SeatPlayer, "2C", "KS 9D");
    EndRound();
    ASSERT_EQ(a.dialogs.size(), 1u);
    EXPECT_EQ(a.dialogs[0].Command2, "Disconnect");
    EXPECT_FALSE(a.dialogs[0].UndoVisible);
    EXPECT_EQ(a.boxes[0].title, "Disconnect");
    EXPECT_TRUE(endround.OnlineRoundEnded);
    // Unlike a replay against the program, leaving an online game keeps the finished round on the
    // scoreboard.
    EXPECT_EQ(scoring.RoundCount, 1);
    EXPECT_FALSE(onlineLink.OnlineGame);
}

TEST(EndRound, UndoReturnsToTheLastTurnFile) {
    Fresh();
    Answers a;
    // A dealt round whose turn 3 was saved.
    fx::DealPlainRound();
    game.TurnNo = 3;
    // This file makes the Undo button visible; it must be written before RoundOver() replaces the
    // hands and the turn number.
    WriteBackup(bkTurnFile);
    const GameState atTurn3 = game;
    RoundOver(SeatPlayer, "", "KS");
    a.dialogButtons = {3};
    EndRound();
    ASSERT_EQ(a.dialogs.size(), 1u);
    EXPECT_TRUE(a.dialogs[0].UndoVisible);
    EXPECT_EQ(scoring.RoundCount, 0);
    EXPECT_EQ(game.TurnNo, 3);
    // Hand slots count from 1, so the copy starts one past begin(). Sorting both copies compares
    // the cards held and not their order.
    auto cards = [](const GameState& g) {
        std::vector<int> c(g.PlayerHand.begin() + 1, g.PlayerHand.begin() + 1 + g.PlayerSlots);
        std::sort(c.begin(), c.end());
        return c;
    };
    EXPECT_EQ(cards(game), cards(atTurn3));  // the hand comes back re-sorted
    EXPECT_EQ(game.PlayStatus, 2);
    EXPECT_EQ(game.Knocker, SeatNone);

    // The turn file is damaged this time: the round stays recorded and the player is told.
    QFile f(DataFolder() + "/Turn Data/bob~g1r1t3.tvt");
    // Truncating leaves only two short lines where a whole saved turn is expected, so restoring
    // has to fail.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("7\r\n1\r\n");
    // Closing writes the buffered text out before EndRound() reads the file.
    f.close();
    RoundOver(SeatPlayer, "", "KS");
    a.dialogButtons = {3};
    EndRound();
    // A failed undo must not cost the player the round: 10 + 25 points for gin stay recorded as
    // 2035, and play moves on to round 2.
    EXPECT_EQ(scoring.RoundCount, 1);
    EXPECT_EQ(scoring.RoundsTable[1].PlayerValue, 2035);
    ASSERT_FALSE(a.boxes.empty());
    EXPECT_EQ(a.boxes.back().text, "Turn 3 could not be restored.");
    EXPECT_EQ(game.RoundNo, 2);
}

TEST(EndRound, GameOverAsksToPlayAnotherAndStartsAGame) {
    Fresh();
    Answers a;
    AddRoundToScoreboard(90, 0);
    game.RoundNo = 2;
    RoundOver(SeatPlayer, "2C", "KS 9D");  // 17 more: the player reaches 107
    // No box answer is queued, so the default button is taken, and the checks below show that it
    // starts another game.
    EndRound();
    ASSERT_EQ(a.boxes.size(), 1u);
    EXPECT_EQ(a.boxes[0].title, "END OF GAME  1");
    // The final score of 464 is more than the 107 points from the rounds. The same 464 must reach
    // the finished games list, checked at the end.
    EXPECT_EQ(a.boxes[0].text, "You Won This Game (464 - 0)\n\n            Play Another?");
    EXPECT_EQ(a.boxes[0].captions, (QStringList{"Yes", "No", "Scores", ""}));
    EXPECT_EQ(endround.PlayerGamesWon, 1);
    EXPECT_EQ(endround.LastGameWinner, SeatPlayer);
    // The new game's sheet: the games won on its first line, no rounds yet.
    ASSERT_FALSE(ScoresheetItems().isEmpty());
    EXPECT_EQ(ScoresheetItems()[0].text, "1 - 0");
    EXPECT_EQ(scoresheet.sheetRows, 0);
    EXPECT_EQ(game.GameNo, 2);
    EXPECT_EQ(game.RoundNo, 1);
    EXPECT_EQ(scoring.RoundCount, 0);
    EXPECT_EQ(game.PlayerRoundsWon, 0);
    const auto list = ParseFinishedGames([] {
        QFile f(FinishedGamesListPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->back().PlayerScore, 464);
}

TEST(RoundScoreForm, ControlsShowTheView) {
    // SingleSuit and SuitBonus stay empty, as for a round without that bonus.
    RoundScoreView v;
    v.Caption = "End Of Round  2";
    v.Winner = "Opponent";
    v.Score = " 12";
    v.BonusType = "Gin Off";
    v.Bonus = "+25";
    v.Doubled = "Doubled";
    v.WonLost = "You Lost This Round";
    v.Command2 = "Disconnect";
    v.UndoVisible = false;
    RoundScoreForm form(v);
    EXPECT_EQ(form.windowTitle(), "End Of Round  2");
    EXPECT_EQ(form.frmWinner->title(), "Opponent");
    EXPECT_EQ(form.lblScore->text(), " 12");
    EXPECT_EQ(form.lblBonusType->text(), "Gin Off");
    EXPECT_EQ(form.lblBonus->text(), "+25");
    EXPECT_EQ(form.lblDoubled->text(), "Doubled");
    EXPECT_EQ(form.lblWonLost->text(), "You Lost This Round");
    EXPECT_EQ(form.Command1->text(), " OK");
    EXPECT_EQ(form.Command2->text(), "Disconnect");
    EXPECT_EQ(form.Command3->text(), "Undo");
    // The form is never shown, so isVisible() would be false for every control. isHidden() is true
    // only for a control hidden on purpose.
    EXPECT_TRUE(form.Command3->isHidden());
    EXPECT_EQ(form.size(), QSize(285, 106));
}

TEST(EndRound, DecliningAnotherGameWhenTheSessionGoesOnStartsTheNextGame) {
    Fresh();
    Answers a;
    a.boxButtons = {2, 2};  // "No" to "Play Another?", then "No" to "Are You Sure?": the session goes on
    AddRoundToScoreboard(0, 95);
    game.RoundNo = 2;
    // Gin is worth 10 + 25 here, which takes the opponent from 95 to 130 and ends the game.
    RoundOver(SeatOpponent, "KS", "");
    EndRound();
    ASSERT_FALSE(a.boxes.empty());
    // The first 24 characters stop just before the opponent's final score, which is left
    // unchecked.
    EXPECT_EQ(a.boxes[0].text.left(24), "You Lost This Game (0 - ");
    EXPECT_EQ(endround.OppGamesWon, 1);
    EXPECT_EQ(endround.LastGameWinner, SeatOpponent);
    EXPECT_EQ(game.GameNo, 2);
    EXPECT_EQ(game.RoundNo, 1);
    EXPECT_FALSE(endround.GameOverPrompt);
}
