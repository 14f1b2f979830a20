#include "game/ai/playerside.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "prefs/prefsstate.h"
#include "shell/programstate.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {
void Fresh() {
    ResetProgramState();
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

TEST(HilitesMatchMeld, TheDraggedCardJoinsTheSelectionForTheTestOnly) {
    Fresh();
    game.PlayStatus = 3;
    fx::SetPlayerHand("4S 5S 6S 9D KC");
    fx::Select({1, 2});
    game.HiliteCount = 2;
    // No meld on the table: the selection with the dragged Six is tested as a new meld.
    EXPECT_TRUE(HilitesMatchMeld(3, 1));
    EXPECT_FALSE(HilitesMatchMeld(4, 1));
    EXPECT_EQ(fx::SelectedSlots(), "1 2");
    EXPECT_EQ(game.HiliteCount, 2);

    // Onto a run of spades the Four and Five with the dragged Six fit below the Seven.
    moves.MeldCandidate = false;  // the drop is tested against the meld under the pointer
    fx::SetMelds("7S 8S 9S");
    EXPECT_TRUE(HilitesMatchMeld(3, 1));
    fx::SetMelds("7H 8H 9H");
    EXPECT_FALSE(HilitesMatchMeld(3, 1));
    EXPECT_EQ(fx::SelectedSlots(), "1 2");
}
