#pragma once
// The player's hand seen through the computer's engine: the deadwood counter with the role of each card, the
// plan of the player's turn with its take, the guess of the other side's hand, the meldable-discard check and
// the tests that choose the drop pointer over a table meld. Every analysis plans on the hand in the opponent's
// seat, so it exchanges the hands first and always exchanges them back.
#include "game/ai/playersidestate.h"
#include "platform/checked.h"

// The player's best deadwood: 800 while the player holds the extra card (its best discard not counted), 803
// otherwise. Leaves the game exactly as it found it; 999 when the count failed.
int DeadwoodCount(int selector);
// The best plan for the turn of the hand in the opponent's seat (the sides exchanged), take included; left in
// PreferredScenario and the working Scenario.
void BuildPlayerScenario();
// The take decision of the side being planned: TakenPileIndex > 0 and step 1 kind 2 mean "take the discard".
void EvaluateTakingDiscards();
// The cards the hand in the opponent's seat believes the other side may hold (GuessedPlayerCards).
void GuestimatePlayerHand();
// True when the player's card at slot would fit into a meld of the player's hand.
bool DiscardMeldable(int slot);
// Drop tests over table meld m: one card, or the selection with the dragged slot.
bool CardMatchesMeld(int card, int m);
bool HilitesMatchMeld(int slot, int m);
