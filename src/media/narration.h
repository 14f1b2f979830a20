#pragma once
// The tutorial's narration track: every action of a narrated game recorded and told in English.

// Records one action: side 100 the player (5 the opponent), code the plan step or the narration code.
void AddScenarioTrack(int side, int code);
// Tells the track so far: 800 in a box, 803 in the tutorial bar.
void DescribeScenarioTrack(int selector);
