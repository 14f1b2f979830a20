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
bool AutoPlayStopped() { return false; }
