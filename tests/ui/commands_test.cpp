// The game commands against the rules already built: new game, replays, replicate, return to a turn, undo, the
// popup discard, swap, hint, Exit and Terminate.
#include "game/ai/oppnent.h"
#include "game/backups.h"
#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "game/moves/mouseactstate.h"
#include "game/moves/movesstate.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoring.h"
#include "game/session.h"
#include "menus_fixture.h"
#include "shell/monochrome.h"
#include "support/dealtround.h"
#include "support/fixtures.h"
#include "support/standins.h"

namespace {

class CommandsTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        fx::UnattendedPrefs();
        prefs.NoTurnSave = true;
        // With this set the commands run without a question, so a test that deals only to prepare
        // its state leaves no message box behind.
        prefs.NoRUSure = true;
        moves = {};
        SetOpponentTurnStandIn([] {});  // the rounds stop where the opponent's turn begins
        seed = 1000.25;
        // Each reading moves the clock on, first to 1017.5 and then to 1035, so two fresh deals
        // never share a seed, while a replay can be told by its unchanged one.
        SetSeedClock([this] { return seed += 17.5; });
        restartViews.clear();
        SetRestartResponder([this](const RestartView& v) {
            restartViews.push_back(v);
            return QString();
        });
    }
    // The seed clock and the restart responder capture this fixture, so they must be gone before
    // it is destroyed.
    void TearDown() override {
        SetOpponentTurnStandIn({});
        SetSeedClock({});
        SetRestartResponder({});
        MenusTest::TearDown();
    }
    // The dealt hands, sorted, so that deals compare by their cards.
    std::string Hands() const {
        auto sorted = [](const std::string& text) {
            auto codes = fx::Cards(text);
            std::vector<int> cards;
            // Empty slots are skipped and the last digit of each code is dropped, so codes 123 and
            // 127 would both count as 12.
            for (int c : codes)
                if (c != EmptySlot) cards.push_back(c / 10);
            std::sort(cards.begin(), cards.end());
            std::string out;
            for (int c : cards) out += std::to_string(c) + " ";
            return out;
        };
        // The bar keeps the two hands apart, so a card that went to the other side changes the
        // text.
        return sorted(fx::PlayerHandText()) + "| " + sorted(fx::OppHandText());
    }

    double seed = 0;
    std::vector<RestartView> restartViews;
};

TEST_F(CommandsTest, NewGameAsksDealsAFreshGameAndReplayDealsTheSameOneAgain) {
    prefs.NoRUSure = false;
    // The answer is the number of the button, counted from 1 in the order of the captions, so 2 is
    // "No" here.
    answer = 2;
    Choose("menuDeal");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Q("Are You Sure?"));
    EXPECT_EQ(boxes[0].style, 2);
    EXPECT_EQ(boxes[0].captions, (QStringList{"Yes", "No", "", ""}));
    EXPECT_EQ(boxes[0].defaultButton, 1);
    EXPECT_EQ(boxes[0].title, Q("Redeal Fresh Game"));
    EXPECT_TRUE(game.RoundIdle);  // declined: nothing dealt

    prefs.NoRUSure = true;
    Choose("menuDeal");
    // The list still holds the first question, so a size of 1 shows that the second choice asked
    // nothing.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(game.RoundNo, 1);
    EXPECT_FALSE(game.DealStarted);
    EXPECT_EQ(game.PlayerHeld, 10);
    const std::string first = Hands();
    const double firstSeed = game.DealSeed;

    // A later round number makes the return to round 1 visible; without it the check after the
    // replay would pass even if nothing had happened.
    game.RoundNo = 3;  // the game went on
    Choose("menuRestartgame");
    EXPECT_EQ(game.RoundNo, 1);
    EXPECT_EQ(game.DealSeed, firstSeed);
    EXPECT_EQ(Hands(), first);

    Choose("menuDeal");
    EXPECT_NE(game.DealSeed, firstSeed);
    EXPECT_NE(Hands(), first);
}

// No game was dealt or listed in this test, so the command stops at a message with a single OK
// button and one bell, even though questions are turned off.
TEST_F(CommandsTest, ReplicateRefusesAGameWithoutAPackAndAsksOtherwise) {
    Choose("menuReplicate");
    EXPECT_EQ(sound.bellsRung, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Q("The previous game is not replicable because it was\n"
                               "played with an earlier version of Rev Orari."));
    EXPECT_EQ(boxes[0].style, 1);
    EXPECT_EQ(boxes[0].captions, (QStringList{"OK", "", "", ""}));
    EXPECT_EQ(boxes[0].title, Q("Replicate Previous Game"));
    EXPECT_TRUE(game.RoundIdle);
}

