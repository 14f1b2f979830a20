#pragma once
// The start boxes of the tutorial and AutoStep, the standard rules the tutorial plays by, and its overview of
// the game.

// Shows the tutorial's or AutoStep's start box and returns the button pressed.
int ShowAutoStepStart();
// The deal, rule and scoring preferences in force that ClearOptions switches off (those set away from their
// defaults): the start box warns about them.
int CheckSetOptions();
// Switches the deal, rule and scoring variants to the standard rules, in memory only.
void ClearOptions();
// The overview of gin rummy before the tutorial's first deal; then the tutorial bar, or the end on "Stop".
void ShowBriefOverview();
