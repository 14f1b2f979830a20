// The check of the online peer's move: every item against the peer's hand as this side dealt it, the stock,
// the pile, the melds on the table and the meld rules.
#include <gtest/gtest.h>

#include <ostream>

#include "game/ai/peermove.h"
#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "game/seats.h"
#include "prefs/prefs.h"
#include "support/fixtures.h"

std::ostream& operator<<(std::ostream& os, const QString& text) { return os << text.toStdString(); }

namespace {
// "C:KH" is the sender's code of the card, as the item carries it.
QString Move(const std::string& text) {
    QString out;
    std::string token;
    for (char ch : text + " ") {
        if (ch == '#') {  // an item ends: the card before it is a token of its own
            if (!token.empty()) out += Move(token);
            out += QLatin1Char('#');
            token.clear();
            continue;
        }
        if (ch != ' ') {
            token += ch;
            continue;
        }
        if (token.empty()) continue;
        if (token.rfind("C:", 0) == 0)
            out += QString::number(fx::Card(token.substr(2))) + QLatin1Char('/');
        else
            out += QString::fromStdString(token);
        token.clear();
    }
    return out;
}

struct PeerMove : ::testing::Test {
    void SetUp() override {
        prefs = DefaultPrefs();
        // The peer holds ten cards; the stock's top is AS, the pile's top 7D; the knock limit is 10.
        fx::SetOppHand("3C 4C 5C 8H 8S 8D KD 2S 2H AD");
        fx::SetPlayerHand("6C 7C JH JD TS 9S 4H 5H 6D KS");
        fx::SetPile("7D");
        game.StockPtr = 22;
        game.StockSize = 52;
        fx::SetStock("AS TC JC");
        game.StockSize = 52;
        game.TurnNo = 3;
        game.Knocker = SeatNone;
        game.KnockLevel = 10;
        game.MeldCount = 0;
    }
};

struct Case {
    const char* move;
    const char* fault;  // "" accepted
};
}  // namespace

TEST_F(PeerMove, EveryItemIsCheckedAgainstTheTable) {
    const Case cases[] = {
        // Plain turns.
        {"TS C:AS #DS C:KD", ""},
        {"TS 0/#DS C:AS", ""},          // the card drawn may go at once
        {"TD C:7D #DS C:KD", ""},
        {"TD C:7D #DS C:7D", "a move out of turn"},  // the taken discard may not go back at once
        {"TS 0/#DS C:JH", "a card it does not hold"},
        {"TS 0/#DS C:TC", "a card it does not hold"},  // a stock card it never drew
        {"TD C:9C #DS C:KD", "a card it does not hold"},  // not the pile's top
        {"DS C:KD", "a move out of turn"},                // no take
        {"TS 0/", "a move out of turn"},                  // no discard
        {"TS 0/#TS 0/#DS C:KD", "a move out of turn"},
        {"TS 0/#DS C:KD#DS C:2S", "a move out of turn"},
        // Knocks: melds laid, then a discard within the limit.
        {"TS 0/#MV C:8H C:8S C:8D 0/999/24/#ML C:AD C:2H 0/3/3/#DS C:KD", "a false meld"},  // AD 2H is no run
        {"TS 0/#MV C:8H C:8S C:8D 0/999/24/#MH C:3C C:4C C:5C 0/1/12/#DS C:KD", ""},
        {"TS 0/#MV C:8H C:8S C:8D 0/999/24/#MH C:3C C:4C C:5C 0/1/12/#MS C:AS C:5C 1/1/#DS C:KD", "a false meld"},
        {"TS 0/#MV C:8H C:8S C:8D 0/999/99/#MH C:3C C:4C C:5C 0/1/12/#DS C:KD", "a made-up score"},
        {"TS 0/#MV C:8H C:8S C:KD 0/999/26/#DS C:2S", "a false meld"},
        {"TS 0/#MV C:8H C:8S C:8D 0/999/24/#DS C:KD", "a false meld"},  // 3C 4C 5C 2S 2H AD AS left: 18 points
        {"TS 0/#MH C:3C C:4C C:5C 0/2/12/#MV C:8H C:8S C:8D 0/999/24/#DS C:KD", "a false meld"},  // wrong suit
        {"TS 0/#MV C:8H C:8S 0/999/16/#DS C:KD", "a false meld"},   // two cards stay on the table
        {"TS 0/#MV C:8H C:8S C:8S C:8D 0/999/32/#DS C:KD", "a card it does not hold"},
        // Going out needs an empty hand; what this game never sends is refused.
        {"TS 0/#WO/", "a card it does not hold"},
        {"ER/", "a move that cannot be read"},
        {"TS 0/#DS C:KD#XX/", "a move that cannot be read"},
        {"XX/#TS 0/#DS C:KD", "a move that cannot be read"},
        {"TS 0/#DS 5/", "a move that cannot be read"},
        {"TS 0/#DS C:KD 7/", "a move that cannot be read"},
        {"TS 0/#DS 99999/", "a move that cannot be read"},
        {"TS 0/#MV 1/2/3/4/5/6/7/8/", "a move that cannot be read"},
        {"TS 0/#DS abc/", "a move that cannot be read"},
        {"", "a move that cannot be read"},
        // The tap on the table ends lay-offs only after this side's knock.
        {"TT/", "a move out of turn"},
    };
    for (const Case& c : cases) EXPECT_EQ(PeerMoveFault(Move(c.move), game), QString::fromLatin1(c.fault)) << c.move;
}