TEST_F(CommandsTest, ReplicatePlaysThePreviousGameAgainFromItsSeed) {
    Choose("menuDeal");
    const std::string first = Hands();
    const double firstSeed = game.DealSeed;
    WriteGameRec(100, 50);  // the game finishes and is listed with its seed and pack
    // A pack other than 0 is the precondition that separates this case from the refusal in the
    // test above.
    ASSERT_NE(GetPreviousPack(), 0);
    // A second, different deal has to lie in between, or the hands would match the first game
    // without any replicate.
    Choose("menuDeal");
    ASSERT_NE(Hands(), first);
    // Questions are turned on only after both deals, so the single box counted below belongs to
    // the replicate command.
    prefs.NoRUSure = false;
    Choose("menuReplicate");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, Q("Replicate Previous Game"));
    EXPECT_EQ(game.DealSeed, firstSeed);
    EXPECT_EQ(Hands(), first);
}

TEST_F(CommandsTest, ReplayThisRoundAsksInRoundOneAndOpensTheRestartFormLater) {
    Choose("menuDeal");
    const std::string dealt = Hands();
    prefs.NoRUSure = false;
    answer = 2;
    Choose("menuRestartRound");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, Q("Restart Round"));
    EXPECT_TRUE(restartViews.empty());
    answer = 1;
    // Hands() leaves out empty slots, so the comparison below can succeed only if the round was
    // really dealt again.
    game.PlayerHand[1] = EmptySlot;  // the round went on
    Choose("menuRestartRound");
    EXPECT_EQ(Hands(), dealt);  // the same deck again
    EXPECT_EQ(game.RoundNo, 1);
    EXPECT_EQ(game.RedealCount, 0);
    // The round control's own replay asks nothing.
    boxes.clear();
    ClickmenuRestartRound(true);
    EXPECT_TRUE(boxes.empty());

    game.RoundNo = 2;
    Choose("menuRestartRound");
    // Questions are still turned on here; from round 2 on the restart form takes the place of the
    // yes or no box.
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(restartViews.size(), 1u);
    // Both commands open the same form and differ in the mode: 2 restarts a round, 1 returns to a
    // turn.
    EXPECT_EQ(turnfiles.RestartMode, 2);
    menuReturnTurn_Click();  // the item is enabled while turns are saved
    ASSERT_EQ(restartViews.size(), 2u);
    EXPECT_EQ(turnfiles.RestartMode, 1);
}

// Game 2: the player won round 1 with a gin, so with "Loser of previous" the opponent leads round 2. Replaying
// round 2 gives it the same lead and names the same winner, in play and after the game was read back from its
// backup (which keeps no starter of the round).
TEST_F(CommandsTest, ReplayingALaterRoundLeadsWithTheLoserOfTheRoundBefore) {
    players.PlayerName = "Bob";
    scoring = {};
    prefs.LoserStarts = true;
    prefs.NewGameDealCut = false;
    prefs.NoStartReminder = false;
    game.GameNo = 2;
    game.GameStarter = SeatPlayer;
    game.RoundNo = 1;
    // The player scores 45 to 0 in round 1, which makes the opponent the loser and so the one to
    // lead round 2.
    ASSERT_TRUE(AddRoundToScoreboard(45, 0));
    game.RoundNo = 2;
    game.DealStarted = true;
    NewDeal();
    game.DealStarted = false;
    ASSERT_EQ(game.RoundStarter, SeatOpponent);
    ASSERT_FALSE(boxes.empty());
    const QString said = Q("You won the previous round\n\nOpponent's turn to start.");
    EXPECT_EQ(boxes.back().text, said);
    EXPECT_EQ(boxes.back().title, Q("Game 2 - Round 2"));

    const std::string dealt = Hands();
    // This replaces the responder of the fixture, which only records the views; the first choice
    // offered is taken.
    SetRestartResponder([](const RestartView& v) { return v.Choices.front(); });  // round 2, the one in play
    for (const bool readBack : {false, true}) {
        SCOPED_TRACE(readBack ? "read back from the backup" : "in play");
        if (readBack) {
            game.PlayStatus = psMustTake;  // the round went on to the player's turn
            WriteBackup(bkPlayer);
            // The whole game state is wiped, so whatever the replay knows about the round must
            // come from the backup or from the scoreboard, which is left alone. Only the game and
            // round numbers are put back before the read.
            game = {};
            game.GameNo = 2;
            game.RoundNo = 2;
            ASSERT_EQ(ReadBackup(bkPlayer), brRestored);
        }
        boxes.clear();
        Choose("menuRestartRound");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, said);
        EXPECT_EQ(game.RoundStarter, SeatOpponent);
        EXPECT_EQ(game.TurnOwner, SeatOpponent);
        EXPECT_EQ(Hands(), dealt);
        // The entry of round 1 must survive the replay, neither dropped nor entered twice, since
        // it is what names the loser.
        EXPECT_EQ(scoring.RoundCount, 1);
    }
}

