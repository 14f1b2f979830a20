/*
 * Checks the rule queries, the status prompts, the play status and the choice of who starts a game
 * or round. The tests set the global state (prefs, game, autoPlay, onlineLink, scoring) directly,
 * call one function and read the result from its return value or from that state, so Fresh() comes
 * first to clear what an earlier case left. The starter tests also use the finished games list on
 * disk: they write it, ask WhoStartsGame() and expect the loser of the last game that counts. Some
 * calls change more than they return: ShowStatusDisplay() can rewrite the caller's code, and
 * WhoStartsRound() can change the game's starter.
 */
#include "game/ai/autoplaystate.h"
#include "game/cardctrl.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoringstate.h"
#include "game/gamectrl.h"
#include "table/rulespanel.h"
#include "shell/generalstate.h"
#include "game/moves/tableinputstate.h"
#include "online/linkstate.h"
#include "prefs/prefsstate.h"
#include "shell/programstate.h"
#include "shell/selectors.h"
#include "support/fixtures.h"
#include "table/statusbarstate.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
void Fresh() {
    ResetProgramState();
}
}  // namespace

TEST(Rules, KnockLevelTable) {
    struct Case {
        bool oklahoma, oklaAceGin, mustGin;
        const char* upcard;
        int level;
    };
    // Without Oklahoma the level is 10, or 0 when gin is required. With Oklahoma the up-card sets
    // it: court cards give 10, 7S gives 7 and an ace 1, or 0 when aces ask for gin. MustGin has no
    // effect under Oklahoma, as 9C still gives 9, and OklaAceGin has none without it.
    const Case cases[] = {
        {false, false, false, "KS", 10}, {false, false, true, "KS", 0},  {true, false, false, "KH", 10},
        {true, false, false, "QD", 10},  {true, false, false, "JC", 10}, {true, false, false, "7S", 7},
        {true, false, false, "AH", 1},   {true, true, false, "AH", 0},   {true, false, true, "9C", 9},
        {true, true, true, "2D", 2},     {false, true, false, "AH", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upcard);
        Fresh();
        prefs.Oklahoma = c.oklahoma;
        prefs.OklaAceGin = c.oklaAceGin;
        prefs.MustGin = c.mustGin;
        fx::SetPile(c.upcard);
        // Set so that the check below can show that SetKnockLevel() clears it.
        game.FirstDiscardPending = true;
        SetKnockLevel();
        EXPECT_EQ(game.KnockLevel, c.level);
        EXPECT_FALSE(game.FirstDiscardPending);
    }
}

TEST(Rules, Queries) {
    Fresh();
    EXPECT_TRUE(AceCanBeLow());
    EXPECT_FALSE(AceCanBeHigh());
    prefs.AceCanMeldHigh = true;
    EXPECT_TRUE(AceCanBeHigh());
    EXPECT_EQ(GetDealSize(), 10);
    prefs.Deal11 = true;
    EXPECT_EQ(GetDealSize(), 11);
    EXPECT_EQ(GetStockSize(), 52);

    // Spade doubling needs the option, a spade up-card and a non-empty pile.
    Fresh();
    prefs.DoubleSpade = true;
    game.Upcard = fx::Card("5S");
    EXPECT_FALSE(SpadeDouble());
    // Only the pile changes between these two checks, which shows that the up-card alone is not
    // enough.
    fx::SetPile("5S");
    EXPECT_TRUE(SpadeDouble());
    game.Upcard = fx::Card("5H");
    EXPECT_FALSE(SpadeDouble());
    prefs.DoubleSpade = false;
    game.Upcard = fx::Card("5S");
    EXPECT_FALSE(SpadeDouble());

}

TEST(Rules, RulesActiveCountsTheTwelveRules) {
    Fresh();
    EXPECT_FALSE(RulesActive());
    // Eleven of the twelve rules, each active when true. Pointers to members let one loop switch
    // on one rule at a time, starting from default preferences.
    bool PrefsState::*const rules[] = {&PrefsState::SameRankMeldsOnly, &PrefsState::RunMeldsOnly,
                                       &PrefsState::LayoffOnGin,       &PrefsState::DoubleGin,
                                       &PrefsState::AceCanMeldHigh,    &PrefsState::VantryGin,
                                       &PrefsState::SeriesScoring,     &PrefsState::HollywoodScoring,
                                       &PrefsState::MustGin,           &PrefsState::Oklahoma,
                                       &PrefsState::Deal11};
    for (auto r : rules) {
        prefs = {};
        prefs.*r = true;
        EXPECT_TRUE(RulesActive());
    }
    prefs = {};
    // The twelfth rule works the other way round: it is on by default, and switching it off counts
    // as an active rule.
    prefs.NoRediscard = false;
    EXPECT_TRUE(RulesActive());
    prefs = {};
    // These options only refine other rules or the start, so even all four together do not count.
    prefs.HollywoodDoubling = prefs.DoubleSpade = prefs.OklaAceGin = prefs.NoStartChoice = true;
    EXPECT_FALSE(RulesActive());
}