TEST_F(PeerMove, AfterThisSidesKnockThePeerLaysOffAndTaps) {
    fx::SetMelds("6C 7C 8C | JH JD JS");
    game.Knocker = SeatPlayer;
    fx::SetOppHand("5C 9C JC 2H AD KD QS TS 4D 3H");
    const Case cases[] = {
        {"MS C:5C C:6C 1/5/#MS C:9C C:8C 1/9/#TT/", ""},
        {"MS C:9C C:8C 1/9/#MS C:JC C:JH 999/10/#TT/", ""},
        {"MS C:JC C:8C 1/10/#TT/", "a false meld"},
        {"MS C:2H C:8C 1/2/#TT/", "a false meld"},
        {"MS C:5C C:4C 1/5/#TT/", "a false meld"},  // no meld holds the target
        {"TS 0/#DS C:KD", "a move out of turn"},
        {"MS C:5C C:6C 1/5/#DS C:KD", "a move out of turn"},
    };
    for (const Case& c : cases) EXPECT_EQ(PeerMoveFault(Move(c.move), game), QString::fromLatin1(c.fault)) << c.move;
}

TEST_F(PeerMove, TheUpcardOfferIsAMoveOfItsOwnOnTheFirstTurn) {
    game.TurnNo = 1;
    EXPECT_EQ(PeerMoveFault(Move("OD C:7D"), game), QString());
    EXPECT_EQ(PeerMoveFault(Move("OD C:7D#TS 0/#DS C:KD"), game), QStringLiteral("a move out of turn"));
    game.TurnNo = 2;
    EXPECT_EQ(PeerMoveFault(Move("OD C:7D"), game), QStringLiteral("a move out of turn"));
}

TEST_F(PeerMove, TheRulesInForceDecideWhatAMeldIs) {
    fx::SetOppHand("QH KH AH 8H 8S 8D 2C 3C 4C 5D");
    const QString aceHigh = Move("TS 0/#MH C:QH C:KH C:AH 0/4/21/#MV C:8H C:8S C:8D 0/999/24/#DS C:5D");
    EXPECT_EQ(PeerMoveFault(aceHigh, game), QStringLiteral("a false meld"));
    prefs.AceCanMeldHigh = true;
    EXPECT_EQ(PeerMoveFault(aceHigh, game), QString());
    prefs.RunMeldsOnly = true;
    EXPECT_EQ(PeerMoveFault(aceHigh, game), QStringLiteral("a false meld"));
    // Gin only: nothing may be left after the discard.
    prefs = DefaultPrefs();
    prefs.MustGin = true;
    game.KnockLevel = 0;
    EXPECT_EQ(PeerMoveFault(Move("TS 0/#MV C:8H C:8S C:8D 0/999/24/#MH C:2C C:3C C:4C 0/1/9/#DS C:5D"), game),
              QStringLiteral("a false meld"));
}

TEST_F(PeerMove, AOneCardNewMeldIsAnMHItemWhateverTheCard) {
    fx::SetOppHand("AC AD AH 2C 3C 4C 8H 8S 8D KD");
    const std::string rest = "#MH C:2C C:3C C:4C 0/1/9/#MV C:8H C:8S C:8D 0/999/24/#DS C:KD";
    const Case cases[] = {
        // A set of aces laid ace first, as the game writes it.
        {"TS 0/#MH C:AC 0/1/1/#MS C:AD C:AC 999/1/#MS C:AH C:AD 999/1/", ""},
        {"TS 0/#MH C:AD 0/2/1/#MS C:AC C:AD 999/1/#MS C:AH C:AC 999/1/", ""},
        {"TS 0/#MH C:AC 0/1/1/#MS C:AD C:AC 999/1/#MS C:AH C:AC 999/1/#MS C:AS C:AH 999/1/", ""},
        {"TS 0/#ML C:AC 0/1/1/#MS C:AD C:AC 999/1/#MS C:AH C:AD 999/1/", "a false meld"},  // a lone card is "MH"
        {"TS 0/#MV C:AC 0/999/1/#MS C:AD C:AC 999/1/#MS C:AH C:AD 999/1/", "a false meld"},
        {"TS 0/#MH C:AC 0/2/1/#MS C:AD C:AC 999/1/#MS C:AH C:AD 999/1/", "a false meld"},  // not the ace's suit
        {"TS 0/#MH C:AC 0/1/1/#MS C:AD C:AC 999/1/", "a false meld"},  // two aces stay on the table
        {"TS 0/#MH C:AC 0/1/1/#MS C:2D C:AC 999/2/#MS C:AH C:AD 999/1/", "a card it does not hold"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeerMoveFault(Move(c.move + rest), game), QString::fromLatin1(c.fault)) << c.move;
    // Same-rank melds only: a lone card cannot start a meld, a pair can.
    prefs.SameRankMeldsOnly = true;
    const std::string sets = "#MV C:8H C:8S C:8D 0/999/24/#DS C:KD";
    EXPECT_EQ(PeerMoveFault(Move("TS 0/#MV C:AC C:AD 0/999/2/#MS C:AH C:AD 999/1/" + sets), game), QString());
    EXPECT_EQ(PeerMoveFault(Move("TS 0/#MH C:AC 0/1/1/#MS C:AD C:AC 999/1/#MS C:AH C:AD 999/1/" + sets), game),
              QStringLiteral("a false meld"));
}
