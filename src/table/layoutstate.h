#pragma once
// The state of the module of layout.h, apart from its procedures.
#include <QString>

#include "table/backgroundstate.h"

class PictureBox;
class QFont;
class QWidget;

struct LayoutState {
    bool DisplayFrozen = false;  // clear, redraw and re-layout return at once
    bool Resizing = false;       // the program itself moves or resizes the main window
    int CurrentRes = 480;        // 480/600/768/1024 presets, the custom height, -1 maximised
    int MainLeftBeforeMax = 0;
    bool DesignResizable = true;  // the card design has layouts for sizes 1, 3 and 4
    // Window-size flags; at most one set.
    bool Res640 = false, Res800 = false, Res1024 = false, Res1280 = false, ResCustom = false;
    bool ResUserSized = false;
    bool ResSwitchPending = false;  // a preset is being applied
    QString CustomSizeCaption = QStringLiteral("Custom Size");
    // Card cell width and card image size in pixels.
    int CardSize = 72, CardHeight = 96, CardWidth = 71;
    // The status bar's height before rounding (0 until the first card bounds).
    double StatusBarHeight = 0;
    // Master font.
    QString MasterFontName = QStringLiteral("DejaVu Sans");
    float MasterFontSize = 8.25f;
    int MaxScreenRes = 1280;  // usable screen width in pixels
    // The main window's outer bounds in pixels and its state (0 normal, 1 minimised, 2 maximised). While a main
    // window exists these follow it; without one (tests of the rules) they are the window's model.
    int mainWidth = 640, mainHeight = 480, mainLeft = 0, mainTop = 0;
    bool mainMaximised = false;
    int screenHeight = 0;  // screen height in pixels; 0 = the primary screen's
    int screenWidth = 0;   // screen width in pixels; 0 = the primary screen's
    int freeWidth = 0, freeHeight = 0;  // the area the taskbar leaves free; 0 = the platform's
    int LastWindowState = 0;     // the state seen by the last resize event
    int RestoreWindowState = 0;  // the last state other than minimised
    // Remembered between calls: the state of the last completed resize, and the saved bounds (twips).
    int resizePrevState = 0;
    int laidOutWidth = -1, laidOutHeight = -1;  // the outer size the table boxes were last placed for
    int savedLeft = 0, savedWidth = 0, savedTop = 0, savedHeight = 0;
    int TaskbarWidth = 0, TaskbarHeight = 0;  // twips
    double ResScale = 1;
};
extern LayoutState layout;
