#pragma once
// The player's hand display: the stagger of the suit groups.

// Sets the stagger offsets of the player's hand by suit for a percentage.
void SetPlayerStagger(int percentage);
// Hand slices and the meld row step for the card height in force.
void SetSlices();
