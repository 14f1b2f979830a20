// The views over every player's scoreboard: the hall of fame's records and the league table's ranking, from
// boards written by the game's own writer, with damaged and foreign files among them.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

#include "game/scoring/leaguetableform.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoreviews.h"
#include "game/scoring/scoring.h"
#include "menus_fixture.h"
#include "shell/dialog.h"
#include "shots.h"
#include "platform/picturebox.h"
#include "platform/savefile.h"
#include "ui/menucommands.h"

namespace {

// A board of finished games (player, opponent scores) and, after its separator, rounds of a game in progress.
void Board(const QString& lowerName, const std::vector<std::pair<int, int>>& games, int roundsInProgress = 0) {
    QByteArray bytes;
    for (const auto& [me, opp] : games) bytes += FormatGameRecord({52, 0.25, 2, 5000, me, opp});
    bytes += FormatSeparator(0);
    for (int i = 0; i < roundsInProgress; ++i) bytes += FormatRoundRecord({52, 0.5, 2, 5000, 999, 0});
    QDir().mkpath(DocsFolder());
    ASSERT_TRUE(WriteFileWhole(DocsFolder() + "/" + lowerName + ".tvs", bytes));
}
void Raw(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(DocsFolder());
    ASSERT_TRUE(WriteFileWhole(DocsFolder() + "/" + file, bytes));
}

class ScoreViews : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // What is said is kept without an engine to say it.
        sound.WavePresent = true;
        speech.CurrentSpeechSettings.SpeechModeType = 2;
        speech.CurrentSpeechSettings.SpeechEngine = 0;
    }
};

TEST_F(ScoreViews, TheHallOfFameNamesTheEightRecords) {
    Board("anna", {{120, 80}, {90, 140}, {150, 20}}, 3);
    Board("bob", {{150, 100}, {100, 101}, {60, 60}});
    Raw("carl.tvs", "not,a,board\r\n");                                                // damaged
    Raw("Dora.tvs", FormatGameRecord({52, 0, 2, 1, 999, 0}) + FormatSeparator(0));     // no file of ours
    Raw("eve.tvsoff", FormatGameRecord({52, 0, 2, 1, 999, 0}) + FormatSeparator(0));   // a parked copy
    QStringList passed;
    const QList<PlayerGames> all = EveryPlayersGames(&passed);
    EXPECT_EQ(passed, QStringList{"Carl"});
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].Games.size(), 3);  // the rounds after the separator are no games
    const QString records = QStringList{
        "Highest Scores:",
        "    Player: 150 points scored by Anna in game 3",  // Bob's 150 comes later
        "    Opponent: 140 points scored against Anna in game 2",
        "",
        "Lowest Scores:",
        "    Player: 60 points scored by Bob in game 3",
        "    Opponent: 20 points scored against Anna in game 3",
        "",
        "Winning Margins:",
        "    Widest: Anna won by 130 points in game 3",
        "    Narrowest: Anna won by 40 points in game 1",
        "",
        "Losing Margins:",
        "    Widest: Anna lost by 50 points in game 2",
        "    Narrowest: Bob lost by 1 points in game 2",
    }.join("\r\n");
    EXPECT_EQ(HallOfFameText(all), records);

    ShowHOF();
    EXPECT_TRUE(sound.spoken.contains(Q("0:Hall of fame.")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, Q("Hall Of Fame"));
    EXPECT_EQ(boxes[0].style, 1);
    EXPECT_EQ(boxes[0].captions, (QStringList{"OK", "", "", ""}));
    // The damaged board is named below the records.
    EXPECT_EQ(boxes[0].text, records + "\r\n\r\nScoreboards that could not be read: Carl");
    EXPECT_TRUE(UnhandledErrors().empty());
}

// In the real box: the whole text shows.
TEST_F(ScoreViews, TheHallOfFameBoxShowsItsWholeText) {
    Board("anna", {{120, 80}, {90, 140}, {150, 20}});
    Board("bartholo", {{150, 100}, {100, 101}, {60, 60}});
    Board("carl", {{233, 12}, {45, 171}});
    SetMessageResponder({});
    QString shown;
    QSize room, needed;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<MessageDialog*>(MessageBoxForm());
        if (!box || !box->isVisible() || !speech.DialogListening || !shown.isEmpty()) return;
        shown = box->Label()->text();
        room = box->Label()->size();
        needed = box->Label()->sizeHint();
        ShotOf(*box, "halloffame");
        box->Press(0);
    });
    timer.start();
    ShowHOF();
    EXPECT_TRUE(shown.contains(Q("Narrowest: Bartholo lost by 1 points in game 2"))) << shown.toStdString();
    EXPECT_GE(room.width(), needed.width());
    EXPECT_GE(room.height(), needed.height());
}