TEST(Prompts, EveryCodeShowsItsText) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},
        {1, "Setting up game..."},
        {2, "Shuffling..."},
        {21, "Cutting for deal..."},
        {3, "Dealing..."},
        {39, "Waiting for deal..."},
        {4, "Your turn.  Take a card."},
        {5, "Play your turn.  Knock or discard."},
        {6, "Click on a meld to add card(s)."},
        {7, "Select at least three cards to meld."},
        {8, "Click on table to play new meld."},
        {9, "Click on the mat to play the meld."},
        {10, "Opponent is thinking..."},
        {11, "End of round."},
        {13, "Ready to start."},
        {15, "End of AutoPlay."},
        {16, "  <--- Press button to start"},
        {12, ""},
        {1001, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Fresh();
        // A copy, because ShowStatusDisplay() may write another code back into its argument.
        int code = c.code;
        ShowStatusDisplay(code);
        EXPECT_EQ(statusField.StatusText, QString::fromLatin1(c.text));
        // A code without text is stored as 0, not under its own number: 12 and 1001 both leave 0
        // here.
        EXPECT_EQ(game.StatusCode, *c.text ? c.code : 0);
    }
    Fresh();
    // Once someone has knocked, the same code 5 asks for layoffs where it otherwise asks for a
    // knock or discard.
    game.Knocker = SeatOpponent;
    ShowStatusDisplay(5);
    EXPECT_EQ(statusField.StatusText, QStringLiteral("Play your turn.  Layoff cards"));
    onlineLink.OnlineGame = true;
    ShowStatusDisplay(10);
    EXPECT_EQ(statusField.StatusText, QStringLiteral("Waiting for online opponent..."));
    // Code 39 names the dealer's wait when the opponent starts the round.
    onlineLink = {};
    game.GameStarter = SeatOpponent;
    ShowStatusDisplay(39);
    EXPECT_EQ(statusField.StatusText, QStringLiteral("Waiting for OK to deal..."));
}

TEST(Prompts, NoStatusAutomaticPlayAndRedraws) {
    Fresh();
    prefs.NoStatus = true;
    ShowStatusDisplay(4);
    EXPECT_EQ(statusField.StatusText, QString());
    EXPECT_EQ(game.StatusCode, 0);
    // The start prompt is shown even when status texts are switched off.
    ShowStatusDisplay(16);
    EXPECT_EQ(statusField.StatusText, QStringLiteral("  <--- Press button to start"));
    EXPECT_EQ(statusField.printed.value(0), QStringLiteral("  <--- Press button to start"));  // straight onto the bar
    EXPECT_EQ(game.StatusCode, 16);

    // The same code twice redraws nothing, unless a refusal message was shown meanwhile.
    Fresh();
    ShowStatusDisplay(4);
    // Counted before the repeat, so that the test does not depend on how many draws the first call
    // needed.
    const int draws = statusbar.drawnFields.count(10);
    ShowStatusDisplay(4);
    EXPECT_EQ(statusbar.drawnFields.count(10), draws);
    // The refusal has covered the prompt, so the same code must be drawn again, and the message is
    // cleared in doing so.
    statusField.StatusMessage = QStringLiteral("Wait for your turn.");
    ShowStatusDisplay(4);
    EXPECT_EQ(statusbar.drawnFields.count(10), draws + 1);
    EXPECT_TRUE(statusField.StatusMessage.isEmpty());

    // AutoStep with a round in play: the caller's code becomes 901.
    Fresh();
    autoPlay.AutoPlayActive = true;
    game.RoundIdle = false;
    game.TurnOwner = SeatPlayer;
    int code = 0;
    ShowStatusDisplay(code);
    EXPECT_EQ(statusField.StatusText, QStringLiteral("AutoStep: Player's Turn"));
    // 901 stands for the player's turn and 902, further down, for the opponent's. Both are written
    // back to the caller and replace whatever code was passed, here 0 and 4.
    EXPECT_EQ(code, 901);
    EXPECT_EQ(game.StatusCode, 901);
    // The end of automatic play keeps its own text, without the name of the mode in front.
    ShowStatusDisplay(15);
    EXPECT_EQ(statusField.StatusText, QStringLiteral("End of AutoPlay."));
    autoPlay.TutorialActive = true;
    game.TurnOwner = SeatOpponent;
    ShowStatusDisplay(1002);
    EXPECT_EQ(statusField.StatusText, QStringLiteral("Tutorial Paused: (Opponent's Turn)"));
    autoPlay.TutorialActive = false;
    autoPlay.AutoPlayerMode = true;
    code = 4;
    ShowStatusDisplay(code);
    EXPECT_EQ(statusField.StatusText, QStringLiteral("AutoPlay: Opponent's Turn"));
    EXPECT_EQ(code, 902);
    game.RoundIdle = true;
    // With no round in play there is no turn to name, so a turn prompt comes out empty.
    ShowStatusDisplay(4);
    EXPECT_EQ(statusField.StatusText, QString());
    ShowStatusDisplay(3);
    EXPECT_EQ(statusField.StatusText, QStringLiteral("AutoPlay: Dealing..."));
}


