#include "game/ai/autoplaystate.h"
#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "game/moves/movesstate.h"
#include "online/link.h"
#include "prefs/prefsstate.h"
#include "shell/programstate.h"
#include "support/childprogram.h"
#include "support/fixtures.h"
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

std::vector<int> DeckCodes() {
    std::vector<int> d;
    for (int p = 1; p <= game.StockSize; ++p) d.push_back(game.Deck[p]);
    return d;
}

std::vector<int> DeckFor(double seed, int round, int redeal) {
    game.DealSeed = seed;
    game.RoundNo = round;
    game.RedealCount = redeal;
    Shuffle();
    return DeckCodes();
}

void Fresh() {
    ResetProgramState();
    SetSeedClock([] { return 1000.5; });
}

}  // namespace

TEST(Shuffle, EveryCardOnceAndTheSameTripleGivesTheSameDeck) {
    Fresh();
    const auto a = DeckFor(12345, 3, 1);
    ASSERT_EQ(game.StockSize, 52);
    std::set<int> codes(a.begin(), a.end());
    EXPECT_EQ(codes.size(), 52u);
    EXPECT_EQ(*codes.begin(), 10);
    EXPECT_EQ(*codes.rbegin(), 520);
    for (int c : a) EXPECT_EQ(c % 10, 0);

    // Every seed gives a whole deck.
    for (double seed = 0; seed < 300; seed += 1) {
        const auto d = DeckFor(seed * 7919, 1 + static_cast<int>(seed) % 9, static_cast<int>(seed) % 4);
        ASSERT_EQ(std::set<int>(d.begin(), d.end()).size(), 52u) << seed;
        ASSERT_EQ(*std::min_element(d.begin(), d.end()), 10) << seed;
    }
    EXPECT_EQ(DeckFor(12345, 3, 1), a);
    EXPECT_NE(DeckFor(12345, 3, 2), a);  // one more redeal
    EXPECT_NE(DeckFor(12345, 4, 1), a);  // the next round
    EXPECT_NE(DeckFor(12346, 3, 1), a);  // another game
    // Round 3 replayed from the same round-1 seed after other deals.
    EXPECT_EQ(DeckFor(12345, 3, 1), a);
    EXPECT_EQ(game.DealSeed, 12345);  // written only in round 1
}

// The child half of the next test: prints the deck of a fixed triple.
TEST(Shuffle, ChildPrintsDeck) {
    if (qEnvironmentVariableIsEmpty("TAVOLINE_SHUFFLE_CHILD")) GTEST_SKIP() << "runs only as a child";
    Fresh();
    const auto d = DeckFor(987654, 2, 3);
    std::printf("DECK:%s\n", fx::Names(d).c_str());
}

