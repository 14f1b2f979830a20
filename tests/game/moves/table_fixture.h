#pragma once
// A table in the middle of a round for the tests of the player's moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "game/moves/links.h"
#include "game/roundscoreform.h"

// The refusal shown last since the test began (0 none).
int LastRefusal();
void ClearRefusal();

// Message boxes answered by the test: every box is recorded and answered with `answer` (its default when 0).
struct BoxLog {
    std::vector<MessageRequest> boxes;
    int answer = 0;
};

class TableTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The player's turn in a round in play: the hand, the stock from its top, the pile from its bottom.
    void Turn(int status, const std::string& hand, const std::string& stock = "5C 6C 7C",
              const std::string& pile = "KD");
    // A deal from a pack order (identities 1..52, first dealt first): ten cards each, alternately from the
    // player, the next card up on the pile, the rest the stock; the round in play, the knock limit 10.
    void DealPack(const std::vector<int>& ids);
    // The meld mat: columns 80 pixels apart, cards 18 pixels down a column.
    void MeldMat();
    // Discards the hand card of that name.
    void Discard(const std::string& card);
    // Selects the slots holding these cards.
    void SelectCards(const std::string& cards);
    int SlotOf(const std::string& card) const;

    // The Round Score dialog is answered OK; the state as the round ended is kept.
    std::string EndedMeldText(int meld) const;
    BoxLog box;
    int roundsEnded = 0;
    // The opponent's turn is not played: the state as it would begin is kept.
    int opponentTurns = 0;
    GameState atOpponentTurn;
    GameState ended;
    MovesState endedMoves;
};

// A table test driven by a seeded generator: random choices and shuffled packs.
class RandomTableTest : public TableTest {
protected:
    std::mt19937 rng;
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }
    // The identities 1..52 in a random order.
    std::vector<int> ShuffledPack() {
        std::vector<int> ids(52);
        for (int i = 0; i < 52; ++i) ids[i] = i + 1;
        std::shuffle(ids.begin(), ids.end(), rng);
        return ids;
    }
};