TEST_F(ScoreViews, TheHallOfFameLeavesOutMarginsNobodyHad) {
    Board("anna", {{120, 80}});
    const QString won = HallOfFameText(EveryPlayersGames());
    EXPECT_TRUE(won.contains("    Widest: Anna won by 40 points in game 1\r\n    Narrowest: Anna won by 40 points"));
    EXPECT_FALSE(won.contains("Losing Margins:"));
    Board("anna", {{80, 120}});
    EXPECT_FALSE(HallOfFameText(EveryPlayersGames()).contains("Winning Margins:"));
    // A tie sets the scores but no margin.
    Board("anna", {{70, 70}});
    const QString tie = HallOfFameText(EveryPlayersGames());
    EXPECT_TRUE(tie.contains("    Player: 70 points scored by Anna in game 1"));
    EXPECT_FALSE(tie.contains("Margins:"));
    // Nothing finished anywhere: the rounds of a game in progress are no games.
    Board("anna", {}, 2);
    ShowHOF();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Q("No games have been completed yet."));
    EXPECT_TRUE(sound.spoken.contains(Q("0:There is no hall of fame.")));
    EXPECT_EQ(boxes[0].title, Q("Hall Of Fame"));
}

TEST_F(ScoreViews, EveryRecordVersionIsReadAlike) {
    Raw("anna.tvs", "120,80\r\n90,140\r\n-1,-1\r\n");                          // two fields
    Raw("bob.tvs", "2,5000,150,100\r\n-1,-1,-1,-11\r\n");                     // four fields
    Board("carl", {{60, 61}});                                                // six fields
    const QList<PlayerGames> all = EveryPlayersGames();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].Games[1].OppScore, 140);
    EXPECT_EQ(all[1].Games[0].PlayerScore, 150);
    const QString text = HallOfFameText(all);
    EXPECT_TRUE(text.contains("    Player: 150 points scored by Bob in game 1"));
    EXPECT_TRUE(text.contains("    Narrowest: Carl lost by 1 points in game 1"));
}

TEST_F(ScoreViews, TheHallOfFameCommandOffersToSaveUnsavedGamesFirst) {
    Board("bob", {{120, 80}});
    players.PlayerName = "Bob";
    LoadPlayerScoreboard();
    boxes.clear();
    Choose("menuHallOfFame");  // nothing unsaved: no question
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, Q("Hall Of Fame"));
    // A game finished since: the question; Cancel still shows the view, without saving.
    WriteGameRec(130, 10);
    game.GameNo += 1;
    boxes.clear();
    answer = 3;
    QString pending;  // the line the box is to speak
    SetMessageResponder([&](const MessageRequest& r) {
        if (pending.isEmpty()) pending = sound.SpeechText;
        boxes.push_back(r);
        return answer;
    });
    Choose("menuHallOfFame");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, Q("Save updated scoreboard for Bob first?"));
    EXPECT_EQ(boxes[0].title, Q("Rev Orari Hall Of Fame"));
    EXPECT_EQ(boxes[0].captions, (QStringList{"Yes", "No", "Cancel", ""}));
    EXPECT_EQ(pending, Q("Save scoreboard?"));
    EXPECT_FALSE(boxes[1].text.contains("130"));
    // Yes saves: the new game is seen.
    boxes.clear();
    answer = 1;
    Choose("menuHallOfFame");
    EXPECT_TRUE(boxes.back().text.contains("Widest: Bob won by 120 points in game 2")) << boxes.back().text.toStdString();
    // Busy: only the bell.
    boxes.clear();
    menus.MenuBusy = true;
    Pick("menuHallOfFame");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sound.bellsRung, 1);
}

