#pragma once
// The player's hand display: the stagger of the suit groups and the arrangement of the hand.

// Sets the stagger offsets of the player's hand by suit for a percentage.
void SetPlayerStagger(int percentage);
// Hand slices and the meld row step for the card height in force.
void SetSlices();
// Moves the card of slot `from` after slot `to` (0 in front); to -1 splits it off behind a gap.
void ShiftPlayerCards(const int& from, const int& to);
// After the sort button toggled the sort lock.
void SetPlayerSort();
