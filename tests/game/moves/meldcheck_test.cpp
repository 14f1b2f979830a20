// Meld validation: new sets and runs, extensions at either end, unfinished melds, ace rules, restrictions.
#include "table_fixture.h"

namespace {

struct NewMeldCase {
    const char* cards;
    bool aceHigh;
    bool valid;
    int kind;  // checked when valid
    int high;
    int low;
};

class NewMeldTest : public TableTest, public ::testing::WithParamInterface<NewMeldCase> {};

TEST_P(NewMeldTest, JudgesTheSelectionAsANewMeld) {
    const NewMeldCase& c = GetParam();
    prefs.AceCanMeldHigh = c.aceHigh;
    Turn(3, std::string(c.cards) + " 9D 9S");
    SelectCards(c.cards);
    moves.MeldCandidate = true;
    PreparePlayerMeld();
    const int none = 0;
    EXPECT_EQ(MeldValid(none), c.valid) << c.cards;
    if (c.valid) {
        EXPECT_EQ(moves.NewMeldKind, c.kind) << c.cards;
        EXPECT_EQ(moves.NewMeldHigh, c.high) << c.cards;
        EXPECT_EQ(moves.NewMeldLow, c.low) << c.cards;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewMeldTest,
    ::testing::Values(NewMeldCase{"7H", false, true, 5, 7, 7},                // one card starts a meld
                      NewMeldCase{"AH", false, true, 4, 1, 1},                // a lone ace: kind 4 here
                      NewMeldCase{"7H 7C", false, true, 3, 7, 7},             // a pair
                      NewMeldCase{"7H 8H", false, true, 5, 8, 7},             // two neighbours of a suit
                      NewMeldCase{"7H 9H", false, false, 0, 0, 0},            // a gap
                      NewMeldCase{"7H 8C", false, false, 0, 0, 0},            // neighbours of two suits
                      NewMeldCase{"7H 7C 7S", false, true, 3, 7, 7},          // a set of three
                      NewMeldCase{"KH KC KS KD", false, true, 3, 13, 13},     // a set of four
                      NewMeldCase{"7H 7C 8C", false, false, 0, 0, 0},         // mixed
                      NewMeldCase{"5H 6H 7H", false, true, 5, 7, 5},          // a run
                      NewMeldCase{"7H 5H 6H 8H", false, true, 5, 8, 5},       // any order of selection
                      NewMeldCase{"AS 2S 3S", false, true, 4, 3, 1},          // ace low always
                      NewMeldCase{"AS 2S 3S", true, true, 4, 3, 1},           // also with ace high on
                      NewMeldCase{"QS KS AS", false, false, 0, 0, 0},         // ace high off
                      NewMeldCase{"QS KS AS", true, true, 5, 14, 12},         // ace high on
                      NewMeldCase{"KS AS 2S", false, false, 0, 0, 0},         // never round the corner
                      NewMeldCase{"KS AS 2S", true, false, 0, 0, 0},          // not even with ace high
                      NewMeldCase{"AS KS", true, true, 5, 14, 13},            // K-A pair with ace high
                      NewMeldCase{"AS KS", false, false, 0, 0, 0},
                      NewMeldCase{"AC AD AH", true, true, 3, 1, 1},           // a set of aces counts 1
                      NewMeldCase{"9C TC JC QC KC AC", true, true, 5, 14, 9}, // long run to the ace
                      NewMeldCase{"AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC", false, true, 5, 13, 1}));  // a king makes it kind 5

TEST_F(TableTest, RestrictionsRefuseTheOtherKind) {
    Turn(3, "7H 7C 7S 8H 9H 2D");
    prefs.SameRankMeldsOnly = true;
    moves.MeldCandidate = true;
    const int none = 0;

    SelectCards("7H 7C 7S");
    PreparePlayerMeld();
    EXPECT_TRUE(MeldValid(none));
    ClearPlayerHilites();

    SelectCards("7H 8H 9H");
    PreparePlayerMeld();
    EXPECT_FALSE(MeldValid(none));
    ClearPlayerHilites();

    SelectCards("2D");  // a single card is a run kind: no start under same-rank melds
    PreparePlayerMeld();
    EXPECT_FALSE(MeldValid(none));
    ClearPlayerHilites();

    SelectCards("7H 7C");
    PreparePlayerMeld();
    EXPECT_TRUE(MeldValid(none));
    ClearPlayerHilites();

    prefs.SameRankMeldsOnly = false;
    prefs.RunMeldsOnly = true;
    SelectCards("7H 7C");  // not even a pair under runs only
    PreparePlayerMeld();
    EXPECT_FALSE(MeldValid(none));
    ClearPlayerHilites();
    SelectCards("7H 8H 9H");
    PreparePlayerMeld();
    EXPECT_TRUE(MeldValid(none));
}

TEST_F(TableTest, SortTestMeldMovesTheAceHighOnlyWhenAllowed) {
    Turn(3, "KS AS QS 2D");
    SelectCards("KS AS QS");
    PreparePlayerMeld();
    EXPECT_EQ(fx::Names({moves.TestMeld[1], moves.TestMeld[2], moves.TestMeld[3]}), "AS QS KS");
    prefs.AceCanMeldHigh = true;
    PreparePlayerMeld();
    EXPECT_EQ(fx::Names({moves.TestMeld[1], moves.TestMeld[2], moves.TestMeld[3]}), "QS KS AS");
    // A set keeps value order with suits rising.
    ClearPlayerHilites();
    Turn(3, "7H 7C 7S 2D");
    SelectCards("7H 7C 7S");
    PreparePlayerMeld();
    EXPECT_EQ(fx::Names({moves.TestMeld[1], moves.TestMeld[2], moves.TestMeld[3]}), "7C 7S 7H");
}

struct ExtendCase {
    const char* melds;   // the table
    int meld;            // the target
    const char* cards;   // the selection
    bool aceHigh;
    bool valid;
    int kind, high, low;
    const char* target;  // LayoffTargetCard when valid
};

class ExtendTest : public TableTest, public ::testing::WithParamInterface<ExtendCase> {};

TEST_P(ExtendTest, JudgesTheSelectionAgainstATableMeld) {
    const ExtendCase& c = GetParam();
    prefs.AceCanMeldHigh = c.aceHigh;
    Turn(3, std::string(c.cards) + " 9D 9S");
    fx::SetMelds(c.melds);
    const MeldRecord before = game.MeldTable[c.meld];
    SelectCards(c.cards);
    moves.MeldCandidate = false;
    PreparePlayerMeld();
    EXPECT_EQ(MeldValid(c.meld), c.valid) << c.cards << " on " << c.melds;
    EXPECT_EQ(game.MeldTable[c.meld], before) << "validation changes no meld";
    if (c.valid) {
        EXPECT_EQ(moves.NewMeldKind, c.kind);
        EXPECT_EQ(moves.NewMeldHigh, c.high);
        EXPECT_EQ(moves.NewMeldLow, c.low);
        EXPECT_EQ(fx::Name(moves.LayoffTargetCard), c.target);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendTest,
    ::testing::Values(
        ExtendCase{"5H 6H 7H 8H", 1, "9H", false, true, 5, 9, 5, "8H"},        // above: the first card
        ExtendCase{"5H 6H 7H 8H", 1, "4H", false, true, 5, 8, 4, "5H"},        // below: the last card
        ExtendCase{"5H 6H 7H 8H", 1, "4H 9H", false, true, 5, 9, 4, "8H"},     // both ends at once
        ExtendCase{"5H 6H 7H 8H", 1, "4H TH", false, false, 0, 0, 0, ""},      // one does not fit
        ExtendCase{"5H 6H 7H 8H", 1, "3H 4H", false, true, 5, 8, 3, "5H"},     // two below
        ExtendCase{"5H 6H 7H 8H", 1, "9C", false, false, 0, 0, 0, ""},         // another suit
        ExtendCase{"2S 3S 4S", 1, "AS", false, true, 4, 4, 1, "2S"},           // the ace joins below
        ExtendCase{"JS QS KS", 1, "AS", false, false, 0, 0, 0, ""},            // no ace above the king
        ExtendCase{"JS QS KS", 1, "AS", true, true, 5, 14, 11, "KS"},          // unless allowed
        ExtendCase{"AS 2S 3S", 1, "KS", true, false, 0, 0, 0, ""},             // never wraps below
        ExtendCase{"7C 7D 7S", 1, "7H", false, true, 3, 7, 7, "7C"},           // a set takes its value
        ExtendCase{"7C 7D 7S", 1, "8S", false, false, 0, 0, 0, ""},
        ExtendCase{"7C 7D 7S | 5H 6H 7H", 2, "8H", false, true, 5, 8, 5, "7H"},
        ExtendCase{"7H", 1, "8H", false, true, 5, 8, 7, "7H"},                 // unfinished one-card run
        ExtendCase{"7H", 1, "7C", false, true, 3, 7, 7, "7H"},                 // unfinished one-card set
        ExtendCase{"7H", 1, "6H 8H", false, true, 5, 8, 6, "7H"},
        ExtendCase{"7H", 1, "9H", false, false, 0, 0, 0, ""},
        ExtendCase{"7H 8H", 1, "9H", false, true, 5, 9, 7, "8H"},              // unfinished two-card run
        ExtendCase{"7H 7C", 1, "7S", false, true, 3, 7, 7, "7C"},              // unfinished pair
        ExtendCase{"QS KS AS", 1, "JS", true, true, 5, 14, 11, "QS"},          // below a run to the ace
        ExtendCase{"QS KS AS", 1, "2S", true, false, 0, 0, 0, ""},             // nothing above the ace
        ExtendCase{"KS AS", 1, "QS", true, true, 5, 14, 12, "KS"},             // unfinished K-A
        ExtendCase{"KS AS", 1, "2S", true, false, 0, 0, 0, ""},
        ExtendCase{"AH 2H", 1, "3H", false, true, 4, 3, 1, "2H"}));            // unfinished A-2

// A lone ace as the table holds it: kind 5; high and low 14 when the ace may rank high, else 1.
void LoneAce(int value) {
    game.MeldCount = 1;
    game.MeldTable[1] = MeldRecord{};
    MeldRecord& m = game.MeldTable[1];
    m.Kind = MeldRun;
    m.Suit = 4;
    m.Count = 1;
    m.Cards[1] = fx::Card("AH");
    m.High = m.Low = value;
}

TEST_F(TableTest, LoneAceWithAceHighTakesAKingOrAnAceButNotATwo) {
    prefs.AceCanMeldHigh = true;
    Turn(3, "KH QH 2H AC 9D 9S");
    LoneAce(14);
    moves.MeldCandidate = false;
    const int meld = 1;

    SelectCards("KH");
    PreparePlayerMeld();
    EXPECT_TRUE(MeldValid(meld));
    EXPECT_EQ(moves.NewMeldKind, MeldRun);
    EXPECT_EQ(moves.NewMeldLow, 13);
    SelectCards("QH");
    PreparePlayerMeld();
    EXPECT_TRUE(MeldValid(meld));
    ClearPlayerHilites();

    SelectCards("AC");
    PreparePlayerMeld();
    EXPECT_TRUE(MeldValid(meld));
    EXPECT_EQ(moves.NewMeldKind, MeldSet);
    EXPECT_EQ(moves.NewMeldHigh, 1);
    ClearPlayerHilites();

    SelectCards("2H");
    PreparePlayerMeld();
    EXPECT_FALSE(MeldValid(meld));
}

TEST_F(TableTest, LoneAceWithoutAceHighTakesATwoButNotAKing) {
    Turn(3, "KH 2H 9D 9S");
    LoneAce(1);
    moves.MeldCandidate = false;
    const int meld = 1;
    SelectCards("2H");
    PreparePlayerMeld();
    EXPECT_TRUE(MeldValid(meld));
    EXPECT_EQ(moves.NewMeldKind, MeldRunAceLow);
    ClearPlayerHilites();
    SelectCards("KH");
    PreparePlayerMeld();
    EXPECT_FALSE(MeldValid(meld));
}

TEST_F(TableTest, ASelectionMayFitTwoMelds) {
    Turn(3, "8H 9D 9S");
    fx::SetMelds("8C 8D 8S | 5H 6H 7H");
    SelectCards("8H");
    moves.MeldCandidate = false;
    PreparePlayerMeld();
    const int set = 1, run = 2;
    EXPECT_TRUE(MeldValid(set));
    EXPECT_TRUE(MeldValid(run));
}

}  // namespace
