#include "game/ai/oppnent.h"
#include "game/ai/autoplaystate.h"
#include "game/ai/oppnent.h"
#include "game/cardctrl.h"
#include "table/pointer.h"
#include "game/gamectrl.h"
#include "game/scoring/scoringstate.h"
#include "media/soundstate.h"
#include "online/link.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointersstate.h"
#include "shell/programstate.h"
#include "support/fixtures.h"
#include "table/cards/carddispstate.h"
#include "table/statusbarstate.h"
#include "game/moves/tableinputstate.h"
#include "table/cards/handdisplay.h"

#include <QCoreApplication>
#include <QTimer>

#include <set>

#include <gtest/gtest.h>
#include "media/speech.h"

namespace {

// A deck whose position p is easy to name: 1..52 in identity order.
const char* kOrderedDeck =
    "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC AD 2D 3D 4D 5D 6D 7D 8D 9D TD JD QD KD "
    "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH";

std::string Positions(std::initializer_list<int> ps) {
    const auto deck = fx::Cards(kOrderedDeck);
    std::vector<int> codes;
    for (int p : ps) codes.push_back(deck[p - 1]);
    return fx::Names(codes);
}

// The cards of a text, in code order, so that dealt (and then sorted) hands compare with deck positions.
std::multiset<int> Set(const std::string& text) {
    const auto codes = fx::Cards(text);
    return {codes.begin(), codes.end()};
}

std::vector<MessageRequest> boxes;
int opponentTurns = 0;

void Fresh() {
    SetOpponentTurnStandIn([] {});  // these tests stop where the opponent's turn begins
    ResetProgramState();
    boxes.clear();
    opponentTurns = 0;
    SetOpponentTurnStandIn([] { ++opponentTurns; });
    SetMessageResponder([](const MessageRequest& r) {
        boxes.push_back(r);
        return 1;
    });
    SetSeedClock([] { return 2000.75; });
    prefs.NoTurnSave = true;
    game.DealStarted = true;  // no wait for the Start button
}

// Deals the ordered deck as it lies (the keep-deck deal) with the given starter.
void DealOrdered(int starter) {
    fx::SetDeck(kOrderedDeck);
    game.GameStarter = game.RoundStarter = starter;
    game.DoctoredHand = true;
    NewDeal();
}

}  // namespace

TEST(Deal, TenEachWithTheUpCardAndTheFirstTurnToThePlayer) {
    for (bool quick : {true, false}) {
        SCOPED_TRACE(quick);
        Fresh();
        prefs.QuickDeal = quick;
        DealOrdered(SeatPlayer);
        EXPECT_EQ(Set(fx::PlayerHandText()), Set(Positions({1, 3, 5, 7, 9, 11, 13, 15, 17, 19})));
        EXPECT_EQ(Set(fx::OppHandText()), Set(Positions({2, 4, 6, 8, 10, 12, 14, 16, 18, 20})));
        EXPECT_EQ(game.PlayerHeld, 10);
        EXPECT_EQ(game.OppHeld, 10);
        EXPECT_EQ(game.PlayerGaps + game.OppGaps, 0);
        EXPECT_EQ(fx::PileText(), Positions({21}));
        EXPECT_EQ(game.Upcard, fx::Card("8D"));
        EXPECT_EQ(game.StockPtr, 22);
        EXPECT_EQ(game.KnockLevel, 10);
        EXPECT_EQ(game.PlayStatus, 2);
        EXPECT_EQ(game.TurnOwner, SeatPlayer);
        EXPECT_EQ(opponentTurns, 0);
        EXPECT_EQ(game.TurnNo, 1);
        EXPECT_EQ(game.ReturnTurn, -99);
        EXPECT_FALSE(game.RoundIdle);
        EXPECT_FALSE(game.CardsDealt);
        EXPECT_EQ(carddisp.SplitSlot, -999);
        EXPECT_EQ(game.PlayerDeadwood, 1 + 3 + 5 + 7 + 9 + 10 + 10 + 2 + 4 + 6);
        EXPECT_EQ(game.PlayerStats[0], 999);
        EXPECT_EQ(game.PlayerStats[2], 10);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Opponent dealt.\n\nYour turn to start."));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Game 1 - Round 1"));
    }
}

