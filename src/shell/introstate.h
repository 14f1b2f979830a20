#pragma once
// The state of the module of intro.h, apart from its procedures.
class QLabel;
class QPushButton;

struct IntroState {
    bool AboutMode = false;     // the next loading of the form is the About box; stays set once shown
    bool SplashShowing = false; // the form is loaded
};
extern IntroState intro;
