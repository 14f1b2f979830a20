#pragma once
// Window metrics, twips and the mouse codes the handlers take.
#include <Qt>

// Twips: 15 to the pixel, fixed.
inline constexpr int TwipsPerPixel = 15;
constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }
constexpr double TwipsToPixels(double twips) { return twips / TwipsPerPixel; }

// The metric numbers the layout formulas name.
enum SystemMetricIndex : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CYCAPTION = 4,
    SM_CXBORDER = 5,
    SM_CYBORDER = 6,
    SM_CXDLGFRAME = 7,
    SM_CYDLGFRAME = 8,
    SM_CYMENU = 15,
    SM_CXFRAME = 32,
    SM_CYFRAME = 33,
};

// A metric in pixels. With fixed metrics (always on the offscreen platform, so under tests) the values are
// those of a classic 96-dpi desktop: caption 19, menu 19, sizing frame 4, border 1, dialog frame 3; the screen
// size is the primary screen's. Unknown indexes give 0.
int SystemMetric(int index);
// Forces the fixed values on or back to the platform's choice.
void UseFixedMetrics(bool fixed);

// Mouse codes: button 1 left, 2 right, 4 middle (0 when none); shift mask 1 Shift, 2 Ctrl, 4 Alt.
enum MouseButtonCode : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftMaskCode : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
int MouseButtonCode(Qt::MouseButtons buttons);
int ShiftCode(Qt::KeyboardModifiers modifiers);