TEST_F(CommandsTest, UndoTakesBackTheLastActionOrTheWholeTurn) {
    fx::SetPlayerHand("AS 2S 3S 7H 8H 9H KD KC 4C 5D QH");
    fx::SetOppHand("2D 3D 4D 6C 6H 6S JS JD 9C TC");
    fx::SetPile("TH");
    game.StockPtr = 23;
    game.PlayStatus = 3;
    game.TookDiscard = 1;
    game.RoundIdle = false;
    moves.TurnActions[1][0] = actTakeStock;
    // This saves the state at the start of the turn, before any meld, which is the state the last
    // undo has to bring back.
    BackupGameStatus(SeatPlayer, 1);
    SetCanUndo(true);
    const std::string before = fx::PlayerHandText();
    // Lays three neighbouring cards of the hand as a meld: layMeld(4) moves slots 4 to 6, the 7H
    // 8H 9H, into Cards[1] to Cards[3]. The backup comes first because the undo step must hold the
    // hand as it was before the cards left it.
    auto layMeld = [](int first) {
        BackupGameStatus(SeatPlayer, 2);
        MeldRecord& m = game.MeldTable[++game.MeldCount];
        m.Kind = MeldRun;
        m.Suit = 3;
        m.Count = 3;
        for (int c = 1; c <= 3; ++c) {
            m.Cards[c] = game.PlayerHand[first + c - 1];
            game.PlayerHand[first + c - 1] = EmptySlot;
        }
        // Three cards leave and three gaps appear, so the sum of held cards and gaps stays the
        // same.
        game.PlayerGaps += 3;
        game.PlayerHeld -= 3;
    };
    layMeld(1);
    layMeld(4);
    ASSERT_EQ(undo.UndoCount, 2);
    Open("menuPlayer");
    EXPECT_TRUE(MenuEnabled(Q("menuPlayerUndo")));
    SetMenuEnabled(Q("menuPlayerUndoAction"), true);
    // The melds go back in steps, from two to one here and from one to none with the popup item
    // below.
    Choose("menuPlayerUndoAction");
    EXPECT_EQ(game.MeldCount, 1);
    EXPECT_EQ(game.PlayStatus, 3);
    Pick("menupopundo");
    EXPECT_EQ(game.MeldCount, 0);
    // The hand is compared unsorted, so the cards must be back in their old slots and not merely
    // back in the hand.
    EXPECT_EQ(fx::PlayerHandText(), before);

    // With no undo step only the hand and the prompt are redrawn; before a deal nothing happens.
    SetCanUndo(false);
    // The selected card serves as a probe: the redraw clears the highlight, so a count of 0 shows
    // that the command ran.
    fx::Select({2});
    Choose("menuPlayerUndo");
    EXPECT_EQ(game.HiliteCount, 0);
    // A StockPtr of -1 stands for no deal; the command then leaves at once and the new highlight
    // stays.
    game.StockPtr = -1;
    fx::Select({2});
    Choose("menuPlayerUndo");
    EXPECT_EQ(game.HiliteCount, 1);
}

TEST_F(CommandsTest, ThePopupDiscardHandsTheCardToTheTableInputAndReleasesIt) {
    fx::DealPlainRound();
    fx::SetPlayerHand("AS 2S 3S 7H 8H 9H KD KC 4C 5D QH");
    game.PlayStatus = 3;
    game.TurnOwner = SeatPlayer;
    // The popup acts on the card in DragSlot, here the eleventh and last one, the QH.
    carddisp.DragSlot = 11;
    // Only the growth of the list counts, because the preparation may have recorded calls of its
    // own.
    const auto before = mouseAct.calls.size();
    Pick("menuDiscard");
    EXPECT_EQ(mouseAct.calls.size(), before + 1);
    EXPECT_TRUE(mouseAct.calls.last().startsWith(Q("MouseOnPlayer 3 0")));
    EXPECT_FALSE(tableInput.MouseInhibited);
    // While input is blocked it does nothing, without a bell.
    tableInput.MouseInhibited = true;
    Pick("menuDiscard");
    EXPECT_EQ(mouseAct.calls.size(), before + 1);
    EXPECT_EQ(sound.bellsRung, 0);
}

