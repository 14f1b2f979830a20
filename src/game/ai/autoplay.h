#pragma once
// The plan of a turn (scenario steps and their three stores), the take-the-discard rule, the knock check
// and the tidying of a plan before it is carried out. The player-side analysis adds to this module.
#include <QString>

#include "game/ai/autoplaystate.h"
#include "platform/checked.h"

// Runs a whole automatic session in the mode the menu set (AutoPlay, AutoStep, the tutorial), or with false asks
// the running session to stop at its next check.
void EnactAutoPlay(bool start);
// AutoStep: waits for the step button; ends a step on the status bar.
void WaitForStepStart();
void StepEnd();
// The online AutoPilot: true plays the local side, turn after turn, while the online game lasts; false ends the
// running loop after the turn in progress.
void OnlineAutoLoop(bool start);
// A click on an automatic-play control (1..5); mouseButton 2 the right button.
void ProcessAPButton(int button, int mouseButton);
// The narration's hooks into the rules (the hands' points, the session's stop); done when a session starts.
void RegisterNarrationHooks();

// Scenario store.
void InitScenario();
void HoldPreferredScenario();
void RecoverPreferredScenario();
void HoldFinalScenario();
int LiveScenarioCount();
bool ValidScenario();

// Take decision: true = take the top discard. opponentAsking is false for the player-side evaluation.
bool ShouldWeTakeDiscard(bool opponentAsking);
void ScrubRuns();
void ScrubSameKinds();

// Knock decision.
void CheckScenario();
int MyRunTotal();
int MyGameMargin();

// Tidying and ordering of a plan.
void RationalizeScenario();
void SortScenarioCards(int step);
void CheckLatchOrder(int step);

// True when a running automatic session has been asked to stop.
inline bool AutoPlayStopped() {
    return (autoPlay.AutoPlayerMode || autoPlay.TutorialActive) && !autoPlay.AutoSessionActive &&
           autoPlay.AutoPlayActive;
}