TEST(Deal, OpponentStartingGetsTheSameCardsAndTheTurn) {
    Fresh();
    DealOrdered(SeatOpponent);
    EXPECT_EQ(Set(fx::OppHandText()), Set(Positions({2, 4, 6, 8, 10, 12, 14, 16, 18, 20})));
    EXPECT_EQ(game.StockPtr, 22);
    EXPECT_EQ(game.PlayStatus, 1);  // the opponent's turn procedure takes it from here
    EXPECT_EQ(opponentTurns, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("You dealt.\n\nOpponent's turn to start."));
}

TEST(Deal, ElevenToTheStarterAndNoUpCard) {
    Fresh();
    prefs.Deal11 = true;
    prefs.Oklahoma = true;
    DealOrdered(SeatPlayer);
    EXPECT_EQ(Set(fx::PlayerHandText()), Set(Positions({1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21})));
    EXPECT_EQ(game.OppSlots, 10);
    EXPECT_EQ(game.DiscardTop, 0);
    EXPECT_EQ(game.Upcard, 0);
    EXPECT_EQ(game.StockPtr, 22);
    EXPECT_EQ(game.PlayStatus, 3);
    EXPECT_TRUE(game.FirstDiscardPending);

    Fresh();
    prefs.Deal11 = true;
    DealOrdered(SeatOpponent);
    EXPECT_EQ(Set(fx::OppHandText()), Set(Positions({2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 21})));
    EXPECT_EQ(game.PlayerSlots, 10);
    EXPECT_FALSE(game.FirstDiscardPending);
    EXPECT_EQ(game.KnockLevel, 10);
}

TEST(Deal, TheGuestExchangesTheHandsBeforeTheEleventhCard) {
    Fresh();
    prefs.Deal11 = true;
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 2;
    QStringList sent;
    SetLinkPort({[&](const QString& c, const QString& d) { sent << c + QLatin1Char(':') + d; }, [] { return false; },
                 [](int, int) {}});
    DealOrdered(SeatPlayer);
    // The guest's player holds the host's opponent cards, and the eleventh card reaches the starter.
    EXPECT_EQ(Set(fx::PlayerHandText()), Set(Positions({2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 21})));
    EXPECT_EQ(Set(fx::OppHandText()), Set(Positions({1, 3, 5, 7, 9, 11, 13, 15, 17, 19})));
    EXPECT_TRUE(sent.contains(QStringLiteral("AK:OK")));
    EXPECT_FALSE(game.OppFaceUp);
}

TEST(Deal, OnlineMeetingsBeforeAndAfterTheDeal) {
    Fresh();
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 1;
    onlineLink.LinkLevel = 2;
    game.RoundNo = 3;  // online the starters are asked again: round 3 of a game the player started
    QStringList sent;
    int services = 0;
    SetLinkPort({[&](const QString& c, const QString& d) {
                     sent << c + QLatin1Char(':') + d;
                     onlineLink.AwaitingReply = false;
                 },
                 [&] {
                     // The peer answers each meeting after a few turns of the link.
                     if (++services % 3 == 0) {
                         if (sent.contains(QStringLiteral("Dp:0"))) onlineLink.PeerDealDone = true;
                         else onlineLink.PeerDealRequest = true;
                     }
                     return false;
                 },
                 [](int, int) {}});
    DealOrdered(SeatPlayer);
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent[0], QStringLiteral("Dr:0"));  // the host sends first
    EXPECT_EQ(sent[1], QStringLiteral("Dp:0"));
    EXPECT_EQ(sent[2], QStringLiteral("AK:OK"));
    EXPECT_FALSE(onlineLink.PeerDealRequest);
    EXPECT_EQ(game.PlayStatus, 2);

    // The guest waits for the host's packet before it sends its own.
    Fresh();
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 2;
    onlineLink.LinkLevel = 2;
    game.RoundNo = 3;
    QStringList order;
    services = 0;
    SetLinkPort({[&](const QString& c, const QString&) { order << QStringLiteral("sent ") + c; },
                 [&] {
                     if (++services % 2 == 0) {
                         if (!onlineLink.PeerDealRequest) {
                             onlineLink.PeerDealRequest = true;
                             order << QStringLiteral("got Dr");
                         } else if (!onlineLink.PeerDealDone && order.contains(QStringLiteral("sent Dr"))) {
                             onlineLink.PeerDealDone = true;
                             order << QStringLiteral("got Dp");
                         }
                     }
                     return false;
                 },
                 [](int, int) {}});
    DealOrdered(SeatPlayer);
    ASSERT_GE(order.size(), 4);
    EXPECT_EQ(order.mid(0, 4), (QStringList{"got Dr", "sent Dr", "got Dp", "sent Dp"}));

    // A link gone during the first meeting ends the deal before anything is dealt.
    Fresh();
    onlineLink.OnlineGame = true;
    onlineLink.OnlineSide = 2;
    onlineLink.LinkLevel = 2;
    game.RoundNo = 2;
    SetLinkPort({[](const QString&, const QString&) {}, [] { return true; }, [](int, int) {}});
    DealOrdered(SeatPlayer);
    EXPECT_EQ(game.PlayerSlots, 0);
    EXPECT_EQ(game.PlayStatus, 1);
}