TEST_F(CommandsTest, SwapCardsExchangesTheHands) {
    fx::DealPlainRound();
    fx::SetPlayerHand("AS 2S 3S 7H 8H 9H KD KC 4C 5D");
    fx::SetOppHand("2D 3D 4D 6C 6H 6S JS JD 9C TC");
    // A split position belongs to the old hand, so the swap must reset it; the check at the end
    // expects -999 in place of 4.
    carddisp.SplitSlot = 4;
    Choose("menuswitch");
    // Both sides are sorted before they are compared, because only the cards matter here and not
    // the slots they land in.
    auto sorted = [](std::string t) {
        auto c = fx::Cards(t);
        std::sort(c.begin(), c.end());
        return fx::Names(c);
    };
    EXPECT_EQ(sorted(fx::PlayerHandText()), sorted("2D 3D 4D 6C 6H 6S JS JD 9C TC"));
    EXPECT_EQ(sorted(fx::OppHandText()), sorted("AS 2S 3S 7H 8H 9H KD KC 4C 5D"));
    EXPECT_EQ(carddisp.SplitSlot, -999);
}

TEST_F(CommandsTest, HintSpeaksAnOpenerAndGoesOnWhenTheHintContinues) {
    fx::DealPlainRound();
    answer = 2;  // "No Thanks"
    Choose("menuHint");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().captions.mid(0, 2), (QStringList{"Do It", "No Thanks"}));
    EXPECT_EQ(game.PlayStatus, 2);  // declined: the turn as it was
    // Nothing before a deal or during automatic play.
    boxes.clear();
    game.StockPtr = -1;
    Choose("menuHint");
    // With the stock pointer valid again, automatic play is the only thing left that can stop the
    // second hint, so each condition is tested by itself.
    game.StockPtr = 22;
    autoPlay.AutoPlayActive = true;
    Pick("menupophint");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sound.bellsRung, 0);
}

TEST_F(CommandsTest, ExplainOptionsShowsTheWizard) {
    Choose("menuAssist");
    Pick("menupopexplain");
    // The menu item and its popup twin show one box each. Only the start of the title is fixed, as
    // the rest depends on the option explained.
    ASSERT_EQ(boxes.size(), 2u);
    for (const MessageRequest& b : boxes) {
        EXPECT_TRUE(b.title.startsWith(Q("Explaining - ")));
        EXPECT_EQ(b.captions, (QStringList{"OK", "", "", ""}));
    }
}

// Exit by ExitMode and the answers to the sleep question; a switch starts the other game, sleeping or ending.
TEST_F(CommandsTest, ExitSleepsOrEndsTheSession) {
    // The ended flag is set before Exit runs and stands for how the attempt to end the session
    // turned out. The sleep list holds the tray calls expected and the starts list the command
    // lines expected for the other game.
    struct Case {
        const char* what;
        int exitMode;
        bool silent, ended;
        int answer, switchTarget;
        QStringList sleep, starts;
    };
    const QStringList asked{"SleepExit"}, slept{"SleepExit", "ExittoTaskbar"};
    // The command line names the program, then the player with the ending of that game, then the
    // switch mark. Target 7 leads to this game although it is the second item of the menu, so
    // target numbers are not item numbers.
    const QStringList euchre{"velmorand-euchre Ann.euc!SWITCH!"};
    // "SleepExit" alone means the session did not go to the taskbar. With mode 2 and answer 2 only
    // that call is made, while a silent start goes to the taskbar with the same answer and even
    // with mode 0.
    const std::vector<Case> cases = {
        {"end, cancelled", 0, false, false, 1, 0, asked, {}},
        {"end, done", 0, false, true, 1, 0, asked, {}},
        {"sleep", 1, false, false, 1, 0, slept, {}},
        {"sleep declined", 2, false, false, 2, 0, asked, {}},
        {"silent start", 0, true, false, 2, 0, slept, {}},
        {"switch and sleep", 1, false, false, 1, 7, slept, euchre},
        {"switch and end", 0, false, true, 1, 7, asked, euchre},
    };
    const StandInPrograms others({"velmorand-euchre"});
    qint64 clock = 0;
    SetMsClock([&clock] { return clock += 500; });  // the wait for the other game's window runs out at once
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        others.Clear();
        tray.calls.clear();
        prefs.ExitMode = c.exitMode;
        prefs.NoRUSure = false;
        shell.SilentStart = c.silent;
        shell.ProgramEnded = c.ended;
        answer = c.answer;
        session.SwitchTarget = c.switchTarget;
        session.SwitchPlayerName = Q("Ann");
        ClickmenuQuit();
        EXPECT_EQ(tray.calls, c.sleep);
        EXPECT_EQ(others.Starts(int(c.starts.size())), c.starts);
        // The target must be back at 0 after every case, or a later Exit would start the other
        // game again.
        EXPECT_EQ(session.SwitchTarget, 0);
        if (c.starts.isEmpty()) {
            EXPECT_FALSE(monochrome.WindowGreyed);
        }
        // A switch may leave the window greyed, so it is restored before the next case checks it.
        GoGray(false);
    }
    // The clock captures a local variable by reference and must be removed before the test
    // returns.
    SetMsClock(nullptr);
}