// Every mode's name with every state of the automatic play's prompt, whatever was shown before.
TEST(Prompts, AutomaticPlayNamesItsModeAndState) {
    struct Mode {
        bool tutorial, autoPlayer, autopilot;
        const char* name;
    };
    // The flags overlap, and the order of precedence is what counts: the tutorial wins over both
    // others, OnlineAutopilot changes the name only together with AutoPlayerMode, and without
    // AutoPlayerMode the name stays AutoStep.
    const Mode modes[] = {{true, true, true, "Tutorial"},
                          {false, true, true, "AutoPilot"},
                          {false, true, false, "AutoPlay"},
                          {false, false, true, "AutoStep"}};
    struct State {
        int code;
        bool idle, playersTurn, opponentStarts;
        const char* text;
    };
    const State states[] = {{1, true, true, false, ": Stopped"},
                            {3, true, true, false, ": Dealing..."},
                            {1001, true, true, false, ": Starting..."},
                            {1002, false, true, false, " Paused: (Player's Turn)"},
                            {1002, false, false, false, " Paused: (Opponent's Turn)"},
                            {4, false, true, false, ": Player's Turn"},
                            {4, false, false, false, ": Opponent's Turn"},
                            {39, true, true, true, ": Waiting for OK to deal..."},
                            {39, true, true, false, ": Waiting for deal..."}};
    Fresh();
    autoPlay.AutoPlayActive = true;
    for (const Mode& m : modes) {
        // The state is deliberately not reset between the 4 x 9 combinations, so each prompt has
        // to replace the one before it.
        for (const State& s : states) {
            autoPlay.TutorialActive = m.tutorial;
            autoPlay.AutoPlayerMode = m.autoPlayer;
            autoPlay.OnlineAutopilot = m.autopilot;
            game.RoundIdle = s.idle;
            game.TurnOwner = s.playersTurn ? SeatPlayer : SeatOpponent;
            game.GameNo = 2;  // no automatic first game: the starter decides
            // In the first round the game's starter also starts the round, so GameStarter alone
            // picks between the two texts of code 39.
            game.RoundNo = 1;
            game.GameStarter = s.opponentStarts ? SeatOpponent : SeatPlayer;
            ShowStatusDisplay(s.code);
            EXPECT_EQ(statusField.StatusText, QString::fromLatin1(m.name) + QString::fromLatin1(s.text))
                << m.name << " " << s.code;
        }
    }
}
TEST(PlayStatus, PromptsFollowTheSelection) {
    Fresh();
    SetPlayStatus(2);
    EXPECT_EQ(game.TurnOwner, SeatPlayer);
    EXPECT_EQ(game.StatusCode, 4);
    struct Case {
        int selected, melds, code;
    };
    // With nothing selected the prompt is 5. Two cards are too few for a new meld: with a meld on
    // the table they can be added (6), otherwise more must be selected (7). Three or more can be
    // played, onto the bare mat (9) or beside other melds (8).
    for (const Case c : {Case{0, 0, 5}, Case{0, 1, 5}, Case{2, 0, 7}, Case{2, 1, 6}, Case{3, 0, 9}, Case{4, 2, 8}}) {
        game.HiliteCount = c.selected;
        game.MeldCount = c.melds;
        SetPlayStatus(3);
        EXPECT_EQ(game.StatusCode, c.code) << c.selected << " " << c.melds;
    }
    game.TurnOwner = SeatOpponent;
    // Unlike status 2, this one leaves the turn with the opponent. The prompt is still the 8 of
    // the last case, four cards selected with two melds.
    SetPlayStatus(5);
    EXPECT_EQ(game.PlayStatus, 5);
    EXPECT_EQ(game.StatusCode, 8);
    EXPECT_EQ(game.TurnOwner, SeatOpponent);
    // Automatic play stores the status only.
    Fresh();
    autoPlay.AutoPlayActive = true;
    game.TurnOwner = SeatOpponent;
    SetPlayStatus(2);
    EXPECT_EQ(game.PlayStatus, 2);
    EXPECT_EQ(game.TurnOwner, SeatOpponent);
    EXPECT_EQ(game.StatusCode, 0);
}