TEST(Deal, RedealKinds) {
    Fresh();
    game.DealSeed = 31337;
    game.RoundNo = 2;
    game.GameStarter = SeatPlayer;
    StartRound(false);
    const std::string first = fx::PlayerHandText();
    EXPECT_EQ(game.RedealCount, 0);

    // The same round again: one redeal more and another deck.
    InitiateRedeal(803, false);
    EXPECT_EQ(game.RedealCount, 1);
    EXPECT_EQ(game.RoundNo, 2);
    const std::string second = fx::PlayerHandText();
    EXPECT_NE(second, first);

    // Keep-deck: the very same deck and the same starter.
    const int starter = game.RoundStarter;
    InitiateRedeal(803, true);
    EXPECT_EQ(fx::PlayerHandText(), second);
    EXPECT_EQ(game.RoundStarter, starter);

    // The whole game again: round 1, redeal count 0, scores cleared.
    game.PlayerGameScore = 40;
    game.OppRoundsWon = 2;
    scoring.RoundCount = 3;
    InitiateRedeal(800, false);
    EXPECT_EQ(game.RoundNo, 1);
    EXPECT_EQ(game.RedealCount, 0);
    EXPECT_EQ(game.PlayerGameScore, 0);
    EXPECT_EQ(game.OppRoundsWon, 0);
    EXPECT_EQ(scoring.RoundCount, 0);
    EXPECT_EQ(game.DealSeed, 31337);  // round 1 replays the stored seed

    // A changed tournament code drops a kept deck.
    Fresh();
    game.DealSeed = 5;
    fx::SetDeck(kOrderedDeck);
    game.DoctoredHand = true;
    prefs.TournamentSequenceCode = 3;
    NewDeal();
    EXPECT_NE(Set(fx::PlayerHandText()), Set(Positions({1, 3, 5, 7, 9, 11, 13, 15, 17, 19})));
    EXPECT_EQ(game.LastTournamentCode, 3);
}

TEST(Deal, WaitsForTheStartButtonBetweenRounds) {
    Fresh();
    game.DealStarted = false;
    game.DealSeed = 77;
    game.RoundNo = 2;
    bool waited = false;
    QTimer::singleShot(30, [&] {
        waited = game.StartButtonArmed && game.StockPtr == -1 && game.TurnOwner == SeatNone &&
                 statusField.StatusText == QStringLiteral("  <--- Press button to start");
        ClickButtonToStart();
    });
    NewDeal();
    EXPECT_TRUE(waited);
    EXPECT_FALSE(game.StartButtonState);
    EXPECT_EQ(game.PlayerSlots, 10);
}