TEST_F(CommandsTest, TerminateRunsExitWithoutSleepAndKeepsTheExitMode) {
    // Mode 1 would send an ordinary Exit to the taskbar; Terminate has to pass that by for one run
    // and leave the preference at 1.
    prefs.ExitMode = 1;
    shell.ProgramEnded = false;  // the end of the session was cancelled
    Pick("menuTerminate");
    EXPECT_EQ(prefs.ExitMode, 1);
    EXPECT_EQ(tray.calls, QStringList{"SleepExit"});
    menus.MenuBusy = true;  // Exit refused as busy
    Pick("menuTerminate");
    // The refused Exit rings the only bell of the test, so the earlier Terminate was silent.
    EXPECT_EQ(sound.bellsRung, 1);
    // From the tray menu.
    menus.MenuBusy = false;
    shell.ProgramEnded = true;
    Pick("mPopExit");
    EXPECT_EQ(session.SwitchTarget, 0);
}

TEST_F(CommandsTest, TheSiblingItemsSwitchForTheSamePlayer) {
    // The empty first entry lets the index match the item number, which runs from 1 to 7.
    const char* const expected[8] = {"",
                                     "velmorand-cribbage Ann.crb!SWITCH!",
                                     "velmorand-euchre Ann.euc!SWITCH!",
                                     "velmorand-pinochle Ann.pin!SWITCH!",
                                     "velmorand-spades Ann.spd!SWITCH!",
                                     "velmorand-hearts Ann.hrt!SWITCH!",
                                     "velmorand-canasta Ann.cns!SWITCH!",
                                     "velmorand-bridge Ann.brg!SWITCH!"};
    const StandInPrograms others({"velmorand-cribbage", "velmorand-euchre", "velmorand-pinochle", "velmorand-spades",
                                  "velmorand-hearts", "velmorand-canasta", "velmorand-bridge"});
    qint64 clock = 0;
    SetMsClock([&clock] { return clock += 500; });
    players.PlayerName = Q("Ann");
    // In this mode the session sleeps instead of ending, so one test can go through all seven
    // items.
    prefs.ExitMode = 1;
    for (int i = 1; i <= 7; ++i) {
        others.Clear();
        Pick(QStringLiteral("menuswitchSibling%1").arg(i));
        EXPECT_EQ(others.Starts(1), QStringList{Q(expected[i])}) << i;
        EXPECT_EQ(session.SwitchPlayerName, Q("Ann"));
        EXPECT_EQ(session.SwitchTarget, 0);
        GoGray(false);
    }
    SetMsClock(nullptr);
}

// A game that is not installed is not started and nothing is said about it; the switch is dropped.
TEST_F(CommandsTest, AMissingSiblingIsDroppedQuietly) {
    // The empty list means that no sibling can be found, whichever target is chosen.
    const StandInPrograms none({});
    prefs.ExitMode = 1;
    session.SwitchTarget = 3;
    session.SwitchPlayerName = Q("Ann");
    ExeSwitch();
    EXPECT_EQ(session.SwitchTarget, 0);
    EXPECT_TRUE(boxes.empty());
    session.SwitchTarget = -1;  // the tray's Terminate: nothing to start
    ExeSwitch();
    // The value -1 is not a game and is left as it was, unlike the 3 above, which was dropped to
    // 0.
    EXPECT_EQ(session.SwitchTarget, -1);
    // The session is shared with the other tests, so the mark must not stay behind.
    session.SwitchTarget = 0;
}

}  // namespace
