#include "media/narration.h"

// not built yet: the narration track and its English sentences
void AddScenarioTrack(int, int) {}
void DescribeScenarioTrack(int) {}
