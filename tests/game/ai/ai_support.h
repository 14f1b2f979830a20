#pragma once
// Shared set-up of the computer-play tests: every state reset, waits off, message boxes answered.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/ai/autoplay.h"
#include "game/ai/oppnent.h"
#include "game/gamestate.h"
#include "game/moves/moves.h"
#include "prefs/prefs.h"
#include "support/fixtures.h"

namespace aitest {

// Resets the game, the preferences, the moves and the engine, with waits and animation off.
void ResetAll();

// ResetAll, then automatic play of both sides at skill with the deals drawn from seed (as AutoStep deals them).
void HeadlessRounds(int skill, double seed);

// Puts the given cards (top first) into the stock so that it ends at deck position 52.
void SetStockTop(const std::string& text);

// The grid entry of a card.
int GridAt(const std::string& card);

// The steps 3.. of the working plan in notation: "R:4H 5H 6H | L:7H>6H | D:KS" with kinds S (set), R (run),
// L (lay-off, ">" and the target), D (discard card 1), G (go out), T (tap), empty steps left out.
std::string PlanText();

// Every card of the pack lies in exactly one place: a hand, the pile, a meld or the stock. Empty when so,
// otherwise what is wrong.
std::string CardPlaces();

// Makes every message box answer with the given button and records the titles shown.
void AnswerBoxes(int button);
extern std::vector<QString> boxTitles;
// Round Score dialogs shown since the reset (each answered with its first button).
extern int roundScoreDialogs;

// Plays the player's turns of the round in play until it has been scored (the next one is then dealt), calling
// beforeTurn (when given) before each hint. Empty when the round ended well, otherwise what went wrong.
std::string PlayRound(int skill, const std::function<void()>& beforeTurn = {});

class AiTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
};

}  // namespace aitest
