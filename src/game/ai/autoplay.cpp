// not built yet: the bodies land in the next commits.
#include "game/ai/autoplay.h"

AutoPlayState autoPlay;

void InitScenario() {}
void HoldPreferredScenario() {}
void RecoverPreferredScenario() {}
void HoldFinalScenario() {}
int LiveScenarioCount() { return 0; }
bool ValidScenario() { return true; }
bool ShouldWeTakeDiscard(bool) { return false; }
void ScrubRuns() {}
void ScrubSameKinds() {}
void CheckScenario() {}
int MyRunTotal() { return 0; }
int MyGameMargin() { return 0; }
void RationalizeScenario() {}
void SortScenarioCards(int) {}
void CheckLatchOrder(int) {}
void GuestimatePlayerHand() {}
bool AutoPlayStopped() { return false; }

// not built yet: the player-side analysis and the tutorial narration
int DeadwoodCount(int) { return 0; }
bool DiscardMeldable(int) { return false; }
void DescribeScenarioTrack(int) {}
