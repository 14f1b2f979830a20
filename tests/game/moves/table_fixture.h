#pragma once
// A table in the middle of a round for the tests of the player's moves.
#include <gtest/gtest.h>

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
