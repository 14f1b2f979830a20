#pragma once
// The tutorial's narration track: every action of a narrated game recorded and told in English, with the rule
// and operational notes that go with it.
#include <QString>

#include <functional>

#include "media/narrationstate.h"

// What the narration reaches in the rules, registered by automatic play when a session starts
// (RegisterNarrationHooks): the points left in each hand, and "Stop" in the tutorial's box.
struct NarrationHooks {
    std::function<int()> playerPoints;
    std::function<int()> opponentPoints;
    std::function<void()> stopSession;
};
extern NarrationHooks narrationHooks;

// Records one action while the tutorial runs: side 100 the player (5 the opponent), step an index into
// FinalScenario or a narration code (102 round won, 104 game won, 106 dealt, 107 refused opening discard).
void AddScenarioTrack(int side, int step);
// The card of the entry just recorded (the stock card to be drawn, the top discard); only while the tutorial runs.
void SetTrackedCard(int card);
// Tells the track so far and empties it: 800 in the box or the bar with a wait for "Next >>", 803 the bar's
// progress without a wait (the track stays).
void DescribeScenarioTrack(int selector);
// The phrase of one entry, without its subject.
QString DescribeScenType(int entry);
// "one" to "nine", otherwise the number in digits.
QString DescribeDigit(int number);
// "A", "J", "Q", "K", "Joker" or the value in digits.
QString CardName(int value);
// "Clubs" .. "Hearts" for 1 to 4, otherwise "".
QString SuitName(int suit);

// 0 marks every rule note unshown; otherwise adds that row's sentence to the pending notes when allowed.
void AddRuleNote(int row);
// 0 marks every operational note unshown; otherwise the next due note or the next n rows of the course.
QString AddOperationNotes(int n);