TEST(WhoStarts, AlternationHostAndAutomaticPlay) {
    Fresh();
    // With this rule off, the starter depends on the number alone: odd games go to the player,
    // even ones to the opponent.
    prefs.LoserStarts = false;
    for (int g = 1; g <= 5; ++g) EXPECT_EQ(WhoStartsGame(g), g % 2 ? SeatPlayer : SeatOpponent);
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 1;
    // The two online sides must get opposite answers for the same game, since each sees the other
    // as the opponent.
    EXPECT_EQ(WhoStartsGame(1), SeatOpponent);
    onlineLink.OnlineSide = 2;
    EXPECT_EQ(WhoStartsGame(1), SeatPlayer);
    onlineLink = {};

    game.GameStarter = SeatPlayer;
    EXPECT_EQ(WhoStartsRound(1), SeatPlayer);
    EXPECT_EQ(WhoStartsRound(2), SeatOpponent);
    game.GameStarter = SeatOpponent;
    EXPECT_EQ(WhoStartsRound(1), SeatOpponent);
    EXPECT_EQ(WhoStartsRound(2), SeatPlayer);
    game.GameStarter = 0;  // no starter: alternates as for the opponent
    EXPECT_EQ(WhoStartsRound(3), SeatOpponent);

    autoPlay.AutoPlayActive = true;
    // In the first automatic game, asking who starts a round also writes GameStarter: it is set to
    // the player here and holds the opponent after the two calls. The order of these calls
    // therefore matters.
    game.GameNo = 1;
    game.GameStarter = SeatPlayer;
    EXPECT_EQ(WhoStartsRound(1), SeatPlayer);
    EXPECT_EQ(WhoStartsRound(2), SeatOpponent);
    EXPECT_EQ(game.GameStarter, SeatOpponent);
}

