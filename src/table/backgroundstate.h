#pragma once
// The state of the module of background.h, apart from its procedures.
class PictureBox;

struct BackgroundState {
    bool MainEffectLoaded = false;   // the table effect picture is in Icons().picBackground
    bool TableEffectLoaded = false;  // the mat effect picture is in Icons().picTableCloth
};
extern BackgroundState background;
