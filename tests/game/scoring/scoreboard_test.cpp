/*
 * Checks that a scoreboard's bytes, the game's counters and the messages shown agree with one
 * another. The format tests hand byte strings straight to the parser and the formatting functions;
 * the file tests put a board on disk, load it into the global game, scoring and end-of-round
 * state, and save it again. Because that state is global, a file test begins with Fresh, and one
 * that expects a message installs a Boxes before the call that raises it. A mode number picks the
 * file: 1 is the player's board, 2 the diagnostic file, 4 the parked copy.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

#include "game/endroundstate.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoring.h"
#include "platform/errors.h"
#include "prefs/options.h"
#include "prefs/prefs.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "support/filelimit.h"

namespace {
// Gives an empty array for a file that cannot be opened as well as for an empty one, so a match
// with expected bytes also shows that the file exists.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Creates missing folders first, since opening a file does not. ASSERT_TRUE in a helper leaves the
// helper and not the test, so after a failed open the calling test runs on without its file. The
// bytes are out at the return because the destructor of f closes it.
void WriteFile(const QString& path, const QByteArray& b) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// Stands in for the user while it lives: it keeps each message request and answers with the number
// of a button, counted from 1, so that in the reset question 1 is Yes and 2 is No. The responder
// holds a pointer to this object, which is why the destructor takes it out again.
struct Boxes {
    std::vector<MessageRequest> seen;
    int answer = 1;
    Boxes() {
        SetMessageResponder([this](const MessageRequest& r) {
            seen.push_back(r);
            return answer;
        });
    }
    ~Boxes() { SetMessageResponder({}); }
};

// The reset comes before the preferences and the name, which are then set over whatever it leaves.
// A test that needs other preferences changes them after this call.
void Fresh(const QString& name = "Bob") {
    ResetProgramState();
    prefs = DefaultPrefs();
    players.PlayerName = name;
    shell.ProgramEnded = false;
}
}  // namespace

TEST(ScoreboardFormat, CurrentFormatExample) {
    // A record reads pack, seed, skill, date code, player's value, opponent's value. The separator
    // is five times -1 and then -10 minus the scoring type, so -10 means type 0 and -11 type 1.
    // Finished games stand above it, the rounds of the game in progress below.
    const QByteArray file = "52,4721,13,5120,388,140\r\n-1,-1,-1,-1,-1,-10\r\n52,3000,3,5121,2025,0\r\n";
    const auto c = ParseScoreboard(file);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Fields, 6);
    ASSERT_EQ(c->Games.size(), 1);
    EXPECT_EQ(c->Games[0], (GameRecord{52, 4721, 13, 5120, 388, 140}));
    EXPECT_FALSE(c->OlderFormat);
    EXPECT_EQ(c->SavedScoringType, 0);
    ASSERT_EQ(c->Rounds.size(), 1);
    EXPECT_EQ(c->Rounds[0], (RoundRecord{52, 3000, 3, 5121, 2025, 0}));
    // Written back field for field.
    QByteArray again = FormatGameRecord(c->Games[0]) + FormatSeparator(0) + FormatRoundRecord(c->Rounds[0]);
    EXPECT_EQ(again, file);
}

TEST(ScoreboardFormat, OlderVersions) {
    // Four fields: games, a separator with the scoring type, rounds without pack and seed.
    const auto four = ParseScoreboard("3,5000,120,95\r\n-1,-1,-1,-11\r\n3,5001,25,0\r\n");
    ASSERT_TRUE(four);
    EXPECT_EQ(four->Fields, 4);
    EXPECT_EQ(four->Games[0], (GameRecord{0, 0, 3, 5000, 120, 95}));
    EXPECT_EQ(four->SavedScoringType, 1);
    ASSERT_EQ(four->Rounds.size(), 1);
    EXPECT_EQ(four->Rounds[0].PlayerValue, 25);
    EXPECT_EQ(four->Rounds[0].Skill, 3);
    // Two fields: always older; the rounds are not read.
    const auto two = ParseScoreboard("150,80\r\n90,120\r\n-1,-1\r\n40,0\r\n");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->Fields, 2);
    EXPECT_TRUE(two->OlderFormat);
    // 999 stands for a type the file does not tell: a separator of two fields has no room for one.
    EXPECT_EQ(two->SavedScoringType, 999);
    // What the old line lacks is filled in: the skill becomes -1, and pack, seed and date become
    // 0.
    EXPECT_EQ(two->Games[1], (GameRecord{0, 0, -1, 0, 90, 120}));
    EXPECT_TRUE(two->Rounds.isEmpty());
    // Six fields with a separator above -10: older, the games kept.
    const auto six = ParseScoreboard("52,1,0,7000,120,10\r\n-1,-1,-1,-1,-1,-1\r\n52,1,0,7001,30,0\r\n");
    ASSERT_TRUE(six);
    EXPECT_TRUE(six->OlderFormat);
    EXPECT_EQ(six->Games.size(), 1);
    EXPECT_TRUE(six->Rounds.isEmpty());
    // Spaces around fields are accepted, and LF alone ends a line.
    EXPECT_TRUE(ParseScoreboard(" -1 , -1, -1,-1,-1 , -12\n"));
}

TEST(ScoreboardFormat, CorruptFiles) {
    // With the separator first, each later record is a round. 101 of them are refused and the 100
    // built further down are accepted, which pins the limit from both sides.
    QByteArray hundredAndOne = "-1,-1,-1,-1,-1,-10\r\n";
    for (int i = 0; i < 101; ++i) hundredAndOne += "52,1,0,7000,10,0\r\n";
    // 40000 is over 32767, the most a signed 16-bit number holds, and -15 would be scoring type 5.
    // A skill of 9 is refused in a round, though the first test reads a game record with 13 in
    // that place. The binary entry states its length because its first byte is zero, where a C
    // string would end.
    const std::vector<std::pair<const char*, QByteArray>> bad = {
        {"empty", ""},
        {"no separator", "52,1,0,7000,120,10\r\n"},
        {"truncated record", "52,1,0,7000\r\n-1,-1,-1,-1,-1,-10\r\n"},
        {"text for a number", "52,abc,0,7000,120,10\r\n-1,-1,-1,-1,-1,-10\r\n"},
        {"exponent", "52,1e5,0,7000,120,10\r\n-1,-1,-1,-1,-1,-10\r\n"},
        {"too big for 16 bits", "52,1,0,7000,40000,10\r\n-1,-1,-1,-1,-1,-10\r\n"},
        {"negative score", "52,1,0,7000,-5,10\r\n-1,-1,-1,-1,-1,-10\r\n"},
        {"no such scoring type", "-1,-1,-1,-1,-1,-15\r\n"},
        {"round with a skill of 9", "-1,-1,-1,-1,-1,-10\r\n52,1,9,7000,10,0\r\n"},
        {"101 rounds", hundredAndOne},
        {"binary", QByteArray("\x00\x01\x02,\xff", 5)},
    };
    for (const auto& [what, bytes] : bad) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(ParseScoreboard(bytes));
    }
    QByteArray hundred = "-1,-1,-1,-1,-1,-10\r\n";
    for (int i = 0; i < 100; ++i) hundred += "52,1,0,7000,10,0\r\n";
    EXPECT_TRUE(ParseScoreboard(hundred));
}

TEST(ScoreboardFormat, TheSessionsFinishedGamesJoinTheBoard) {
    const QByteArray g1 = "52,4721,13,5120,388,140\r\n", g2 = "52,9000,3,5122,120,95\r\n";
    const QByteArray g3 = "52,9100,3,5122,60,130\r\n", sep = "-1,-1,-1,-1,-1,-11\r\n";
    const QByteArray board = g1 + sep + "52,9000,3,5121,25,0\r\n";
    // The round on the board belonged to the game since finished: it goes with the board's rounds.
    EXPECT_EQ(BoardWithSessionGames(board, g1 + g2 + g3), g1 + g2 + g3 + sep);
    struct Case {
        const char* what;
        QByteArray board, list;
    };
    // The list has to begin with the board's own games and hold at least one more. Here g1 alone
    // adds nothing, g2 + g3 lacks g1 at its start, and a line with pack 0 and seed 0 counts as
    // automatic play. One unreadable line on either side refuses the whole merge, even when the
    // lines before it are good.
    const Case none[] = {
        {"nothing finished since", board, g1},
        {"a list of another board", board, g2 + g3},
        {"a game of automatic play", board, g1 + "0,0,3,5122,100,20\r\n"},
        {"a damaged list", board, g1 + "52,x\r\n"},
        {"a damaged board", "52,1\r\n", g1 + g2},
        {"an empty list", board, {}},
    };
    for (const Case& c : none) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(BoardWithSessionGames(c.board, c.list));
    }
    // A new board takes every game.
    EXPECT_EQ(BoardWithSessionGames(FormatSeparator(0), g2), g2 + FormatSeparator(0));
}

TEST(ScoreboardFormat, DateCode) {
    EXPECT_EQ(DateCodeOf(1994, 1, 1), 0);
    EXPECT_EQ(DateCodeOf(1994, 1, 2), 1);
    EXPECT_EQ(DateCodeOf(1995, 1, 1), 365);
    EXPECT_EQ(DateDecode(0), 34335);  // 1 January 1994 counted from 30 December 1899
    EXPECT_EQ(DateDecode(1), 34336);
    // Thirty years of 365 days and 7 leap days come to 10957, so this needs a clock set a little
    // over 30 years past day 0.
    EXPECT_GT(DateCode(), 11000);
}

TEST(ScoreboardFiles, FileNamesAreLowerCaseAndExact) {
    EXPECT_EQ(QFileInfo(ScoreboardPath("Bob")).fileName(), "bob.tvs");
    EXPECT_EQ(QFileInfo(ParkedScoreboardPath("Bob")).fileName(), "bob.tvsoff");
    // An empty path is the refusal: a name that would climb out of the folder gets none, and
    // neither does the marker name. The shutdown test below saves under that marker and expects no
    // file.
    EXPECT_EQ(ScoreboardPath("../x"), "");
    EXPECT_EQ(ScoreboardPath("!!!Finishing!!!"), "");
    EXPECT_EQ(QFileInfo(FinishedGamesListPath()).fileName(), "tavoli.tmp");
}

TEST(ScoreboardFiles, NewPlayerStartsAtGameOneRoundOne) {
    Fresh();
    // Replaces the Bob that Fresh has set, so that the name comes from the defaults of
    // PlayersState.
    players = PlayersState{};  // first start: the single default player
    EXPECT_EQ(players.PlayerName, "Player");
    // With no board on disk the load itself writes one, a lone separator, and the state counts as
    // saved from the start.
    LoadPlayerScoreboard();
    EXPECT_EQ(ReadFile(DocsFolder() + "/player.tvs"), "-1,-1,-1,-1,-1,-10\r\n");
    // On a file system that ignores case this would find player.tvs, so the check needs one that
    // tells the two names apart.
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/Player.tvs"));
    EXPECT_EQ(game.GameNo, 1);
    EXPECT_EQ(game.RoundNo, 1);
    EXPECT_EQ(scoreboard.SavedScoringType, 0);
    EXPECT_FALSE(ScoreSaveOutDated());
    EXPECT_TRUE(QFile::exists(FinishedGamesListPath()));
    EXPECT_EQ(GetPreviousPack(), 0);
    EXPECT_EQ(GetPreviousSeed(), 0.0);
    EXPECT_EQ(IniReadString(kBaseSection, "LastPlayer", ""), "Player");
}

TEST(ScoreboardFiles, ReadRebuildsGamesRoundsAndCounters) {
    Fresh();
    // Two finished games make this game number 3, and two rounds make it round number 3: each
    // counter is the number of records read plus one. 388 against 140 is a game for the player.
    WriteFile(DocsFolder() + "/bob.tvs",
              "52,4721,13,5120,388,140\r\n52,99,2,5121,100,100\r\n-1,-1,-1,-1,-1,-10\r\n"
              "52,3000,3,5121,2025,0\r\n52,3000,4,5122,0,40\r\n");
    LoadPlayerScoreboard();
    EXPECT_EQ(game.GameNo, 3);
    EXPECT_EQ(game.RoundNo, 3);
    EXPECT_EQ(endround.PlayerGamesWon, 1);
    EXPECT_EQ(endround.OppGamesWon, 1);  // equal totals count for the opponent
    EXPECT_EQ(endround.LastGameWinner, SeatOpponent);
    EXPECT_EQ(game.PlayerRoundsWon, 1);
    EXPECT_EQ(game.OppRoundsWon, 1);
    EXPECT_EQ(endround.LastRoundWinner, SeatOpponent);
    EXPECT_EQ(scoring.RoundCount, 2);
    // The table counts from 1. A row holds skill, date and the two values; the pack and seed of
    // the round are not in it.
    EXPECT_EQ(scoring.RoundsTable[1], (RoundRow{3, 5121, 2025, 0}));
    // The skill comes from the last round, 4 here, and not from the first, 3.
    EXPECT_EQ(scoring.GameSkill, 4);
    EXPECT_EQ(game.DealSeed, 3000);
    // The previous pack and seed belong to the last finished game, seed 99, while DealSeed above
    // is the 3000 of the rounds in progress.
    EXPECT_EQ(GetPreviousPack(), 52);
    EXPECT_EQ(GetPreviousSeed(), 99);
    // The list of finished games starts as the board's game lines, without the separator and the
    // rounds.
    EXPECT_EQ(ReadFile(FinishedGamesListPath()), "52,4721,13,5120,388,140\r\n52,99,2,5121,100,100\r\n");
    EXPECT_FALSE(ScoreSaveOutDated());
}

TEST(ScoreboardFiles, SaveWritesTheExactLayout) {
    Fresh();
    LoadPlayerScoreboard();
    // Seed and skill reach the file from these globals; the calls below pass just the two values.
    // The round and game numbers are moved on by hand, as no real round is played.
    game.DealSeed = 1234;
    game.RoundIdle = false;
    scoring.GameSkill = 2;
    AddRoundToScoreboard(2025, 0);
    game.RoundNo = 2;
    EXPECT_TRUE(ScoreSaveOutDated());
    WriteGameRec(388, 140);
    game.GameNo = 2;
    SaveScoreboard(1);
    const QString path = DocsFolder() + "/bob.tvs";
    // Taken after the save, so a run across midnight would compare two different codes.
    const QByteArray date = QByteArray::number(DateCode());
    EXPECT_EQ(ReadFile(path), "52,1234,2," + date + ",388,140\r\n-1,-1,-1,-1,-1,-10\r\n52,1234,2," + date +
                                  ",2025,0\r\n");
    EXPECT_FALSE(ScoreSaveOutDated());
}

TEST(ScoreboardFiles, ARedealOfTheGameMakesTheSaveOutOfDate) {
    Fresh();
    prefs.AutoStart = true;
    prefs.NoAnimation = true;
    prefs.QuickDeal = true;
    prefs.NoStartReminder = true;
    WriteFile(DocsFolder() + "/bob.tvs", "-1,-1,-1,-1,-1,-10\r\n52,5,0,7000,30,0\r\n");
    LoadPlayerScoreboard();
    EXPECT_FALSE(ScoreSaveOutDated());
    InitiateRedeal(800, false);  // the whole game dealt again: its round goes, nothing is added
    EXPECT_EQ(game.RoundNo, 1);
    EXPECT_EQ(scoring.RoundCount, 0);
    // An empty table is still a change: the file holds the round of 30 that the redeal took away.
    EXPECT_TRUE(ScoreSaveOutDated());
    SaveScoreboard(1);
    EXPECT_FALSE(ScoreSaveOutDated());
    // Clears the state in memory first, so that the zero rounds below come from the file.
    ResetScoreboard(800);
    ReadScoreboard(1);
    EXPECT_FALSE(ScoreSaveOutDated());
    EXPECT_EQ(scoring.RoundCount, 0);
}

TEST(ScoreboardFiles, AFailedSaveKeepsTheOldBoard) {
    Fresh();
    LoadPlayerScoreboard();
    AddRoundToScoreboard(40, 0);
    SaveScoreboard(1);
    const QString path = DocsFolder() + "/bob.tvs";
    const QByteArray before = ReadFile(path);
    // Not a byte can be written: the save fails and the old board is still there whole.
    AddRoundToScoreboard(0, 30);
    {
        // The inner block ends the limit's life, which keeps it from reaching past this one save.
        fx::FileSizeLimit limit(0);
        ASSERT_TRUE(limit.Active());
        SaveScoreboard(1);
    }
    EXPECT_EQ(ReadFile(path), before);
    // The failed save may leave its error in a global list, where a later test would count it.
    ClearUnhandledErrors();
}

TEST(ScoreboardFiles, ASaveCutShortKeepsTheOldBoard) {
    Fresh();
    LoadPlayerScoreboard();
    AddRoundToScoreboard(40, 0);
    SaveScoreboard(1);
    const QString path = DocsFolder() + "/bob.tvs";
    const QByteArray before = ReadFile(path);
    // Empties the list so that the single error counted below belongs to the cut save.
    ClearUnhandledErrors();
    AddRoundToScoreboard(0, 30);
    {
        // Without finished games the separator comes first and takes 20 bytes with its line end,
        // so 16 stops the write inside it.
        fx::FileSizeLimit limit(16);  // the new board cannot be written whole
        ASSERT_TRUE(limit.Active());
        SaveScoreboard(1);
    }
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(QDir(DocsFolder()).entryList(QDir::Files), QStringList{"bob.tvs"});  // no half-written leftovers
    EXPECT_EQ(UnhandledErrors().size(), 1u);
    // A failed save has to leave the board marked out of date, or the round of 30 would count as
    // saved.
    EXPECT_TRUE(ScoreSaveOutDated());
    ClearUnhandledErrors();
}

TEST(ScoreboardFiles, DiagnosticCopyAndShutdownMarker) {
    Fresh();
    const QByteArray board = "-1,-1,-1,-1,-1,-10\r\n52,77,0,7000,40,0\r\n";
    WriteFile(DocsFolder() + "/bob.tvs", board);
    LoadPlayerScoreboard();
    EXPECT_FALSE(ScoreSaveOutDated());
    shell.DiagFile = DataFolder() + "/report.txt";
    SaveScoreboard(2);
    // The diagnostic copy puts the file's name in a quoted line above the board's own bytes.
    EXPECT_EQ(ReadFile(shell.DiagFile), "\"========== bob.tvs ==========\"\r\n" + board);
    EXPECT_EQ(ReadFile(DocsFolder() + "/bob.tvs"), board);
    // Mode 2 sets the mark although nothing has changed since the load, so a diagnostic copy does
    // not pass for a save of the board.
    EXPECT_TRUE(ScoreSaveOutDated());
    players.PlayerName = "!!!Finishing!!!";
    SaveScoreboard(1);
    EXPECT_FALSE(QFile::exists(DocsFolder() + "/!!!finishing!!!.tvs"));
}

TEST(ScoreboardFiles, OlderFormatNoticeAndNoReconcile) {
    Fresh();
    // Has to exist before the load, which is what shows the notice.
    Boxes boxes;
    WriteFile(DocsFolder() + "/bob.tvs", "150,80\r\n-1,-1\r\n");
    LoadPlayerScoreboard();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Rur Idudu Zareduduv");
    EXPECT_EQ(boxes.seen[0].text, "Scoreboard file for Bob is in an older format\n\nAll previous game scores will be "
                                  "recovered,\nbut the rounds of the game in progress cannot.");
    EXPECT_EQ(endround.PlayerGamesWon, 1);
    EXPECT_EQ(game.GameNo, 2);
    // No type was read, so 999 stays and there is none to reconcile with.
    EXPECT_EQ(scoreboard.SavedScoringType, 999);
}

namespace {
// Looks in the one folder it is given, which lets a test tell a copy beside the board from one
// beside the parked file.
QStringList DamagedCopies(const QString& folder) {
    return QDir(folder).entryList({"*.damaged-*"}, QDir::Files, QDir::Name);
}
}  // namespace

// The reset keeps the damaged board beside itself first (one cut line loses no intact game for good), and the
// question says where; "No" leaves the board as it is and no copy.
TEST(ScoreboardFiles, CorruptFilesAskToResetAndKeepACopy) {
    const QByteArray intact = "52,1,0,7000,120,10\r\n52,2,0,7001,40,110\r\n";
    // The first two cases break at their first line, one with five fields and one with text. The
    // other two start with two intact games and break in a round: one holds -4, the other stops
    // after four of its six fields.
    const QByteArray cases[] = {"52,1,0,7000,120\r\n", "x,y\r\n-1,-1\r\n",
                                intact + "-1,-1,-1,-1,-1,-10\r\n52,1,0,7001,-4,0\r\n",
                                intact + "-1,-1,-1,-1,-1,-10\r\n52,1,0,70"};  // a negative value, a cut line
    for (const QByteArray& bad : cases) {
        Fresh();
        // Copies kept for the case before would be counted with this one's.
        for (const QString& old : DamagedCopies(DocsFolder())) QFile::remove(DocsFolder() + "/" + old);
        Boxes boxes;
        WriteFile(DocsFolder() + "/bob.tvs", bad);
        LoadPlayerScoreboard();
        const QStringList copies = DamagedCopies(DocsFolder());
        ASSERT_EQ(copies.size(), 1) << bad.toStdString();
        EXPECT_TRUE(copies[0].startsWith("bob.tvs.damaged-"));
        const QString copy = DocsFolder() + "/" + copies[0];
        EXPECT_EQ(ReadFile(copy), bad);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].title, "Corrupt Scoreboard File for Bob");
        EXPECT_EQ(boxes.seen[0].text, "Do you want to reset this scoreboard?\n(\"Yes\" to reset, \"No\" to exit Rev "
                                      "Orari)\n\nA copy of the damaged file is kept as\n" + copy);
        EXPECT_EQ(boxes.seen[0].captions, (QStringList{"Yes", "No", "", ""}));
        // The reset drops the two intact games from the board as well, so they live on just in the
        // copy.
        EXPECT_EQ(ReadFile(DocsFolder() + "/bob.tvs"), "-1,-1,-1,-1,-1,-10\r\n");
        EXPECT_EQ(game.GameNo, 1);
    }
    Fresh();
    for (const QString& old : DamagedCopies(DocsFolder())) QFile::remove(DocsFolder() + "/" + old);
    Boxes no;
    // Picks the second caption, No, which ends the program instead of resetting.
    no.answer = 2;
    WriteFile(DocsFolder() + "/bob.tvs", "garbage");
    LoadPlayerScoreboard();
    EXPECT_TRUE(shell.ProgramEnded);
    EXPECT_EQ(ReadFile(DocsFolder() + "/bob.tvs"), "garbage");
    EXPECT_TRUE(DamagedCopies(DocsFolder()).isEmpty());
}

TEST(ScoreboardFiles, ReconcileWithTheSavedScoringType) {
    Fresh();
    Boxes boxes;
    // -11 is Hollywood scoring, while Fresh has left the option at Standard.
    WriteFile(DocsFolder() + "/bob.tvs", "-1,-1,-1,-1,-1,-11\r\n52,5,0,7000,30,0\r\n52,5,0,7000,0,20\r\n");
    LoadPlayerScoreboard();
    EXPECT_EQ(scoreboard.SavedScoringType, stHollywood);
    // The option gives way to the board, not the board to the option, so the two saved rounds
    // stay.
    ReconcileScoreboardType();
    EXPECT_EQ(prefs.ScoringType, stHollywood);
    EXPECT_TRUE(prefs.HollywoodScoring);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "The saved rule option specifies Standard Scoring\n\nThe saved game in progress for "
                                  "Bob uses Hollywood Scoring. \n\nRule option has been changed to continue game in "
                                  "progress.");
    EXPECT_EQ(boxes.seen[0].style, 5);
    EXPECT_EQ(scoring.RoundCount, 2);

    // Under a lower target the saved rounds have closed every column: the game restarts.
    Fresh();
    Boxes again;
    // With 25 to win, the first 30 closes column one, the second column two and the third column
    // three, since Hollywood scoring enters a side's later wins in further columns too. No column
    // is left open, so the rounds are dropped and the option keeps its Standard type.
    prefs.PointsPerGame = 25;
    WriteFile(DocsFolder() + "/bob.tvs", "-1,-1,-1,-1,-1,-11\r\n52,5,0,7000,30,0\r\n52,5,0,7000,30,0\r\n"
                                         "52,5,0,7000,30,0\r\n");
    LoadPlayerScoreboard();
    ReconcileScoreboardType();
    EXPECT_EQ(prefs.ScoringType, stStandard);
    EXPECT_EQ(scoring.RoundCount, 0);
    EXPECT_EQ(game.RoundNo, 1);
    EXPECT_EQ(game.PlayerRoundsWon, 0);
    ASSERT_EQ(again.seen.size(), 1u);
    EXPECT_EQ(again.seen[0].text, "Game  1 is being restarted");
}

TEST(ScoreboardFiles, StarPatternNeverMeetsTheParkedCopy) {
    Fresh();
    LoadPlayerScoreboard();
    SaveScoreboard(4);
    EXPECT_TRUE(QFile::exists(DataFolder() + "/bob.tvsoff"));
    // Put by hand into the folder that is searched, since the parked copy itself lies in the data
    // folder.
    WriteFile(DocsFolder() + "/ann.tvsoff", "x");
    const QStringList boards = QDir(DocsFolder()).entryList({"*.tvs"}, QDir::Files);
    EXPECT_EQ(boards, QStringList{"bob.tvs"});
}

TEST(ScoreboardFiles, ACorruptParkedCopyIsResetInItsOwnPlace) {
    Fresh();
    Boxes boxes;
    const QByteArray own = "52,1,0,7000,120,10\r\n-1,-1,-1,-1,-1,-10\r\n";
    WriteFile(DocsFolder() + "/bob.tvs", own);
    // Three fields fit none of the layouts of two, four and six.
    WriteFile(DataFolder() + "/bob.tvsoff", "1,2,3\r\n");
    ResetScoreboard(800);
    ReadScoreboard(4);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(ReadFile(DocsFolder() + "/bob.tvs"), own);
    EXPECT_EQ(ReadFile(DataFolder() + "/bob.tvsoff"), "-1,-1,-1,-1,-1,-10\r\n");
    const QStringList copies = DamagedCopies(DataFolder());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadFile(DataFolder() + "/" + copies[0]), "1,2,3\r\n");
}

TEST(ScoreboardFiles, ParkedCopyRoundTrip) {
    Fresh();
    WriteFile(DocsFolder() + "/bob.tvs", "52,8,1,7000,120,10\r\n-1,-1,-1,-1,-1,-12\r\n52,8,1,7001,0,1030\r\n");
    LoadPlayerScoreboard();
    SaveScoreboard(4);
    // The separator is written for the option in force, Standard, and not for the type that was
    // read, as nothing here has reconciled the two. So -12 becomes -10 while the rest stays byte
    // for byte.
    EXPECT_EQ(ReadFile(DataFolder() + "/bob.tvsoff"), ReadFile(DocsFolder() + "/bob.tvs").replace("-12", "-10"));
    // Empties the state so that the game and round checked below can come from the parked copy
    // alone.
    ResetScoreboard(800);
    ReadScoreboard(4);
    EXPECT_EQ(game.GameNo, 2);
    EXPECT_EQ(scoring.RoundCount, 1);
    EXPECT_EQ(scoring.RoundsTable[1].OppValue, 1030);
}

TEST(ScoreboardFiles, ADamagedFinishedGamesListNeverReplacesTheBoard) {
    Fresh();
    const QByteArray board = "52,1,0,7000,120,10\r\n-1,-1,-1,-1,-1,-10\r\n";
    WriteFile(DocsFolder() + "/bob.tvs", board);
    LoadPlayerScoreboard();
    ClearUnhandledErrors();
    // A save depends on this list for its finished games, so a line it cannot read has to stop the
    // save before the board is touched.
    WriteFile(FinishedGamesListPath(), "52,1,zz\r\n");
    SaveScoreboard(1);
    EXPECT_EQ(ReadFile(DocsFolder() + "/bob.tvs"), board);
    ASSERT_EQ(UnhandledErrors().size(), 1u);
    EXPECT_EQ(UnhandledErrors()[0].location, "Scoring:SaveScoreboard (1)");
    ClearUnhandledErrors();
}