TEST(Starter, BoxTextsAndTheSpokenReminder) {
    struct Case {
        int gameNo, roundNo, seat;
        bool loserStarts;
        const char *text, *title;
    };
    const Case cases[] = {
        {1, 1, SeatOpponent, true, "You dealt.\n\nOpponent's turn to start.", "Game 1 - Round 1"},
        {1, 2, SeatPlayer, true, "Opponent dealt.\n\nYour turn to start.", "Game 1 - Round 2"},
        {2, 3, SeatPlayer, true, "Opponent won the previous round\n\nYour turn to start.", "Game 2 - Round 3"},
        {2, 1, SeatOpponent, true, "You won the previous game\n\nOpponent's turn to start.", "Game 2 - Round 1"},
        {3, 2, SeatPlayer, false, "Opponent led to the previous round\n\nYour turn to start.", "Game 3 - Round 2"},
        {3, 1, SeatOpponent, false, "You led to the previous game\n\nOpponent's turn to start.", "Game 3 - Round 1"},
    };
    for (const Case& c : cases) {
        Fresh();
        game.GameNo = c.gameNo;
        game.RoundNo = c.roundNo;
        prefs.LoserStarts = c.loserStarts;
        ShowStarter(c.seat);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(boxes[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(boxes[0].style, 5);
        EXPECT_EQ(sound.SpeechSpeaker, 1);
    }
    // After a cut for the deal the dealer simply dealt.
    Fresh();
    game.GameNo = 2;
    prefs.NewGameDealCut = true;
    game.DealByCut = true;
    ShowStarter(SeatPlayer);
    EXPECT_EQ(boxes.at(0).text, QStringLiteral("Opponent dealt.\n\nYour turn to start."));

    // The game or round number is offered to the phrase, with the engine's emphasis marks.
    Fresh();
    speech.CurrentSpeechSettings.SpeechEngine = 3;
    game.RoundNo = 4;
    ShowStarter(SeatPlayer);
    EXPECT_EQ(sound.ChatInsert, QStringLiteral("Round <emph>4 </emph>"));

    Fresh();
    prefs.NoStartReminder = true;
    ShowStarter(SeatPlayer);
    EXPECT_TRUE(boxes.empty());
    Fresh();
    onlineLink.DropPending = 1;
    ShowStarter(SeatPlayer);
    EXPECT_TRUE(boxes.empty());
}

TEST(Cut, AceHighTheWinnerDealsAndTheSeedsDeckIsDealt) {
    struct Case {
        const char *playerCard, *oppCard;
        int starter;
    };
    const Case cases[] = {
        {"AS", "KH", SeatOpponent},  // the player wins: the opponent plays first
        {"KS", "AH", SeatPlayer},
        {"9D", "4C", SeatOpponent},
        {"3D", "QC", SeatPlayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerCard);
        Fresh();
        fx::SetDeck(kOrderedDeck);
        game.Deck[13] = fx::Card(c.playerCard);
        game.Deck[26] = fx::Card(c.oppCard);
        int presses = 0;
        bool oppCardBeforePress = false;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (game.CutState == 1 || game.CutState == 3) {
                ++presses;
                oppCardBeforePress = carddisp.OppAreaShown;
                game.CutState = 2;
            }
        });
        press.start(1);
        CutForDeal(4242);
        EXPECT_EQ(presses, 1);
        EXPECT_FALSE(oppCardBeforePress);  // in odd games the opponent cuts after the player
        EXPECT_EQ(game.GameStarter, c.starter);
        EXPECT_FALSE(carddisp.PlayerAreaShown || carddisp.OppAreaShown);  // both cut cards went back
        EXPECT_EQ(carddisp.PlayerAreaCard + carddisp.OppAreaCard, 0);
        EXPECT_EQ(game.CutState, 0);
        EXPECT_FALSE(game.StartButtonArmed);
        EXPECT_EQ(game.DealSeed, 4242);
        const auto dealt = fx::Names(std::vector<int>(game.Deck.begin() + 1, game.Deck.begin() + 53));
        game.DealSeed = 4242;
        game.RoundNo = 1;
        Shuffle();
        EXPECT_EQ(fx::Names(std::vector<int>(game.Deck.begin() + 1, game.Deck.begin() + 53)), dealt);
    }
}

TEST(Cut, TiesCutAgainAndTheOpponentCutsFirstInEvenGames) {
    Fresh();
    game.GameNo = 2;
    fx::SetDeck(kOrderedDeck);
    game.Deck[13] = fx::Card("7S");
    game.Deck[26] = fx::Card("7H");
    int presses = 0;
    int stockPtrAtPress = 0;
    bool oppCardBeforePress = false;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (game.CutState == 1 || game.CutState == 3) {
            if (++presses == 1) {
                stockPtrAtPress = game.StockPtr;
                oppCardBeforePress = carddisp.OppAreaShown;
            }
            game.CutState = 2;
        }
    });
    press.start(1);
    CutForDeal(-1);
    EXPECT_GE(presses, 2);
    EXPECT_EQ(stockPtrAtPress, 26);  // the opponent's card was shown before the press
    EXPECT_TRUE(oppCardBeforePress);
    EXPECT_EQ(game.CutState, 0);
    EXPECT_TRUE(game.GameStarter == SeatPlayer || game.GameStarter == SeatOpponent);
}