TEST(Shuffle, SameDeckInAnotherProcess) {
    Fresh();
    const auto mine = fx::Names(DeckFor(987654, 2, 3));
    fx::ChildProgram child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVOLINE_SHUFFLE_CHILD"), QStringLiteral("1"));
    child.SetEnvironment(env);
    ASSERT_TRUE(child.Start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Shuffle.ChildPrintsDeck")}));
    ASSERT_TRUE(child.EndsInOrder(0, testenv::Deadline(12 * testenv::kStartMs)));
    const QString out = QString::fromUtf8(child.Output());
    const int at = out.indexOf(QStringLiteral("DECK:"));
    ASSERT_GE(at, 0) << out.toStdString();
    const QString line = out.mid(at + 5).section(QLatin1Char('\n'), 0, 0).trimmed();
    EXPECT_EQ(line.toStdString(), mine);
}

TEST(Shuffle, SeedRules) {
    Fresh();
    // A fresh game draws its seed from the clock and keeps it as the round-1 seed.
    game.DealSeed = -1;
    game.RoundNo = 1;
    Shuffle();
    const double fresh = game.DealSeed;
    EXPECT_GE(fresh, 0);
    EXPECT_LT(fresh, 1e8);
    EXPECT_EQ(fresh, std::floor(fresh));
    const auto round1 = DeckCodes();
    EXPECT_EQ(DeckFor(fresh, 1, 0), round1);  // replay of the stored seed

    // After round 1 the base is DealSeed, unless a discard caused the redeal.
    game.RoundNo = 2;
    Shuffle();
    const auto round2 = DeckCodes();
    EXPECT_EQ(DeckFor(fresh, 2, 0), round2);
    game.OppDiscarded = true;
    SetSeedClock([] { return 5000.25; });
    Shuffle();
    EXPECT_NE(DeckCodes(), round2);
    EXPECT_EQ(game.DealSeed, fresh);  // not round 1: the seed stays
    game.OppDiscarded = false;

    // Tournament codes: the same code and game give the same deal in any session, whatever DealSeed holds.
    prefs.TournamentSequenceCode = 7;
    game.GameNo = 4;
    game.RoundNo = 1;
    game.DealSeed = 111;
    Shuffle();
    EXPECT_EQ(game.DealSeed, (4 * 100 + 7) * 43.0);
    const auto tour = DeckCodes();
    game.DealSeed = 222;
    Shuffle();
    EXPECT_EQ(DeckCodes(), tour);
    prefs.TournamentSequenceCode = 0;

    // AutoPlay deals depend on the game number alone.
    autoPlay.AutoPlayActive = true;
    autoPlay.AutoPlayerMode = true;
    game.GameNo = 6;
    game.DealSeed = 5;
    Shuffle();
    EXPECT_EQ(game.DealSeed, 6 * 43.0);
    prefs.TournamentSequenceCode = 7;  // AutoPlay goes before a tournament code
    Shuffle();
    EXPECT_EQ(game.DealSeed, 6 * 43.0);
    prefs.TournamentSequenceCode = 0;
    autoPlay = {};
}

TEST(Shuffle, OnlineDealerSendsANonZeroSeedAndTheOtherWaitsForIt) {
    Fresh();
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 1;
    onlineLink.LinkLevel = 2;
    // The dealing copy: the opponent starts round 2 of game 1.
    game.GameStarter = SeatPlayer;
    game.RoundNo = 2;
    QStringList sent;
    SetLinkPort({[&](const QString& code, const QString& data) {
                     sent << code + QLatin1Char(':') + data;
                     onlineLink.AwaitingReply = false;
                 },
                 [] { return false; }, [](int, int) {}});
    SetSeedClock([] { return 43.0; });  // seeds the generator with 0
    Shuffle();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("DN:")));
    EXPECT_NE(onlineLink.SharedSeed, 0);
    const auto dealer = DeckCodes();

    // The other copy asks with "Rs" until the seed arrives, then deals the same deck.
    const double seed = onlineLink.SharedSeed;
    game.GameStarter = SeatOpponent;  // now the player starts round 2: this copy does not deal
    onlineLink.SharedSeed = 0;
    sent.clear();
    int asks = 0;
    SetLinkPort({[&](const QString& code, const QString& data) {
                     sent << code + QLatin1Char(':') + data;
                     if (code == QStringLiteral("Rs") && ++asks == 3) onlineLink.SharedSeed = seed;
                 },
                 [] { return false; }, [](int, int) {}});
    Shuffle();
    EXPECT_EQ(asks, 3);
    EXPECT_EQ(sent.front(), QStringLiteral("Rs:0"));
    EXPECT_EQ(DeckCodes(), dealer);
}

TEST(Shuffle, LinkLostWhileWaitingLeavesAnEmptyDeck) {
    Fresh();
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 2;
    game.GameStarter = SeatPlayer;  // round 1: this copy's player starts, so the peer deals
    game.DealSeed = 77;
    SetLinkPort({[](const QString&, const QString&) {}, [] { return true; }, [](int, int) {}});
    Shuffle();
    EXPECT_EQ(game.Deck[1], 0);
    EXPECT_EQ(game.DealSeed, 77);
}

