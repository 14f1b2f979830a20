#pragma once
// Automatic play, hints and the tutorial: the flags other subsystems test.

struct AutoPlayState {
    bool AutoPlayActive = false;
    bool AutoPlayerMode = false;
    bool AutoSessionActive = false;
    bool TutorialActive = false;
    bool TutorialButtonPressed = false;
    bool HintActive = false;
    bool NoWaitMode = false;
    bool FastAutoDisplay = false;
};
extern AutoPlayState autoPlay;  // not built yet: automatic play, hints and the tutorial