TEST(Cut, OnlyInTheFirstRoundOfAnOfflineGame) {
    Fresh();
    prefs.NewGameDealCut = true;
    game.DealSeed = 999;
    QTimer press;
    int presses = 0;
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (game.CutState == 1 || game.CutState == 3) {
            ++presses;
            game.CutState = 2;
        }
    });
    press.start(1);
    NewDeal();
    EXPECT_GE(presses, 1);
    EXPECT_TRUE(game.DealByCut);
    const std::string withCut = fx::PlayerHandText() + "|" + fx::OppHandText();
    EXPECT_EQ(game.DealSeed, 999);

    // The same seed without a cut deals the same cards to the same seats.
    Fresh();
    game.DealSeed = 999;
    NewDeal();
    EXPECT_EQ(fx::PlayerHandText() + "|" + fx::OppHandText(), withCut);

    for (int variant = 0; variant < 3; ++variant) {
        Fresh();
        prefs.NewGameDealCut = true;
        game.DealSeed = 999;
        if (variant == 0) game.RoundNo = 2;
        if (variant == 1) {
            fx::SetDeck(kOrderedDeck);
            game.DoctoredHand = true;
        }
        if (variant == 2) autoPlay.AutoPlayActive = true;
        presses = 0;
        NewDeal();
        EXPECT_EQ(presses, 0) << variant;
        EXPECT_FALSE(game.DealByCut) << variant;
    }
}

TEST(Deal, PerDealStatisticsRowsAndFaceUpOpponent) {
    Fresh();
    game.GameNo = 10;
    game.PlayerStats[4] = 12;
    game.PlayerStats[5] = 16;
    game.OppStats[4] = 15;
    prefs.ShowOpponent = true;
    carddisp.TableWidth = 100;  // narrower than a row of cards
    DealOrdered(SeatPlayer);
    EXPECT_EQ(game.PlayerStats[4], 13);
    EXPECT_EQ(game.PlayerStats[5], 16);
    EXPECT_EQ(game.OppStats[4], 16);
    EXPECT_EQ(game.PlayerStats[1], 0);
    EXPECT_EQ(game.OppStats[0], 999);
    EXPECT_GE(carddisp.PlayerLeft, 2);
    EXPECT_GE(carddisp.OppLeft, 2);
    EXPECT_TRUE(game.OppFaceUp);
    EXPECT_EQ(game.DecisionSkill, 5);

    // Game 9: no rise; ShowRemaining keeps the cards face down.
    Fresh();
    game.GameNo = 9;
    game.PlayerStats[4] = 12;
    prefs.ShowOpponent = true;
    prefs.ShowRemaining = true;
    DealOrdered(SeatPlayer);
    EXPECT_EQ(game.PlayerStats[4], 12);
    EXPECT_FALSE(game.OppFaceUp);
}

TEST(Deal, TheFirstStartClickDealsARound) {
    Fresh();
    game.DealStarted = false;
    prefs.AutoStart = true;  // no second wait inside the deal
    game.DealSeed = 4;
    game.RedealCount = 3;
    ClickButtonToStart();
    EXPECT_FALSE(game.DealStarted);
    EXPECT_EQ(game.RedealCount, 0);
    EXPECT_EQ(game.PlayerSlots, 10);
    EXPECT_FALSE(tableInput.MouseInhibited);
    EXPECT_FALSE(game.StartButtonArmed);
}

TEST(Deal, TheBusyPointerLeavesTheInputFlagToTheCallers) {
    Fresh();
    pointers = {};
    MouseInhibit(true);
    EXPECT_EQ(pointers.RequestedPointer, 97);
    EXPECT_FALSE(tableInput.MouseInhibited);
    tableInput.MouseInhibited = true;
    MouseInhibit(false);
    EXPECT_EQ(pointers.RequestedPointer, 96);
    EXPECT_TRUE(tableInput.MouseInhibited);
    EXPECT_FALSE(pointers.PointerBusy);
    autoPlay.AutoPlayActive = true;  // automatic play keeps its own pointer
    MouseInhibit(true);
    EXPECT_EQ(pointers.RequestedPointer, 96);

    // The deal keeps input out until the first turn and ends with the normal pointer.
    Fresh();
    pointers = {};
    bool inhibitedWhileDealing = false;
    SetMessageResponder([&](const MessageRequest&) {
        inhibitedWhileDealing = tableInput.MouseInhibited && pointers.RequestedPointer == 96;
        return 1;
    });
    DealOrdered(SeatPlayer);
    EXPECT_TRUE(inhibitedWhileDealing);  // the starter box comes up after the normal pointer, input still out
    EXPECT_FALSE(tableInput.MouseInhibited);
    EXPECT_EQ(pointers.RequestedPointer, 96);
}

