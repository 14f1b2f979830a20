#include "game/ai/autoplaystate.h"
#include "game/ai/helpasst.h"
#include "game/ai/oppnentstate.h"
#include "game/ai/playerside.h"
#include "game/gamestate.h"
#include "prefs/prefsstate.h"
#include "shell/programstate.h"
#include "support/fixtures.h"
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class CardMap : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
    }
    int Cell(const std::string& card) {
        const int code = fx::Card(card);
        return oppnent.CardGrid[SuitOf(code)][ValueOf(code)];
    }
    // Every cell of suits 1..4 and values 1..14 not named in marked holds 0.
    void ExpectOnly(const std::map<std::string, int>& marked) {
        std::map<int, int> byCell;
        for (const auto& [card, code] : marked) {
            EXPECT_EQ(Cell(card), code) << card;
            const int c = fx::Card(card);
            byCell[SuitOf(c) * 100 + ValueOf(c)] = code;
        }
        for (int s = 1; s <= 4; ++s)
            for (int v = 1; v <= 14; ++v)
                if (!byCell.count(s * 100 + v)) {
                    EXPECT_EQ(oppnent.CardGrid[s][v], 0) << "suit " << s << " value " << v;
                }
    }
};

}  // namespace

TEST_F(CardMap, TheFirstTurnShowsTheUpcardAndThePlayersHand) {
    fx::SetPlayerHand("AC 2C 3D 4S 5H 6H 7S 8D 9C TH");
    fx::SetOppHand("JC QC KC JD QD KD JS QS KS JH");
    fx::SetPile("9H");
    LoadCardMap(100);
    std::map<std::string, int> expected{{"9H", 10000}};
    for (const char* c : {"AC", "2C", "3D", "4S", "5H", "6H", "7S", "8D", "9C", "TH"}) expected[c] = 12000;
    ExpectOnly(expected);
}

TEST_F(CardMap, PileCardsShownCardsAndMeldsCarryWhoPutThemThere) {
    fx::SetPlayerHand("AC.2 2C 3D");
    fx::SetOppHand("JC.2 QC KC");
    fx::SetPile("9H 5D.1 6S.2");
    fx::SetMelds("4H.1 4S.1 4D.1 | 7C 8C 9C");
    LoadCardMap(100);
    ExpectOnly({{"9H", 10000}, {"5D", 10001}, {"6S", 10002}, {"JC", 11000}, {"AC", 12002}, {"2C", 12000},
                {"3D", 12000}, {"4H", 13001}, {"4S", 13001}, {"4D", 13001}, {"7C", 13000}, {"8C", 13000},
                {"9C", 13000}});

    // The opponent's view: the player's taken card is the shown one, its own hand is the viewing hand.
    LoadCardMap(5);
    EXPECT_EQ(Cell("AC"), 11000);
    EXPECT_EQ(Cell("2C"), 0);
    EXPECT_EQ(Cell("JC"), 12002);
    EXPECT_EQ(Cell("QC"), 12000);
}

TEST_F(CardMap, AHandOfOnlyTakenCardsIsStillTheViewingHand) {
    // Every card of the viewing hand was taken from the pile: only the first of the two hand loads marks cards.
    fx::SetPlayerHand("AC.2 2C.2 3C.2");
    fx::SetOppHand("JC QC KC");
    fx::SetPile("9H");
    fx::SetMelds("7D 8D 9D");
    LoadCardMap(100);
    ExpectOnly({{"9H", 10000}, {"AC", 12002}, {"2C", 12002}, {"3C", 12002}, {"7D", 13000}, {"8D", 13000},
                {"9D", 13000}});
}

TEST_F(CardMap, TheGuessOfThePlayersHand) {
    fx::SetPlayerHand("AC.2 9S TS JS QD KD 2H 3H 4H 8C");
    fx::SetOppHand("JC QC KC 7H 7D 2S 3S 4D TD");
    fx::SetPile("5D 5S 6C");
    fx::SetMelds("8H 9H TH");
    game.TurnOwner = SeatOpponent;
    game.DecisionSkill = 3;
    GuestimatePlayerHand();
    // The grid keeps only the guessed cards (20000) and the player's shown cards.
    EXPECT_EQ(oppnent.CardGrid[2][1], 20000);  // Ace of Diamonds
    EXPECT_EQ(oppnent.CardGrid[1][1], 11000);  // Ace of Clubs
    EXPECT_EQ(oppnent.CardGrid[1][5], 0);      // Five of Clubs, judged not held

    std::vector<std::string> guessed;
    for (int i = 1; i <= autoPlay.GuessCount; ++i) guessed.push_back(fx::Name(autoPlay.GuessedPlayerCards[i]));
    // Unseen cards in value order, suits inner; the shown Ace of Clubs and the Five of Clubs (next to the
    // discarded Six, with two Fives thrown) are left out.
    std::string text;
    for (const auto& g : guessed) text += (text.empty() ? "" : " ") + g;
    EXPECT_EQ(text,
              "AD AS AH 2C 2D 2H 3C 3D 3H 4C 4S 4H 5H 6D 6S 6H 7C 7S 8C 8D 8S 9C 9D 9S TC TS JD JS JH QD QS QH "
              "KD KS KH");
}

TEST_F(CardMap, NoGuessDuringThePlayersOwnTurnOutsideAutomaticPlay) {
    fx::SetPlayerHand("AC 2C 3C");
    fx::SetOppHand("JC QC KC");
    game.TurnOwner = SeatPlayer;
    game.DecisionSkill = 5;
    autoPlay.GuessCount = 7;
    GuestimatePlayerHand();
    EXPECT_EQ(autoPlay.GuessCount, 0);
    autoPlay.AutoPlayActive = true;  // automatic play at Master does guess
    GuestimatePlayerHand();
    EXPECT_EQ(autoPlay.GuessCount, 52 - 3);
}