TEST_F(ScoreViews, TheLeagueRanksByAveragePointsPerGame) {
    Board("anna", {{25, 0}, {0, 10}});   // 25 in 2 games: 12 (halves to even)
    Board("bob", {{27, 30}, {0, 5}}, 4);  // 27 in 2 games: 14
    Board("carl", {});                    // no games
    Board("dora", {{100, 100}});          // a tie counts as lost
    Raw("eve.tvs", "1,2,3\r\n");          // damaged
    const QList<LeagueRow> rows = LeagueTableRows(EveryPlayersGames());
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].Name, Q("Dora"));
    EXPECT_EQ(rows[0].Lost, 1);
    EXPECT_EQ(rows[0].Average, 100);
    EXPECT_EQ(rows[1].Name, Q("Bob"));
    EXPECT_EQ(rows[1].Average, 14);
    EXPECT_EQ(rows[1].For, 27);
    EXPECT_EQ(rows[1].Against, 35);
    EXPECT_EQ(rows[1].Won + rows[1].Lost, 2);
    EXPECT_EQ(rows[2].Name, Q("Anna"));
    EXPECT_EQ(rows[2].Average, 12);
    EXPECT_EQ(rows[2].Won, 1);
    EXPECT_EQ(rows[3].Name, Q("Carl"));
    EXPECT_EQ(rows[3].Average, 0);
    EXPECT_EQ(rows[3].Won + rows[3].Lost, 0);
    EXPECT_EQ(rows[3].Rank, 4);
}

TEST_F(ScoreViews, EqualAveragesGoByTheTextOfTheirPlace) {
    // More players than the roster lists: all of them are ranked.
    for (int i = 1; i <= 14; ++i) Board(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), {{10, 0}});
    QStringList order;
    for (const LeagueRow& r : LeagueTableRows(EveryPlayersGames())) order << r.Name;
    EXPECT_EQ(order, (QStringList{"P09", "P08", "P07", "P06", "P05", "P04", "P03", "P02", "P14", "P13", "P12", "P11",
                                  "P10", "P01"}));
}

TEST_F(ScoreViews, TheLeagueTableFormShowsEveryPlayerAndSpeaksThePlace) {
    Board("anna", {{25, 0}, {0, 10}});
    Board("bob", {{27, 30}, {0, 5}});
    Raw("carl.tvs", "damaged\r\n");
    players.PlayerName = "Anna";
    LoadPlayerScoreboard();
    boxes.clear();
    QString title, passed;
    int boxHeight = 0, lineHeight = 0;
    bool inhibited = true;
    SetModalResponder([&](QDialog& d) {
        title = d.windowTitle();
        auto* box = d.findChild<PictureBox*>("ScoreBox");
        ASSERT_NE(box, nullptr);
        boxHeight = box->height();
        lineHeight = box->TextHeight("Hg");
        inhibited = tableInput.MouseInhibited;
        EXPECT_EQ(d.findChild<PictureBox*>("Heading")->accessibleDescription(),
                  Q("Player\tWon\tLost\tFor\tAgainst\tAverage"));
        EXPECT_EQ(box->accessibleDescription(), Q("1.\tBob\t0\t2\t27\t35\t14\n2.\tAnna\t1\t1\t25\t10\t12"));
        auto* note = d.findChild<QLabel*>("Passed");
        passed = note->isVisible() ? note->text() : QString();
        // Every row has ink; below the last row the box is blank.
        for (int row = 0; row < 2; ++row) {
            bool ink = false;
            for (int x = 0; x < box->width() && !ink; ++x)
                for (int y = 3 + row * lineHeight; y < 3 + (row + 1) * lineHeight && !ink; ++y)
                    ink = box->Point(x, y) != box->Point(0, 0);
            EXPECT_TRUE(ink) << row;
        }
        ShotOf(d, "league");
        QTest::mouseClick(d.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    Choose("menuLeague");
    EXPECT_EQ(title, Q("League Table"));
    EXPECT_EQ(boxHeight, 2 * lineHeight + 6);  // one line per listed player
    EXPECT_FALSE(inhibited);                   // the table input is released once the form is built
    EXPECT_EQ(passed, Q("Scoreboards that could not be read: Carl"));
    EXPECT_TRUE(boxes.empty());  // nothing unsaved: no question
    EXPECT_TRUE(sound.spoken.contains(Q("0:League table. You are number 2"))) << sound.spoken.join("|").toStdString();
    EXPECT_TRUE(UnhandledErrors().empty());
}
}  // namespace
