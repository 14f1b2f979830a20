#pragma once
// The card images: the image strip of the chosen design at one card size, and the table colours.
#include <QList>

struct CardImagesState {
    bool StartupCardLoad = false;   // the first load at start-up: the size is not saved
    bool ReloadCardImages = false;  // the preferences dialog's forced reload
    QList<int> missingLayouts;      // card sizes (58, 72, 90, 112) whose layout file is missing
};
extern CardImagesState cardimages;

// Builds the images for the size (58, 72, 90 or 112); false when the design's layout file is missing.
bool LoadCards(int size);
// The number of colours the desktop shows.
double GetSysColors();
// Applies the table, mat and scoresheet colours.
void ShowColors();
