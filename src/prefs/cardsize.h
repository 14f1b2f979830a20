#pragma once
// Card size (index 1..4: cell widths 58, 72, 90, 112 px) and window size: the size flags, which sizes fit the
// window, the stored encodings of "CardSize" and "Resolution", and the switches.
#include <QString>

#include "prefs/cardsizestate.h"

inline constexpr int kCardCellWidth[5] = {0, 58, 72, 90, 112};
// Window heights from which Standard, Large and Extra Large fit (before offsets).
inline constexpr int kStandardFitHeight = 420, kLargeFitHeight = 540, kXLargeFitHeight = 708;

// "CardSize": the index, + 10 when the size follows the window, + 20 when it is the largest that fits.
int EncodeCardSize(int index, bool autoSize, bool largest);
struct CardSizeCodeParts {
    int index = 2;
    bool autoSize = false;
    bool largest = false;
};
CardSizeCodeParts DecodeCardSize(int code);
// The largest index up to index that fits a window height with the offsets added to each threshold.
int CapCardSizeToHeight(int index, double height, double offsets);
// The toolbar and menu-bar offsets together.
double CardFitOffsets();
// "Resolution" for the window in force: the preset's height, -1 maximised, 0 otherwise.
int ResolutionCode();
// The "Resolution" read default: 480, or 600 on a screen taller than 700 pixels.
int DefaultResolution();

int CurrentCardSize();
void SelectCardSize(int index);
void LoadCardSize(int index);
void SetCardLimits();
void CheckCardSizes(const QString& code);
void SaveCardSize();
void SaveWindowSize(int skip);
void SwitchToSmallCards(bool redraw);
void SwitchToRegularCards(bool redraw);
void SwitchToLargeCards(bool redraw);
void SwitchToHugeCards(bool redraw);
// Switches to a card-size index 1..4 with redraw; any other index switches nothing.
void SwitchToCardIndex(int index, bool redraw);
void SwitchRes(int code);
// The card-size menu flags for an index (1..4); also sets the index's fit flag.
void CheckmenuCards(int index);
