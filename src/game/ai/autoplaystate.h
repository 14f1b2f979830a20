#pragma once
// The state of the module of autoplay.h, apart from its procedures.
#include <QString>

#include "platform/checked.h"

// Step kinds.
enum ScenarioKind : int {
    stepTakeStock = 1,
    stepTakeDiscard = 2,
    stepNewSet = 3,
    stepNewLowRun = 4,
    stepNewRun = 5,
    stepLayOff = 6,
    stepDiscard = 7,
    stepTapTable = 8,
    stepGoOut = 9,
    stepTakeMade = 100,  // a take already made: kind raised by 100
    stepEmpty = 999,
};

// One step of a plan.
struct ScenarioStep {
    int Kind = stepEmpty;
    int Count = 0;
    int Suit = 0;             // suit of a new run, 999 for a new set
    Checked<int, 0, 14> Cards;  // slots 1..Count; slot 0 is never used
    int Target = 0;           // lay-off: exact code of a card of the receiving meld
    int Value = 0;            // worth of the cards the step lays on the table
};

using ScenarioSteps = Checked<ScenarioStep, 0, 25>;

struct AutoPlayState {
    ScenarioSteps Scenario;           // the working plan
    ScenarioSteps PreferredScenario;  // the best plan so far (header in step 1)
    ScenarioSteps FinalScenario;      // the plan being carried out (header in step 1)
    int ScenarioLength = 0;           // index of the last step in use
    Checked<int, 0, 5> StatsHold;     // the opponent's discard counters kept with the preferred plan

    // The guess of the other side's hand (filled by the player-side analysis): codes with tag 0.
    Checked<int, 0, 60> GuessedPlayerCards;
    int GuessCount = 0;

    // Automatic play (AutoPlay, AutoStep, the tutorial) and hints: the flags other subsystems test.
    bool AutoPlayActive = false;     // any automatic play runs
    bool AutoPlayerMode = false;     // AutoPlay, also AutoPilot
    bool AutoSessionActive = false;  // cleared to ask a running session to stop
    bool TutorialActive = false;
    bool TutorialButtonPressed = false;
    bool TutorialNext = false;       // the tutorial waits for a button of its bar
    bool HintActive = false;
    bool NoWaitMode = false;
    bool FastAutoDisplay = false;    // "Quickly": waits skipped while automatic play runs
    bool QuietAutoDisplay = false;   // "Quietly"
    bool AutoStepWaiting = false;
    bool StepButtonPressed = false;  // AutoStep: a step was asked for with the step button
    bool StepRequested = false;      // AutoStep: a single step runs
    bool AutoPlayButtons = false;    // only the stop control of automatic play is drawn in the status bar
    bool OverviewShown = false;      // the tutorial's opening overview has been shown
    int TutorialBarState = 0;
    int HintGiven = 0;
    bool AutoStartingRound = false;  // automatic play starts the round itself
    bool OnlineAutopilot = false;    // the computer plays the local side of an online game
    int AutoPlayerSkill = -1;        // skill 0..5 of the automatic player; -1 when its choice was cancelled
    bool SkipNextStepWait = false;   // AutoStep: the next WaitForStepStart returns at once
    QString SavedPlayerName;         // the real player's name while AutoPlay plays under the automatic player's
    bool EvaluatingPlayer = false;   // the player's hand is being evaluated
};

extern AutoPlayState autoPlay;