// The real seed clock converts the local time once a second: within a millisecond it gives what QTime does.
TEST(SeedClock, TheRealClockGivesTheLocalTimeOfDayAsQTimeDoes) {
    SetSeedClock({});
    const SeedClock real = SetSeedClock({});
    int compared = 0;
    for (int i = 0; i < 5000 && compared < 300; ++i) {
        const int before = QTime::currentTime().msecsSinceStartOfDay();
        const double value = real();
        const int after = QTime::currentTime().msecsSinceStartOfDay();
        if (before != after) continue;  // a millisecond went by: no one value to expect
        EXPECT_EQ(value, before / 1000.0);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

TEST(CardCodes, NormalizeToTheStoredTag) {
    Fresh();
    fx::SetMelds("7H.1 8H.1 9H.1 | QS QD.2 QC");
    fx::SetOppHand("AS.1 -- KD.2");
    EXPECT_EQ(NormalizeMeldCardNum(fx::Card("8H.2")), fx::Card("8H.1"));
    EXPECT_EQ(NormalizeMeldCardNum(fx::Card("QD")), fx::Card("QD.2"));
    EXPECT_EQ(NormalizeMeldCardNum(fx::Card("2C.1")), fx::Card("2C.1"));
    EXPECT_EQ(NormalizeOppCardNum(fx::Card("KD")), fx::Card("KD.2"));
    EXPECT_EQ(NormalizeOppCardNum(999), 999);  // an emptied slot never matches
    EXPECT_EQ(NormalizeOppCardNum(fx::Card("3H.2")), fx::Card("3H.2"));
}

TEST(Sorting, RankSuitAndKeepOrder) {
    Fresh();
    const std::string all = "KH 2C AS QD 7S AC 7H AD AH KC";
    fx::SetPlayerHand(all);
    SortPlayer(800);
    EXPECT_EQ(fx::PlayerHandText(), "AC AD AS AH 2C 7S 7H QD KC KH");
    prefs.SortHighLow = true;
    SortPlayer(800);
    EXPECT_EQ(fx::PlayerHandText(), "KH KC QD 7H 7S 2C AH AS AD AC");
    prefs.SuitSortActive = true;
    SortPlayer(800);
    EXPECT_EQ(fx::PlayerHandText(), "KH 7H AH 7S AS QD AD KC 2C AC");
    prefs.SortHighLow = false;
    SortPlayer(800);
    EXPECT_EQ(fx::PlayerHandText(), "AC 2C KC AD QD AS 7S AH 7H KH");
    // Keep-order mode compacts only, with SortHighLow on or off.
    fx::SetPlayerHand("KH -- 2C AS -- QD");
    prefs.NoSortActive = true;
    prefs.SortHighLow = true;
    SortPlayer(800);
    EXPECT_EQ(fx::PlayerHandText(), "KH 2C AS QD");
    EXPECT_EQ(game.PlayerGaps, 0);
    EXPECT_EQ(game.PlayerHeld, 4);
    prefs.NoSortActive = false;
    fx::SetPlayerHand("KH 2C AS QD");
    SortPlayer(803);
    EXPECT_EQ(fx::PlayerHandText(), "KH 2C AS QD");
}

TEST(Sorting, SelectionHintAndSplitFollowTheCards) {
    Fresh();
    fx::SetPlayerHand("KH 2C -- AS QD 9S 3D");
    fx::Select({1, 4});  // KH and AS
    game.HintCardSlot = 6;  // 9S
    carddisp.DragSlot = 4;
    SortPlayer(800);
    EXPECT_EQ(fx::PlayerHandText(), "AS 2C 3D 9S QD KH");
    EXPECT_EQ(fx::SelectedSlots(), "1 6");
    EXPECT_EQ(game.HiliteCount, 2);
    EXPECT_EQ(game.HintCardSlot, 4);
    EXPECT_EQ(carddisp.DragSlot, 0);

    // Split at slot 4: slots 1..3 are sorted, the right part is compacted behind a rebuilt gap.
    fx::SetPlayerHand("KH 2C AS -- -- 9S -- 3D");
    carddisp.SplitSlot = 4;
    carddisp.GapSlots = 2;
    fx::Select({8});
    SortPlayer(800);
    EXPECT_EQ(fx::PlayerHandText(), "AS 2C KH -- -- 9S 3D");
    EXPECT_EQ(carddisp.SplitSlot, 4);
    EXPECT_EQ(game.PlayerGaps, 2);
    EXPECT_EQ(game.PlayerHeld, 5);
    EXPECT_EQ(fx::SelectedSlots(), "7");

    // A split at slot 1 is no split.
    fx::SetPlayerHand("KH AS");
    carddisp.SplitSlot = 1;
    SortPlayer(800);
    EXPECT_EQ(carddisp.SplitSlot, -999);
    EXPECT_EQ(fx::PlayerHandText(), "AS KH");
}

TEST(Sorting, OpponentAndMelds) {
    Fresh();
    fx::SetOppHand("KH -- 2C AS");
    SortOpponent();
    EXPECT_EQ(fx::OppHandText(), "AS 2C KH");
    EXPECT_EQ(game.OppGaps, 0);
    EXPECT_EQ(game.OppHeld, 3);
    prefs.SortHighLow = true;
    fx::SetOppHand("2C -- KH AS -- KC AH");
    SortOpponent();
    EXPECT_EQ(fx::OppHandText(), "KH KC 2C AH AS");
    EXPECT_EQ(game.OppSlots, 5);
    prefs.SortHighLow = false;

    fx::SetMelds("5C 5D 5S");
    game.MeldTable[1].Cards[4] = fx::Card("5H");
    moves.NewMeldCount = 1;
    SortMeld(1);
    EXPECT_EQ(fx::MeldText(1), "5H 5S 5D 5C");
    EXPECT_EQ(moves.NewMeldCount, 0);

    fx::SetMelds("QC JC TC");
    game.MeldTable[1].Cards[4] = fx::Card("KC");
    game.MeldTable[1].Cards[5] = fx::Card("AC");
    moves.NewMeldCount = 2;
    SortMeld(1);
    EXPECT_EQ(fx::MeldText(1), "AC KC QC JC TC");

    fx::SetMelds("2D AD 3D");
    SortMeld(1);
    EXPECT_EQ(fx::MeldText(1), "3D 2D AD");

    // Cards of equal keys keep their order.
    fx::SetMelds("5C 5D 5S");
    const int second = fx::Card("5D") + 1;
    game.MeldTable[1].Cards[4] = second;
    moves.NewMeldCount = 1;
    SortMeld(1);
    EXPECT_EQ(game.MeldTable[1].Cards[1], fx::Card("5S"));
    EXPECT_EQ(game.MeldTable[1].Cards[2], fx::Card("5D"));
    EXPECT_EQ(game.MeldTable[1].Cards[3], second);
    EXPECT_EQ(game.MeldTable[1].Cards[4], fx::Card("5C"));
}

TEST(Sorting, SwappingTwiceRestoresEverything) {
    Fresh();
    fx::SetPlayerHand("AS 2S -- 3S 4S 5S 6S 7S 8S 9S TS JS");
    fx::SetOppHand("AH 2H 3H 4H 5H 6H 7H 8H 9H TH");
    game.PlayerStats[0] = 1;
    game.OppStats[0] = 2;
    game.PlayerMeldedPoints = 12;
    game.OppMeldedPoints = 30;
    const GameState before = game;
    SwapCards();
    EXPECT_EQ(game.PlayerSlots, 10);
    EXPECT_EQ(game.OppSlots, 12);
    EXPECT_EQ(game.OppGaps, 1);
    EXPECT_EQ(game.OppHeld, 11);
    EXPECT_EQ(game.PlayerStats[0], 2);
    EXPECT_EQ(fx::PlayerHandText(), "AH 2H 3H 4H 5H 6H 7H 8H 9H TH");
    // The slots past the shorter hand's end keep what they held.
    EXPECT_EQ(game.PlayerHand[11], before.PlayerHand[11]);
    EXPECT_EQ(game.PlayerHand[12], before.PlayerHand[12]);
    SwapCards();
    EXPECT_EQ(fx::PlayerHandText(), "AS 2S -- 3S 4S 5S 6S 7S 8S 9S TS JS");
    EXPECT_EQ(fx::OppHandText(), "AH 2H 3H 4H 5H 6H 7H 8H 9H TH");
    EXPECT_EQ(game.PlayerStats, before.PlayerStats);
    SwitchSides();
    EXPECT_EQ(game.PlayerMeldedPoints, 30);
    SwitchSides();
    EXPECT_EQ(game.PlayerMeldedPoints, 12);
    EXPECT_EQ(game.OppMeldedPoints, 30);
    EXPECT_EQ(fx::PlayerHandText(), "AS 2S -- 3S 4S 5S 6S 7S 8S 9S TS JS");
    EXPECT_EQ(game.PlayerHeld, before.PlayerHeld);
}

TEST(CardCodes, ScenarioStepsTakeTheCodesOfTheHand) {
    Fresh();
    fx::SetOppHand("7H.2 8H 9H.1 QS");
    autoPlay.ScenarioLength = 3;
    autoPlay.FinalScenario[1].Count = 1;
    autoPlay.FinalScenario[1].Cards[1] = fx::Card("7H.1");  // step 1 is left alone
    autoPlay.FinalScenario[2].Count = 3;
    autoPlay.FinalScenario[2].Cards[1] = fx::Card("7H.1");
    autoPlay.FinalScenario[2].Cards[2] = fx::Card("8H.1");
    autoPlay.FinalScenario[2].Cards[3] = fx::Card("9H");
    autoPlay.FinalScenario[3].Count = 1;
    autoPlay.FinalScenario[3].Cards[1] = fx::Card("2C.1");
    RenormalizeScenCards();
    EXPECT_EQ(autoPlay.FinalScenario[1].Cards[1], fx::Card("7H.1"));
    EXPECT_EQ(autoPlay.FinalScenario[2].Cards[1], fx::Card("7H.2"));
    EXPECT_EQ(autoPlay.FinalScenario[2].Cards[2], fx::Card("8H"));
    EXPECT_EQ(autoPlay.FinalScenario[2].Cards[3], fx::Card("9H.1"));
    EXPECT_EQ(autoPlay.FinalScenario[3].Cards[1], fx::Card("2C.1"));
}

// Kept games replay from their stored seed and tournament players compare deals: the deck of a seed must not
// move between versions.
TEST(Shuffle, TheDeckOfASeedIsPinned) {
    Fresh();
    EXPECT_EQ(fx::Names(DeckFor(12345, 3, 1)),
              "TS 6H TD QH 2S JS AH 4H JD JC QS 8S TC KD KS 2H AS KC KH 7H 7D 3H 7S 6D 9C 4D "
              "5C 8D 5S 8H 5D 9D TH 6C 3S 4C 4S 2D AD 6S 9H AC QD 5H 9S 3C 3D 2C 8C JH 7C QC");
}