TEST(WhoStarts, LoserStarts) {
    Fresh();
    // Games: the loser of the last finished game starts; a tie counts as the opponent's win.
    auto writeGames = [](const char* text) {
        QFile f(FinishedGamesListPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    // The fifth and sixth numbers are the player's and the opponent's scores. 150 to 90 is a win
    // for the player, so the opponent starts.
    writeGames("52,123,1,100,150,90\r\n");
    EXPECT_EQ(WhoStartsGame(2), SeatOpponent);
    writeGames("52,123,1,100,150,90\r\n52,124,1,100,80,80\r\n");
    EXPECT_EQ(WhoStartsGame(3), SeatPlayer);
    // Only the games before the separator line count. The 20 to 190 loss makes the player start,
    // whereas the 180 to 80 after it would have named the opponent.
    writeGames("52,123,1,100,20,190\r\n-1,-1,0,0,0,0\r\n52,124,1,100,180,80\r\n");
    EXPECT_EQ(WhoStartsGame(3), SeatPlayer);
    // An empty list is not an error: the player starts, although alternation would give game 2 to
    // the opponent.
    writeGames("");
    EXPECT_EQ(WhoStartsGame(2), SeatPlayer);
    QFile::remove(FinishedGamesListPath());
    ClearUnhandledErrors();
    // A missing list, unlike an empty one, gives no starter at all and reports an error.
    EXPECT_EQ(WhoStartsGame(2), 0);
    ASSERT_FALSE(UnhandledErrors().empty());
    EXPECT_EQ(UnhandledErrors().back().location, QStringLiteral("Gamectrl:WhoStartsGame (2)"));
}

// The list read as a text stream reads it: carriage returns dropped wherever they stand, blank lines passed
// over, numbers with blanks around them, the first separator line ending the games; a text that is not plain
// ASCII decoded as the stream decodes it (a byte-order mark, no-break spaces, a bad byte).
TEST(WhoStarts, TheLastFinishedGameAsATextStreamReadsTheList) {
    Fresh();
    // Seat 0 means that a line with too few fields spoiled the list, even when a good line stands
    // before it. The byte escapes are split from the digits after them because a hex escape would
    // otherwise swallow those digits.
    const struct {
        const char* text;
        int seat;
    } cases[] = {
        {"52,123,1,100,150,90", SeatOpponent},
        {"52,123,1,100,150,90\n\n \t\n", SeatOpponent},
        {"52,123,1,100,1\r50,90\r\n", SeatOpponent},
        {"52,123,1,100,15\r,90\r\r\n", SeatPlayer},
        {"52,123,1,100, 150 , 90 ,7,8\n", SeatOpponent},
        {"52,123,1,100,80,80\n", SeatPlayer},
        {"52,123,1,100,150,90\n -1 ,-1,0,0,0,0\n52,1,1,1,1,90\n", SeatOpponent},
        {"52,123,1,100,150,90\n-1,-2,0,0,0,0\n52,1,1,1,1,90\n", SeatPlayer},
        {"-1,-1,-1,-1,-1,-10\n52,1,1,1,150,90\n", SeatPlayer},
        {"\xEF\xBB\xBF" "52,123,1,100,150,90\r\n", SeatOpponent},
        {"52,123,1,100,\xC2\xA0" "150,90\n", SeatOpponent},
        {"52,123,1,100,\xC3" "150,90\n", SeatPlayer},
        {"52,123,1,100,1e3,9.5e2\n", SeatOpponent},
        {"52,123,1,100,abc,90\n", SeatPlayer},
        {"52,123,1,100,150,90\n52,123\n", 0},
        {"52,123,1,100,150,90\r\n\r\n\r52,123,1,100,150\r\n", 0},
    };
    // Two cases to trace: "15\r" reads as 15, which loses to 90, so the player starts; "1e3"
    // against "9.5e2" is 1000 to 950, so the opponent does. "-1,-2" is no separator, so the 1 to
    // 90 game after it counts.
    for (const auto& c : cases) {
        QFile f(FinishedGamesListPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        // The file object is still alive here, so it has to be closed to get the text to disk
        // before the list is read.
        f.close();
        // Percent encoding keeps carriage returns and bad bytes readable in a failure message.
        EXPECT_EQ(WhoStartsGame(2), c.seat) << QByteArray(c.text).toPercentEncoding().constData();
    }
    // A list in UTF-16 with its byte-order mark reads as the same list.
    QFile f(FinishedGamesListPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QString games = QStringLiteral("52,123,1,100,20,190\r\n52,124,1,100,150,90\r\n");
    f.write("\xFF\xFE");
    // FF FE announces little-endian units, and utf16() gives them in the machine's own order, so
    // this fits a little-endian machine. The size counts 16-bit units, hence the factor of two.
    f.write(reinterpret_cast<const char*>(games.utf16()), games.size() * 2);
    f.close();
    EXPECT_EQ(WhoStartsGame(2), SeatOpponent);
}

// A long session: the games this session appends are followed without reading the list again, and a list
// changed from outside (rewritten, damaged, removed) is read again.
TEST(WhoStarts, FollowsTheGamesTheSessionAppendsAndAListChangedFromOutside) {
    Fresh();
    ResetScoreboard(selNormal);
    EXPECT_EQ(WhoStartsGame(2), SeatPlayer);
    // Player's total, opponent's total and the expected starter. The tie at 100 counts as the
    // opponent's win, so the player starts.
    const int totals[][3] = {{150, 90, SeatOpponent}, {20, 190, SeatPlayer}, {100, 100, SeatPlayer}, {205, 0, SeatOpponent}};
    for (const auto& t : totals) {
        WriteGameRec(t[0], t[1]);
        EXPECT_EQ(WhoStartsGame(3), t[2]) << t[0] << " to " << t[1];
    }
    // Shows that the answers above came from following the session's own appends.
    EXPECT_TRUE(scoreboard.FinishedGames.OwnAppend);
    auto write = [](const char* text) {
        QFile f(FinishedGamesListPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    // The last appended game, 205 to 0, would name the opponent, so a remembered answer would fail
    // this check.
    write("52,1,1,1,20,90\r\n");
    EXPECT_EQ(WhoStartsGame(3), SeatPlayer);
    write("52,1,1,1,150,90\r\n-1,-1,0,0,0,0\r\n");
    // If this record counted, the player would have lost 0 to 300 and would start; the 150 to 90
    // before the separator has to decide.
    WriteGameRec(0, 300);  // after the separator: does not count
    EXPECT_EQ(WhoStartsGame(3), SeatOpponent);
    write("52,1,1,1,150,90\r\n52,1\r\n");
    WriteGameRec(0, 300);  // after a damaged line: still damaged
    ClearUnhandledErrors();
    EXPECT_EQ(WhoStartsGame(3), 0);
    EXPECT_FALSE(UnhandledErrors().empty());
    write("52,1,1,1,150,90");  // no line end: an appended record joins that line
    WriteGameRec(0, 300);
    ClearUnhandledErrors();
    EXPECT_EQ(WhoStartsGame(3), SeatPlayer);  // "52,1,1,1,150,900,...": the opponent's
    // Removing the list must be noticed too, although the last answer could still be remembered.
    QFile::remove(FinishedGamesListPath());
    ClearUnhandledErrors();
    EXPECT_EQ(WhoStartsGame(3), 0);
    EXPECT_FALSE(UnhandledErrors().empty());
}

TEST(WhoStarts, LoserOfThePreviousRoundStarts) {
    Fresh();
    scoring = {};
    game.GameStarter = SeatPlayer;
    // Rows count from 1, so row 3 is the round just before round 4. The side that scored nothing
    // there lost it and starts.
    scoring.RoundCount = 3;
    scoring.RoundsTable[3].PlayerValue = 0;
    scoring.RoundsTable[3].OppValue = 40;
    EXPECT_EQ(WhoStartsRound(4), SeatPlayer);
    scoring.RoundsTable[3].PlayerValue = 25;
    scoring.RoundsTable[3].OppValue = 0;
    EXPECT_EQ(WhoStartsRound(4), SeatOpponent);
    // A tied last row falls back to the alternation from the game's starter.
    scoring.RoundsTable[3].PlayerValue = 0;
    scoring.RoundsTable[3].OppValue = 0;
    // The player started the game, so the odd rounds are the player's and round 4 is the
    // opponent's.
    EXPECT_EQ(WhoStartsRound(4), SeatOpponent);
    prefs.LoserStarts = false;
    // The player lost this row, so the expected opponent can only come from alternation, which
    // shows that the row is ignored.
    scoring.RoundsTable[3].OppValue = 40;
    EXPECT_EQ(WhoStartsRound(4), SeatOpponent);
}

TEST(Rules, HollywoodDoublingNeedsRoundsWonOnBothSides) {
    Fresh();
    scoring = {};
    prefs.HollywoodDoubling = true;
    // Three rounds won and 90 points on one side are not enough; a single round won by the
    // opponent turns the doubling on.
    scoring.ScoreColumns[3].Player.RoundsWon = 3;
    scoring.ScoreColumns[3].Player.Total = 90;
    EXPECT_FALSE(HollywoodDouble());
    scoring.ScoreColumns[3].Opp.RoundsWon = 1;
    EXPECT_TRUE(HollywoodDouble());
    prefs.HollywoodDoubling = false;
    EXPECT_FALSE(HollywoodDouble());
}

TEST(WhoStarts, OnlineGamesAlternateWhateverTheFinishedGamesSay) {
    Fresh();
    QFile f(FinishedGamesListPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // By this list the opponent lost and would start. Side 2 gives the same answer for game 2, so
    // the check with side 1, which expects the player, is the one that proves the list is ignored.
    f.write("52,123,1,100,150,90\r\n");
    f.close();
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 2;
    EXPECT_EQ(WhoStartsGame(2), SeatOpponent);
    onlineLink.OnlineSide = 1;
    EXPECT_EQ(WhoStartsGame(2), SeatPlayer);  // the host names the same real player
}
