#include "game/ai/playerside.h"
#include "game/gamestate.h"
#include "prefs/prefs.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {
void Fresh() {
    game = {};
    prefs = {};
}
}  // namespace

TEST(CardMatchesMeld, DropTargetsOverSetsRunsAndEmptyMelds) {
    struct Case {
        const char* card;
        const char* melds;
        int meld;
        bool aceHigh;
        bool expected;
    };
    const Case cases[] = {
        {"7D", "7C 7S 7H", 1, false, true},
        {"8D", "7C 7S 7H", 1, false, false},
        {"4H", "5H 6H 7H", 1, false, true},    // below the run
        {"8H", "5H 6H 7H", 1, false, true},    // above it
        {"9H", "5H 6H 7H", 1, false, false},
        {"8S", "5H 6H 7H", 1, false, false},   // another suit
        {"AH", "QH KH", 1, true, true},        // an ace over Q-K only when aces may be high
        {"AH", "QH KH", 1, false, false},
        {"AH", "2H 3H 4H", 1, false, true},    // an ace below a two
        {"XH", "JH QH KH", 1, true, false},    // a joker never fits a run
        {"9C", "5H 6H 7H", 2, false, true},    // an empty meld takes any card
        {"QD", "QC", 1, false, true},          // one card of the same value
        {"JD", "QC", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " on " + c.melds);
        Fresh();
        prefs.AceCanMeldHigh = c.aceHigh;
        fx::SetMelds(c.melds);
        EXPECT_EQ(CardMatchesMeld(fx::Card(c.card), c.meld), c.expected);
    }
}