TEST(Starter, ThePlayersUpCardEvaluationLeavesTheSidesAsTheyWere) {
    Fresh();
    fx::SetPlayerHand("AS 2S 3S -- 9H TH JH QD KD 4C 5C");
    fx::SetOppHand("AH 2H 3H 4H 5H 6H 7H 8H 9C TC");
    fx::SetPile("7S");
    game.PlayerMeldedPoints = 6;
    game.OppMeldedPoints = 15;
    game.PlayerStats[0] = 3;
    const GameState before = game;
    CheckPlayerWantsDiscard();
    EXPECT_EQ(fx::PlayerHandText(), "AS 2S 3S -- 9H TH JH QD KD 4C 5C");
    EXPECT_EQ(fx::OppHandText(), "AH 2H 3H 4H 5H 6H 7H 8H 9C TC");
    EXPECT_EQ(game.PlayerHeld, before.PlayerHeld);
    EXPECT_EQ(game.OppHeld, before.OppHeld);
    EXPECT_EQ(game.PlayerGaps, 1);
    EXPECT_EQ(game.PlayerMeldedPoints, 6);
    EXPECT_EQ(game.OppMeldedPoints, 15);
    EXPECT_EQ(game.PlayerStats, before.PlayerStats);
    EXPECT_EQ(fx::PileText(), "7S");

    // The computer's own evaluation runs only offline and leaves the flag clear.
    CheckOpponentWantsDiscard();
    EXPECT_FALSE(game.EvaluatingUpcard);
}

TEST(Deal, AutomaticPlayKeepsTheEventLoopGoingDuringAQuickDeal) {
    Fresh();
    prefs.QuickDeal = true;
    autoPlay.AutoPlayActive = true;
    fx::SetDeck(kOrderedDeck);
    game.StockPtr = 1;
    int slotsSeen = -1;
    // Each pair dealt takes 6 ms on the program clock: the loop passes events every other pair.
    qint64 now = 0;
    SetMsClock([&] { return now += 3; });
    QTimer::singleShot(0, [&] { slotsSeen = game.PlayerSlots; });
    DealCards();
    SetMsClock(nullptr);
    QCoreApplication::processEvents();  // nothing of this test may stay queued
    EXPECT_GE(slotsSeen, 1);
    EXPECT_LT(slotsSeen, 10);  // handled between two pairs, not after the deal
    EXPECT_EQ(game.PlayerSlots, 10);
}

TEST(Deal, AnErrorDuringTheDealClearsTheDealingFlags) {
    Fresh();
    prefs.QuickDeal = true;
    fx::SetDeck(kOrderedDeck);
    game.StockPtr = 45;  // runs past the deck
    ClearUnhandledErrors();
    DealCards();
    EXPECT_FALSE(UnhandledErrors().empty());
    EXPECT_FALSE(game.CardsDealt);
    EXPECT_FALSE(game.DealAnimating);
}

// The link ends inside the deal's last send (the peer's leaving comes in that send's wait for an earlier packet's
// receipt, and the tear-down puts the offline game back on the table): the deal plays nothing more on the table,
// neither the opponent's first turn nor the player's prompt and turn file.
TEST(Deal, ALinkThatEndsAsTheFirstTurnBeginsPlaysNothingMoreOnTheTable) {
    std::set<int> starters;
    for (int round : {2, 3}) {
        SCOPED_TRACE(round);
        Fresh();
        onlineLink.OnlineGame = true;
        onlineLink.OnlineSide = 1;
        onlineLink.LinkLevel = 2;
        game.RoundNo = round;
        SetLinkPort({[](const QString& c, const QString& d) {
                         onlineLink.AwaitingReply = false;
                         // The peer meets the deal at once.
                         if (c == QLatin1String("Dr")) onlineLink.PeerDealRequest = true;
                         if (c == QLatin1String("Dp")) onlineLink.PeerDealDone = true;
                         if (c == QLatin1String("AK") && d == QLatin1String("OK")) {
                             // The offline game is back: its player holds an eleventh card.
                             onlineLink.OnlineGame = false;
                             game.PlayStatus = psHoldsExtra;
                         }
                     },
                     [] { return false; }, [](int, int) {}});
        DealOrdered(SeatPlayer);
        starters.insert(game.RoundStarter);
        EXPECT_FALSE(onlineLink.OnlineGame);
        EXPECT_EQ(opponentTurns, 0);
        EXPECT_EQ(game.PlayStatus, psHoldsExtra);
    }
    EXPECT_EQ(starters, (std::set<int>{SeatPlayer, SeatOpponent}));
}
